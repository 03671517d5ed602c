#pragma once
// Small helpers the setup pages share for their check boxes, numbers and
// lists of choices.

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/QxOptions.h"

bool IsChecked(HWND page, int id);
void SetChecked(HWND page, int id, bool checked);
void EnableControl(HWND page, int id, bool enable);
// The spin's range from 0 to max, its buddy showing value.
void SetSpinNumber(HWND page, int spinId, int max, std::uint32_t value);
// The number in the edit (0 when it holds none).
std::uint32_t ReadNumber(HWND page, int editId);
// Fills a drop-down list with the parts of a ";"-separated string-table
// text and selects one.
void FillChoices(HWND page, int comboId, UINT textId, int selected);
int GetChoice(HWND page, int comboId);

// A check box that shows an on/off option.
struct OptionSwitch {
    int id;
    std::uint32_t CQxOptions::*option;
};
void ShowSwitches(HWND page, std::span<const OptionSwitch> switches, const CQxOptions& options);
void TakeSwitches(HWND page, std::span<const OptionSwitch> switches, CQxOptions& options);

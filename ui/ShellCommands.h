#pragma once
// Commands that hand something to the shell or another program: a text
// file, the read-me, the maker's web site, the feedback mail, the help file.

#include <windows.h>

#include <string>

class CQuorvex;

// Opens a text file with the shell, else with the ".txt" program, else
// Notepad; false when nothing could open it.
bool OpenTextFile(const std::wstring& path);
void OpenReadMe(const std::wstring& programFolder);
void OpenHomePage();
// The bug-report form (true) or the feedback form, through the mail client.
void SendFeedbackMail(const CQuorvex& engine, HWND owner, bool bugReport);
// The help file, at a topic ("/errors.htm#12") or at its start (empty).
void OpenHelp(HWND owner, const std::wstring& helpFile, const std::wstring& topic);

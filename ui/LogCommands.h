#pragma once
// The log commands of the tray menu: view, reset, export, add a comment.
// Each tells the user when it fails.

#include <windows.h>

class CLogCommands {
public:
    explicit CLogCommands(HWND owner) : m_owner(owner) {}

    void View() const;
    void Reset() const;
    void Export() const;
    // The comment dialog, prefilled with the local time; OK writes the text
    // to the log.
    void AddComment() const;

private:
    HWND m_owner;
};

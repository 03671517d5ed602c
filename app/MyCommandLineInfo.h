#pragma once
// The program's command line: the switches "skip", "disconnect", "close",
// "debug" and "recover", and a file to open (a service plug-in or a
// configuration file).
//
// A switch (an argument introduced by "/" or "-") is compared, ignoring
// case and over its own length only, with those words in that order; the
// first word it begins matches, so "d" is "disconnect", "de" "debug" and
// "c" "close". "recover" counts only for administrators. A switch that
// matches no word is kept as an unknown switch and otherwise ignored. The
// last plain argument is the file name.

#include <string>
#include <string_view>
#include <vector>

class CMyCommandLineInfo {
public:
    // userIsAdmin decides whether "recover" is accepted.
    explicit CMyCommandLineInfo(bool userIsAdmin);

    // One argument as the framework hands it over: text without its "/" or
    // "-" when isFlag is set; isLast for the last argument of the line.
    void ParseParam(std::wstring_view text, bool isFlag, bool isLast);

    // Every argument after the program's own name, in order.
    void ParseArguments(const std::vector<std::wstring>& arguments);

    // The code a second instance sends to the running one: 10001 for
    // disconnect with close, 10002 for disconnect alone, 2 for close, 1
    // otherwise.
    unsigned NotificationCode() const;

    bool skip = false;
    bool disconnect = false;
    bool close = false;
    bool debug = false;
    bool recover = false;
    std::wstring fileName;
    std::vector<std::wstring> unknownSwitches;

private:
    bool m_userIsAdmin;
};

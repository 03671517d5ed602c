#pragma once
// One step of a scripted TCP dialogue.

#include <string>

namespace script_step {
inline constexpr int kPlain = 0;      // send, read a reply that must match
inline constexpr int kResult = 1;     // as plain; the match decides success
inline constexpr int kChallenge = 2;  // as plain; the reply holds a challenge
inline constexpr int kSendOnly = 3;   // send, read nothing
}  // namespace script_step

struct CScriptCommand {
    std::wstring text;      // template of the text to send
    std::wstring expected;  // expected reply: alternatives separated by "|"
    int kind = script_step::kPlain;
};

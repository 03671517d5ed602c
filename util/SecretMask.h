#pragma once
// Hides secrets in a text before it reaches the log file or a debug trace.
// Every line that may carry a password, an authorization header or a key
// passes through here first.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::wstring_view kSecretMask = L"********";

// Replaces every occurrence of each non-empty secret with kSecretMask.
// Where secrets overlap the longest one at a position wins, so no part of
// a longer secret is left visible.
std::wstring MaskSecrets(std::wstring_view text, std::initializer_list<std::wstring_view> secrets);
std::wstring MaskSecrets(std::wstring_view text, const std::vector<std::wstring>& secrets);

// Masks the credentials a text may carry without the caller knowing them:
// the value of "Authorization:" and "Proxy-Authorization:" headers (up to the
// line end, header names in any case) and the password of URL user
// information ("scheme://user:password@host").
std::wstring MaskCredentials(std::wstring_view text);

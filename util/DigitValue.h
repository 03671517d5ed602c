#pragma once
// Digits of numbers in any base up to 36.

// The value of a digit: "0"-"9", then "a"/"A" = 10 up to "z"/"Z" = 35; 36
// for anything else, so that DigitValue(c) < base tells whether c is a
// digit of that base.
constexpr unsigned DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return static_cast<unsigned>(c - L'0');
    if (c >= L'a' && c <= L'z')
        return static_cast<unsigned>(c - L'a') + 10;
    if (c >= L'A' && c <= L'Z')
        return static_cast<unsigned>(c - L'A') + 10;
    return 36;
}

#pragma once
// Letter case in ASCII only, whatever the locale (names, keys, header fields and number words of
// files and peers are compared so).
#include <string_view>

inline char Ascii_Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool Ascii_EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Ascii_Lower(a[i]) != Ascii_Lower(b[i])) return false;
    return true;
}

inline bool Ascii_StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && Ascii_EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

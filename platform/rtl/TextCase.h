#pragma once
// Case-insensitive comparison and case folding of text.

#include <cstddef>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

// Text compared and folded by one rule everywhere, as the component library's SameText and
// LowerCase do: the ASCII letters A to Z fold to a to z and nothing else folds, under every locale
// (the bytes of UTF-8 and Windows-1252 letters above 127 compare as they are).
inline char LowerCaseChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char UpperCaseChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCaseChar(a[i]) != LowerCaseChar(b[i])) return false;
    return true;
}
inline std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerCaseChar(c);
    return lower;
}

#pragma GCC visibility pop

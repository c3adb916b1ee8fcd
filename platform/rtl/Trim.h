#pragma once
// Blanks cut from either end of a text.

#include <cstddef>
#include <string_view>

#pragma GCC visibility push(default)

// text without the blanks at either end: spaces and tabs, or the characters given.
inline constexpr std::string_view kBlanks{" \t"};
inline std::string_view Trim(std::string_view text, std::string_view blanks = kBlanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

#pragma GCC visibility pop

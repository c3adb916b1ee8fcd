#pragma once
// Text is UTF-8 in memory. A list's text fields hold characters of Windows-1252 only; these are
// the conversions at that border.

#include <optional>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

// The number of characters of a UTF-8 text (code points).
std::size_t Utf8Length(std::string_view utf8);
// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsWellFormedUtf8(std::string_view utf8);
// The first character of a UTF-8 text that Windows-1252 cannot hold, or none. Malformed UTF-8
// counts as such a character.
std::optional<std::size_t> FirstNonWin1252(std::string_view utf8);
// Raise EConvertError naming the character when the text holds one outside Windows-1252.
std::string Utf8ToWin1252(std::string_view utf8);
std::string Win1252ToUtf8(std::string_view bytes);
// One Windows-1252 byte as UTF-8, and back (0 when the character is not in the code page).
std::string Win1252CharToUtf8(unsigned char c);
unsigned char Utf8CharToWin1252(std::u32string_view::value_type codePoint);

#pragma GCC visibility pop

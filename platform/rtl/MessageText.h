#pragma once
// Values and texts cut to the length a message can carry.

#include <cstddef>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

// A value quoted in a message: 'text', or its first 40 characters followed by "..." inside the
// quotes when it is longer (cut at a whole UTF-8 character), so that no message grows with the
// value it names.
std::string QuotedValue(std::string_view text);
// A message as a dialog shows it: at most kDialogTextLimit characters, cut at a whole character
// and ended with "...". Laying out a text of megabytes would freeze the screen for a minute.
inline constexpr std::size_t kDialogTextLimit = 1000;
std::string DialogText(std::string_view text);

#pragma GCC visibility pop

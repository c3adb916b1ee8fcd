#pragma once
// Ajusta: a code widened to a fixed width, as the menu rows store button numbers.

#include <string>

#pragma GCC visibility push(default)

// The text widened to width with leading zeros ("1" gives "01"); longer texts are unchanged.
std::string Ajusta(const std::string& text, int width);

#pragma GCC visibility pop

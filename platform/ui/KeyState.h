#pragma once
// GetKeyState: the keyboard's toggle state (Caps Lock), from the real keyboard or a test's source.

#include <functional>

#pragma GCC visibility push(default)

// The low bit is the toggle state (Caps Lock on). Reads the real keyboard where an X display is
// there; tests replace the source.
short GetKeyState(int virtualKey);
using TKeyStateSource = std::function<short(int virtualKey)>;
void SetKeyStateSource(TKeyStateSource source);  // empty restores the real keyboard

#pragma GCC visibility pop

#pragma once
// Window messages: the screen's own window receives characters and key-downs as Windows
// messages, sent synchronously. No Qt here: the screen's logic includes only this vocabulary.

#include <cstdint>

#pragma GCC visibility push(default)

class TWinControl;

using HWND = TWinControl*;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102;

// Delivered synchronously: with key preview on, the form's key handlers run first, then the
// focused control's. Errors raised inside are handled by the dispatcher of this message.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#pragma GCC visibility pop

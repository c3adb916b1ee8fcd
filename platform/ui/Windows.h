#pragma once
// The few operating-system names the screen speaks: key codes, window messages, colours,
// the Caps Lock state. No Qt here: the screen's logic includes only this vocabulary.

#include <cstdint>
#include <functional>

#pragma GCC visibility push(default)

class TWinControl;

using HWND = TWinControl*;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WORD = std::uint16_t;

constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102;

// Virtual key codes the screen tests.
constexpr WORD VK_BACK = 8;
constexpr WORD VK_TAB = 9;
constexpr WORD VK_RETURN = 13;
constexpr WORD VK_SHIFT = 16;
constexpr WORD VK_CONTROL = 17;
constexpr WORD VK_MENU = 18;  // Alt
constexpr WORD VK_CAPITAL = 20;
constexpr WORD VK_ESCAPE = 27;
constexpr WORD VK_SPACE = 32;
constexpr WORD VK_END = 35;
constexpr WORD VK_HOME = 36;
constexpr WORD VK_LEFT = 37;
constexpr WORD VK_UP = 38;
constexpr WORD VK_RIGHT = 39;
constexpr WORD VK_DOWN = 40;
constexpr WORD VK_DELETE = 46;
constexpr WORD VK_F1 = 112;
constexpr WORD VK_F4 = 115;
constexpr WORD VK_F12 = 123;

// Delivered synchronously: with key preview on, the form's key handlers run first, then the
// focused control's. Errors raised inside are handled by the dispatcher of this message.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The low bit is the toggle state (Caps Lock on). Reads the real keyboard where an X display is
// there; tests replace the source.
short GetKeyState(int virtualKey);
using TKeyStateSource = std::function<short(int virtualKey)>;
void SetKeyStateSource(TKeyStateSource source);  // empty restores the real keyboard

// Colours: Windows colour numbers, red in the low byte; system colours have the high bit set.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
// The RGB value of a colour (system colours resolved: window white, window text black).
std::uint32_t ColorToRGB(TColor color);

#pragma GCC visibility pop

#pragma once
// TColor: the component library's colours.

#include <cstdint>

#pragma GCC visibility push(default)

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

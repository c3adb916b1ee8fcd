#pragma once
// Format over arguments gathered at run time (the resource strings format a translation and its
// original from one list of arguments), and the specifiers compared (the catalogues' check).

#include <span>
#include <string>
#include <string_view>

#include "platform/rtl/Format.h"

std::string FormatArguments(std::string_view format, std::span<const TVarRec> args);

// The next specifier of format at or after position, as FormatSpecifiers lists them, with
// position moved past it; empty when there is none.
std::string_view NextFormatSpecifier(std::string_view format, std::size_t& position);
// FormatSpecifiers(a) == FormatSpecifiers(b), without making the lists.
bool SameFormatSpecifiers(std::string_view a, std::string_view b);

#pragma once
// Format over arguments gathered at run time (the resource strings format a translation and its
// original from one list of arguments).

#include <span>
#include <string>
#include <string_view>

#include "platform/rtl/SysUtils.h"

std::string FormatArguments(std::string_view format, std::span<const TVarRec> args);

#pragma once
// Format: texts with %s and %d filled from a list of arguments, never reading past it.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#pragma GCC visibility push(default)

// The arguments Format accepts; %s takes text (or a number written by FloatToStr), %d an integer.
using TVarRec = std::variant<std::string, std::int64_t, double>;
// %s, %d and %% only (with optional width such as %3d and "-" for left alignment). A specifier
// it does not know, a missing argument or an argument of the wrong kind raises EConvertError
// naming the format; it never reads past its arguments.
std::string Format(std::string_view format, std::initializer_list<TVarRec> args);
// The specifiers of a Format text in order, as written: "%s", "%-3d", "%%". A '%' that starts
// no specifier is one of them as far as it goes ("%" at the end, "%q").
std::vector<std::string> FormatSpecifiers(std::string_view format);

#pragma GCC visibility pop

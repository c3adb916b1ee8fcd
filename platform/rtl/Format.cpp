// Format: %s, %d and %%, each with an optional "-" and width. Arguments are consumed in order
// and checked before use, so no format text can read past them or reinterpret one.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Format_p.h"
#include "platform/rtl/RtlStrings.h"

namespace {

// Being [[noreturn]] lets the argument helpers end in this call without returning a string.
[[noreturn]] void RaiseInvalid(std::string_view format) {
    throw EConvertError(FormatResourceString(SInvalidFormat, {std::string(format)}));
}

// All three kinds of argument are accepted as text, so %s with the integer 7 gives "7".
std::string ArgumentAsText(const TVarRec& arg, std::string_view format) {
    if (const auto* text = std::get_if<std::string>(&arg)) return *text;
    if (const auto* number = std::get_if<double>(&arg)) return FloatToStr(*number);
    if (const auto* integer = std::get_if<std::int64_t>(&arg)) return IntToStr(*integer);
    RaiseInvalid(format);
}

// A double is refused rather than truncated: 2.5 given to %d raises.
std::string ArgumentAsInteger(const TVarRec& arg, std::string_view format) {
    if (const auto* integer = std::get_if<std::int64_t>(&arg)) return IntToStr(*integer);
    RaiseInvalid(format);
}

// width is a minimum, so longer text goes out whole. The sizes are compared before subtracting
// because an unsigned difference would wrap: "7" at width 3 gets two spaces, "12345" none.
void AppendPadded(std::string& out, const std::string& text, std::size_t width, bool left) {
    const std::size_t pad = width > text.size() ? width - text.size() : 0;
    if (!left) out.append(pad, ' ');
    out += text;
    if (left) out.append(pad, ' ');
}

}  // namespace

// The result is a view into format and lives no longer than its text. In "a%-3d" the '%' is at 1,
// the flag and digit move i to 4, position becomes 5 and "%-3d" is returned.
std::string_view NextFormatSpecifier(std::string_view format, std::size_t& position) {
    for (std::size_t i = position; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        const std::size_t start = i++;
        if (i < format.size() && format[i] == '-') ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        // When the text ends inside a specifier, i is already at the size, and the limit keeps
        // position from passing it.
        position = std::min(i + 1, format.size());
        return format.substr(start, position - start);
    }
    position = format.size();
    return {};
}

std::vector<std::string> FormatSpecifiers(std::string_view format) {
    std::vector<std::string> specifiers;
    std::size_t position = 0;
    // Every specifier holds at least its '%', so an empty one can only mean the end.
    for (std::string_view specifier = NextFormatSpecifier(format, position); !specifier.empty();
         specifier = NextFormatSpecifier(format, position))
        specifiers.emplace_back(specifier);
    return specifiers;
}

// Walks both texts in step. Flags and widths count, so "%3d" and "%d" differ; when one text runs
// out first, its empty result differs from the other's specifier.
bool SameFormatSpecifiers(std::string_view a, std::string_view b) {
    std::size_t inA = 0, inB = 0;
    for (;;) {
        const std::string_view specifier = NextFormatSpecifier(a, inA);
        if (specifier != NextFormatSpecifier(b, inB)) return false;
        if (specifier.empty()) return true;
    }
}

std::string Format(std::string_view format, std::initializer_list<TVarRec> args) {
    return FormatArguments(format, std::span<const TVarRec>(args.begin(), args.size()));
}

// Each pass leaves i on the last character it used and the loop steps past it. Arguments left over
// at the end are ignored.
std::string FormatArguments(std::string_view format, std::span<const TVarRec> args) {
    constexpr std::size_t MaxWidth = 4096;
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (++i >= format.size()) RaiseInvalid(format);
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        const bool left = format[i] == '-';
        if (left && ++i >= format.size()) RaiseInvalid(format);
        std::size_t width = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            width = width * 10 + static_cast<std::size_t>(format[i++] - '0');
            // Tested after each digit, so width cannot overflow however many digits follow: 4096
            // passes, while "%5000s" raises at its fourth digit.
            if (width > MaxWidth) RaiseInvalid(format);
        }
        if (i >= format.size()) RaiseInvalid(format);
        const char conversion = format[i];
        if (conversion != 's' && conversion != 'S' && conversion != 'd' && conversion != 'D') RaiseInvalid(format);
        if (next == args.end()) RaiseInvalid(format);
        const TVarRec& arg = *next++;
        const bool isText = conversion == 's' || conversion == 'S';
        AppendPadded(out, isText ? ArgumentAsText(arg, format) : ArgumentAsInteger(arg, format), width, left);
    }
    return out;
}

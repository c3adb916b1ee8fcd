// Values and texts cut to the length a message can carry.

#include <string>
#include <string_view>

#include "platform/rtl/MessageText.h"

namespace {

// text cut to at most limit bytes, not inside a UTF-8 sequence, with "..." when it was cut.
std::string CutAtCharacter(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace

std::string QuotedValue(std::string_view text) { return "'" + CutAtCharacter(text, 40) + "'"; }

std::string DialogText(std::string_view text) { return CutAtCharacter(text, kDialogTextLimit); }

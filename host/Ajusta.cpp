// Ajusta: a code widened with leading zeros, as the menu rows store button numbers ("01").

#include "host/Ajusta.h"

namespace {

// Characters, not bytes: a UTF-8 continuation byte does not start a character.
int characterCount(const std::string& text) {
    int count = 0;
    for (const unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

std::string Ajusta(const std::string& text, int width) {
    const int missing = width - characterCount(text);
    if (missing <= 0) return text;
    return std::string(static_cast<std::size_t>(missing), '0') + text;
}

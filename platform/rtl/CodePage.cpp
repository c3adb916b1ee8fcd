/*
 * Converts text between UTF-8 and Windows-1252 and tests whether a text can make that journey. The
 * functions that validate UTF-8 step through it with DecodeUtf8, which gives the length to advance
 * by, or 0 for bad bytes. HighControls is the one table behind both directions. Utf8ToWin1252
 * raises an error at the first character it cannot convert, while FirstNonWin1252 reports its
 * place instead.
 */
#include "platform/rtl/CodePage.h"

#include <cstdio>

#include "platform/rtl/Exception.h"
#include "platform/rtl/RtlStrings.h"

namespace {

// Code points of the bytes 0x80 to 0x9F. The five bytes the code page leaves undefined map to
// the C1 controls of the same number, as the operating system's conversion does, so that every
// byte survives a round trip.
constexpr char32_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F a Windows-1252 byte equals its code point, so only that range needs the
// table: 0x80 gives U+20AC, 0xE9 stays U+00E9.
char32_t CodePointOf(unsigned char c) { return c >= 0x80 && c <= 0x9F ? HighControls[c - 0x80] : c; }

// The lead byte carries the sequence length and the top bits, each following byte six more: U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one character at text[pos]; returns its length in bytes, or 0 when the bytes there
// are not well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    // Smallest code point that needs this length; a smaller result is an overlong form, such as C1
    // 81, which decodes to 0x41.
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed, and the loop below must not read
    // past it.
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

std::string Describe(char32_t cp) {
    char code[16];
    // At least four hex digits; the longest, U+10FFFF, fits the buffer with its terminator.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    std::string text = "'";
    AppendUtf8(text, cp);
    return text + "' (" + code + ")";
}

}  // namespace

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        // Continuation bytes have the form 10xxxxxx, so counting the others counts characters; the
        // text is not validated here.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

bool IsWellFormedUtf8(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(utf8, pos, cp);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// The position returned is the byte offset of the character in the text.
std::optional<std::size_t> FirstNonWin1252(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(utf8, pos, cp);
        // ASCII is let through first because U+0000 converts to byte 0, which is also the answer
        // for no match.
        if (length == 0 || (cp > 0x7F && Utf8CharToWin1252(cp) == 0)) return pos;
        pos += length;
    }
    return std::nullopt;
}

std::string Utf8ToWin1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(utf8, pos, cp);
        // The position in the message is a byte position counted from 1.
        if (length == 0) throw EConvertError(FormatResourceString(SMalformedUtf8, {std::to_string(pos + 1)}));
        const unsigned char byte = cp < 0x80 ? static_cast<unsigned char>(cp) : Utf8CharToWin1252(cp);
        if (cp >= 0x80 && byte == 0) throw EConvertError(FormatResourceString(SCharacterNotInCodePage, {Describe(cp)}));
        out += static_cast<char>(byte);
        pos += length;
    }
    return out;
}

std::string Win1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::string Win1252CharToUtf8(unsigned char c) {
    std::string out;
    AppendUtf8(out, CodePointOf(c));
    return out;
}

unsigned char Utf8CharToWin1252(std::u32string_view::value_type codePoint) {
    // U+0080 to U+009F must go through the table: U+0081 is found there, but U+0080 is not and
    // gives 0.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<unsigned char>(codePoint);
    for (unsigned i = 0; i < 32; ++i) {
        if (HighControls[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

// The one-pass reading of a packet's rows: each ROW's attributes handed over as they are met,
// entities decoded as the full parser decodes them.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/data/PacketXml_p.h"

namespace packetxml {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A character reference's code point (after "&#", up to and past its ';'); false for anything
// the scan leaves to the full parser.
bool ReadReference(std::string_view text, std::size_t& pos, std::uint32_t& cp) {
    const bool hex = pos < text.size() && text[pos] == 'x';
    if (hex) ++pos;
    const std::size_t digits = pos;
    cp = 0;
    for (; pos < text.size() && text[pos] != ';'; ++pos) {
        const char c = text[pos];
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return false;
        cp = cp * (hex ? 16 : 10) + digit;
        if (cp > 0x10FFFF) return false;
    }
    if (pos == digits || pos == text.size()) return false;
    ++pos;  // the ';'
    return cp != 0 && (cp < 0xD800 || cp > 0xDFFF);
}

// The value as the full parser gives it: entities decoded, each blank other than the space (and
// a CR LF pair) read as one space.
bool DecodeValue(std::string_view raw, std::string& out) {
    out.clear();
    for (std::size_t pos = 0; pos < raw.size();) {
        const char c = raw[pos];
        if (c == '\r') {
            out.push_back(' ');
            pos += pos + 1 < raw.size() && raw[pos + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (c == '\n' || c == '\t') {
            out.push_back(' ');
            ++pos;
            continue;
        }
        if (c != '&') {
            out.push_back(c);
            ++pos;
            continue;
        }
        const std::string_view rest = raw.substr(pos + 1);
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
        bool named = false;
        for (const auto& [name, character] : kNamed) {
            if (!rest.starts_with(name)) continue;
            out.push_back(character);
            pos += 1 + name.size();
            named = true;
            break;
        }
        if (named) continue;
        if (!rest.starts_with('#')) return false;
        std::size_t at = pos + 2;
        std::uint32_t cp;
        if (!ReadReference(raw, at, cp)) return false;
        AppendUtf8(out, cp);
        pos = at;
    }
    return true;
}

// What a value's bytes ask of the scan: most nothing; some are decoded, some leave the document
// to the full parser.
constexpr unsigned char kDecoded = 1, kRefused = 2, kDoubleQuote = 4, kSingleQuote = 8;
constexpr auto kCharacterKinds = [] {
    std::array<unsigned char, 256> kinds{};
    kinds['&'] = kinds['\r'] = kinds['\n'] = kinds['\t'] = kDecoded;
    kinds['<'] = kinds['\0'] = kRefused;
    kinds['"'] = kDoubleQuote;
    kinds['\''] = kSingleQuote;
    return kinds;
}();

// The bytes that end an attribute's name.
constexpr auto kNameEnds = [] {
    std::array<bool, 256> ends{};
    ends[' '] = ends['\t'] = ends['\n'] = ends['\r'] = ends['='] = ends['/'] = ends['>'] = true;
    return ends;
}();
bool EndsName(char c) { return kNameEnds[static_cast<unsigned char>(c)]; }

// Equal bytes, compared a word at a time: names are short, and a call to memcmp would cost more
// than the comparison.
bool SameBytes(const char* a, const char* b, std::size_t n) {
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b) return false;
    return true;
}

}  // namespace

bool ScanRows(std::string_view content, TRowSink& sink) {
    constexpr std::string_view kOpen = "<ROW";
    constexpr std::string_view kClose = "</ROW";
    std::string decoded;
    std::size_t pos = 0;
    bool sized = false;
    const auto skipBlanks = [&] {
        while (pos < content.size() && IsBlank(content[pos])) ++pos;
    };
    for (;;) {
        skipBlanks();
        if (pos == content.size()) return true;
        if (content.substr(pos, kOpen.size()) != kOpen) return false;
        pos += kOpen.size();
        if (pos == content.size() || !(IsBlank(content[pos]) || content[pos] == '/' || content[pos] == '>'))
            return false;
        sink.BeginRow();
        for (;;) {
            const bool separated = pos < content.size() && IsBlank(content[pos]);
            skipBlanks();
            const auto at = [&](char c, std::size_t ahead = 0) {
                return pos + ahead < content.size() && content[pos + ahead] == c;
            };
            if (at('/') && at('>', 1)) {
                pos += 2;
                break;
            }
            if (at('>')) {
                ++pos;
                skipBlanks();
                if (content.substr(pos, kClose.size()) != kClose) return false;
                pos += kClose.size();
                skipBlanks();
                if (content.substr(pos, 1) != ">") return false;
                ++pos;
                break;
            }
            if (!separated) return false;
            // Rows name their fields in order: the name the sink expects is checked first, whole.
            std::string_view name = sink.ExpectedName();
            if (!name.empty() && content.size() - pos > name.size() &&
                SameBytes(content.data() + pos, name.data(), name.size()) && EndsName(content[pos + name.size()])) {
                pos += name.size();
            } else {
                const std::size_t nameStart = pos;
                while (pos < content.size() && !EndsName(content[pos])) ++pos;
                name = content.substr(nameStart, pos - nameStart);
            }
            skipBlanks();
            if (name.empty() || pos == content.size() || content[pos] != '=') return false;
            ++pos;
            skipBlanks();
            if (pos == content.size() || (content[pos] != '"' && content[pos] != '\'')) return false;
            const unsigned char quote = content[pos++] == '"' ? kDoubleQuote : kSingleQuote;
            // One pass to the closing quote, noting what the bytes on the way ask for.
            const std::size_t valueStart = pos;
            unsigned char kinds = 0;
            for (;; ++pos) {
                if (pos == content.size()) return false;
                const unsigned char kind = kCharacterKinds[static_cast<unsigned char>(content[pos])];
                if (kind & quote) break;
                kinds |= kind;
            }
            std::string_view value = content.substr(valueStart, pos - valueStart);
            ++pos;
            if (kinds & kRefused) return false;  // markup, or a NUL, at which the parser ends a value
            if (kinds & kDecoded) {
                if (!DecodeValue(value, decoded)) return false;
                value = decoded;
            }
            if (!sink.Attribute(name, value)) return false;
        }
        sink.EndRow();
        if (!sized) {
            // Rows are alike in length: the first tells how many the rest will hold.
            sized = true;
            sink.ExpectRows(content.size() / pos + 1, content.size());
        }
    }
}

}  // namespace packetxml

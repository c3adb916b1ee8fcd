// Value formats of the XML packet form. Dates and times are kept on the millisecond grid the form
// can express, so a value read and written again gives the same text and the same double.
#include "platform/data/PacketXml_p.h"

#include <charconv>
#include <cmath>

#include "platform/rtl/TextCase.h"

namespace packetxml {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before. The leap
    // day then comes last and shifts no other month.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are moved down first to get a
    // floor: year -1 becomes -400 / 400 = -1. This keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months are numbered from March as 0, and (153 * month + 2) / 5 gives the days before that
    // month. For April it is 155 / 5 = 31, the length of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A cycle of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year and 400-year cycle. Change the two
// together, or dates no longer read back as written.
constexpr void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days are taken out before dividing by 365. The last term matters only on the final
    // day of a cycle: for doe 146096 it gives 145999 / 365 = 399, where 146000 would give year
    // 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month indexes 10 and 11 are January and February, which belong to the next calendar year.
    // The line below adds that year back.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(era * 400 + yoe + (month <= 2));
}

// TDateTime counts days from 1899-12-30.
constexpr std::int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

// Accepts exactly count ASCII digits, with no sign or blank. Text that is too short gives false
// before anything is read. On a bad character value holds a partial number, so callers must not
// use it after false.
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The month indexes the table directly, so it must be 1 to 12. ParseDays checks this before it
// calls.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads YYYYMMDD from the first eight characters and ignores what follows, so that ParseDateTime
// can pass its whole text. The callers check the length.
bool ParseDays(std::string_view text, std::int64_t& days) {
    int year, month, day;
    if (!Digits(text, 0, 4, year) || !Digits(text, 4, 2, month) || !Digits(text, 6, 2, day)) return false;
    // The order matters: the month is known to be in range before DaysInMonth uses it. 19000229 is
    // refused, since 1900 is not a leap year.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    // kEpochOffset is negative (-25569), so subtracting it moves the count from 1970 to
    // 1899-12-30: 1970-01-01 becomes day 25569.
    days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset;
    return true;
}

// The form is HH:MM:SSmmm, eleven characters with nothing between seconds and milliseconds.
// "06:30:15250" gives 23415250.
bool ParseMilliseconds(std::string_view text, std::int64_t& ms) {
    int hour, minute, second, milli;
    if (text.size() != 11 || text[2] != ':' || text[5] != ':') return false;
    if (!Digits(text, 0, 2, hour) || !Digits(text, 3, 2, minute) || !Digits(text, 6, 2, second) ||
        !Digits(text, 8, 3, milli))
        return false;
    // Hour 24 and second 60 are refused, so the result always stays below one full day.
    if (hour > 23 || minute > 59 || second > 59) return false;
    ms = ((hour * 60LL + minute) * 60 + second) * 1000 + milli;
    return true;
}

// Pads with zeros on the left up to width, and a longer number is written whole. The buffer holds
// any 64-bit integer with its sign, so the conversion can't fail. Padding goes before a minus
// sign, so padded values must not be negative.
void AppendDigits(std::string& out, std::int64_t value, int width) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    for (auto n = end - buffer; n < width; ++n) out.push_back('0');
    out.append(buffer, end);
}

// The readers expect exactly eight digits, so the year must lie between 1 and 9999. AppendValue
// tests the value with IsWritableDateTime before it gets here.
void AppendDays(std::string& out, std::int64_t days) {
    int year, month, day;
    CivilFromDays(days + kEpochOffset, year, month, day);
    AppendDigits(out, year, 4);
    AppendDigits(out, month, 2);
    AppendDigits(out, day, 2);
}

// Expects 0 up to less than a day, as the hours are not reduced by a modulus. 23415250 gives
// "06:30:15250", the text ParseMilliseconds reads.
void AppendMilliseconds(std::string& out, std::int64_t ms) {
    AppendDigits(out, ms / 3'600'000, 2);
    out.push_back(':');
    AppendDigits(out, ms / 60'000 % 60, 2);
    out.push_back(':');
    AppendDigits(out, ms / 1000 % 60, 2);
    AppendDigits(out, ms % 1000, 3);
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of the alphabet, built at compile time: a character gives its position, and -1 marks
// every byte outside the alphabet. The index must be an unsigned char, because a negative char
// would fall outside the array.
struct Base64Table {
    signed char value[256];
    constexpr Base64Table() : value{} {
        for (auto& v : value) v = -1;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<signed char>(i);
    }
};
constexpr Base64Table kBase64Table;

}  // namespace

// A TDateTime is whole days plus the time as a fraction; before the epoch the fraction still
// counts forward from midnight, so -1.25 is 1899-12-29 06:00.
double Compose(std::int64_t days, std::int64_t ms) {
    // The fraction is never negative, so its sign must follow the day. For day -1 and a quarter of
    // a day it is subtracted, giving -1.25; adding it would give -0.75, which is read as day 0.
    const double fraction = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

// Takes apart what Compose builds. Truncation toward zero keeps the day of a negative value, so
// -1.25 gives day -1 and a quarter day, where a floor would give day -2.
void Decompose(double value, std::int64_t& days, std::int64_t& ms) {
    const double whole = std::trunc(value);
    days = static_cast<std::int64_t>(whole);
    // A double rarely holds a time exactly, so the fraction is rounded to the nearest millisecond
    // and not cut. Cutting could lose a millisecond each time a value is read and written.
    ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += value >= 0 ? 1 : -1;
    }
}

// The returned views point into joined, which must outlive them. Empty input is an element without
// attributes and gives an empty list. Nullopt means an odd number of parts, that is, a name
// without a value.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> SplitParamElement(std::string_view joined) {
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    if (joined.empty()) return attributes;
    std::vector<std::string_view> parts;
    // The loop ends only after the part behind the last NUL has been taken, even if that part is
    // empty. An empty last value therefore survives: "a", NUL gives the pair a and "".
    while (true) {
        const std::size_t cut = joined.find('\0');
        parts.push_back(joined.substr(0, cut));
        if (cut == std::string_view::npos) break;
        joined.remove_prefix(cut + 1);
    }
    if (parts.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < parts.size(); i += 2) attributes.emplace_back(parts[i], parts[i + 1]);
    return attributes;
}

// Builds the form SplitParamElement reads. Names and values must not contain NUL, which would
// shift the pairing of everything after it.
std::string JoinParamElement(const std::vector<std::pair<std::string, std::string>>& attributes) {
    std::string joined;
    for (const auto& [name, value] : attributes) {
        // After the first pair joined holds at least the NUL between name and value, so this test
        // is false only for the first pair, even if its name is empty.
        if (!joined.empty()) joined.push_back('\0');
        joined.append(name);
        joined.push_back('\0');
        joined.append(value);
    }
    return joined;
}

// For input shorter than the magic, substr returns what there is and the comparison fails, so no
// length check is needed.
bool IsBinaryPacket(std::string_view bytes) { return bytes.substr(0, kBinaryMagic.size()) == kBinaryMagic; }

// Bytes from 0x80 up are accepted anywhere in a name, so non-ASCII characters pass without being
// decoded. Digits, '-' and '.' may not come first: "A1" is a name and "1A" is not. An empty name
// is refused before name[0] is read.
bool IsXmlName(std::string_view name) {
    if (name.empty()) return false;
    auto isStart = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    };
    if (!isStart(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!isStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    return true;
}

// Decodes each character and checks the resulting code point, because well-placed continuation
// bytes alone don't make valid UTF-8. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        std::uint32_t cp;
        // Lead bytes 0xC0 and 0xC1 could only start an overlong form of an ASCII character, so
        // two-byte sequences begin at 0xC2. Bytes above 0xF4 would exceed U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else
            return false;
        // The remaining length includes the lead byte, so it must be greater than extra. This
        // stops a sequence cut off at the end before p[i] reads past it.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Refuses overlong forms, code points above U+10FFFF and surrogates. E0 80 80 decodes to
        // 0, below the 0x800 that needs three bytes, and ED A0 80 decodes to the surrogate U+D800.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, which is the number of code points if the text
// is valid UTF-8. A two-byte letter counts as one.
std::size_t CountUtf8Chars(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// The whole text must be one decimal number that fits 64 bits signed. Blanks, trailing characters,
// overflow and empty text give false.
bool ParseInteger(std::string_view text, std::int64_t& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts a minus sign but no plus sign, so the plus is skipped by hand.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc{} && ptr == last && first != last;
}

bool ParseFloat(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    // from_chars also reads "inf" and "nan", which are no values of the form.
    const char c = *first == '-' && first + 1 != last ? first[1] : *first;
    // The first character after an optional minus must be a digit or a point. This shuts out the
    // words that from_chars would accept.
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    return ec == std::errc{} && ptr == last && std::isfinite(value);
}

// The length is checked here because ParseDays ignores characters after the eighth.
bool ParseDate(std::string_view text, double& value) {
    std::int64_t days;
    if (text.size() != 8 || !ParseDays(text, days)) return false;
    value = static_cast<double>(days);
    return true;
}

// A time is a fraction of day 0, so "06:00:00000" gives 0.25.
bool ParseTime(std::string_view text, double& value) {
    std::int64_t ms;
    if (!ParseMilliseconds(text, ms)) return false;
    value = Compose(0, ms);
    return true;
}

// Accepts a date alone, meaning midnight, or a date, 'T' and a time: 8 + 1 + 11 = 20 characters.
// "18991229T06:00:00000" gives day -1 and a quarter, so -1.25. The short form must stay readable,
// as AppendDateTime writes it for midnight.
bool ParseDateTime(std::string_view text, double& value) {
    std::int64_t days, ms = 0;
    if (text.size() != 8 && (text.size() != 20 || text[8] != 'T')) return false;
    if (!ParseDays(text, days)) return false;
    if (text.size() == 20 && !ParseMilliseconds(text.substr(9), ms)) return false;
    value = Compose(days, ms);
    return true;
}

// False means that the text is neither word, and value is then left as it was.
bool ParseBoolean(std::string_view text, bool& value) {
    if (SameText(text, "TRUE")) {
        value = true;
        return true;
    }
    if (SameText(text, "FALSE")) {
        value = false;
        return true;
    }
    return false;
}

// White space is skipped anywhere, so wrapped lines decode too. On false, bytes may already hold
// part of the data.
bool DecodeBase64(std::string_view text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    // Only the lowest bits of the accumulator are still pending, as many as the variable bits
    // says. Older ones are shifted out at the top, which is well defined for an unsigned type.
    std::uint32_t accumulator = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = kBase64Table.value[c];
        if (v < 0 || padding > 0) return false;  // a stranger, or data after the padding
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    // Leftover bits must be the zero fill of a final group; 6 leftover bits are half a byte.
    if (bits >= 6 || (accumulator & ((1u << bits) - 1)) != 0) return false;
    // The number of data characters these bytes need: 1 byte takes 2, 2 bytes take 3 and 3 bytes
    // take 4. Padding may be left out entirely, but if present it must fill up a group of four, so
    // one byte with a single '=' is refused.
    const std::size_t groupChars = (bytes.size() * 4 + 2) / 3;
    return padding == 0 || (groupChars + padding) % 4 == 0;
}

// The limits are widened by a day because a time moves a value away from zero on both sides. Day 1
// of year 1 is -693593, and its 18:00 is -693593.75, below the whole number. NaN fails both
// comparisons.
bool IsWritableDateTime(double value) {
    static constexpr double kFirst = static_cast<double>(DaysFromCivil(1, 1, 1) - kEpochOffset);
    static constexpr double kLast = static_cast<double>(DaysFromCivil(9999, 12, 31) - kEpochOffset);
    return value > kFirst - 1 && value < kLast + 1;
}

void AppendInteger(std::string& out, std::int64_t value) { AppendDigits(out, value, 0); }

void AppendFloat(std::string& out, double value) {
    char buffer[64];
    // Outside these bounds plain notation could need hundreds of digits, more than the buffer
    // holds. 1e300 is therefore written with an exponent, while 1234.5 stays as it is.
    const double magnitude = std::fabs(value);
    // Plain notation where it stays short; the shortest exact form either way.
    const auto format = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e17) ? std::chars_format::fixed
                                                                                  : std::chars_format::general;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    (void)ec;
    out.append(buffer, end);
}

// The time is dropped only after rounding to milliseconds, so a positive value a hair below
// midnight gives the next day, as it does in AppendDateTime.
void AppendDate(std::string& out, double value) {
    std::int64_t days, ms;
    Decompose(value, days, ms);
    AppendDays(out, days);
}

// The day is dropped, so a full date and time in a time field writes only its time of day.
void AppendTime(std::string& out, double value) {
    std::int64_t days, ms;
    Decompose(value, days, ms);
    AppendMilliseconds(out, ms);
}

void AppendDateTime(std::string& out, double value) {
    std::int64_t days, ms;
    Decompose(value, days, ms);
    AppendDays(out, days);
    // Midnight is written as the date alone, which ParseDateTime reads back with zero
    // milliseconds.
    if (ms == 0) return;
    out.push_back('T');
    AppendMilliseconds(out, ms);
}

void AppendBase64(std::string& out, std::string_view bytes) {
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The cast through unsigned char is needed because a negative char would be sign-extended and
    // overwrite the other bytes of the group.
    auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out.push_back(kBase64Alphabet[group >> 18 & 63]);
        out.push_back(kBase64Alphabet[group >> 12 & 63]);
        out.push_back(kBase64Alphabet[group >> 6 & 63]);
        out.push_back(kBase64Alphabet[group & 63]);
    }
    if (i == bytes.size()) return;
    // One or two bytes remain here. The missing ones count as zero, and '=' stands for the
    // characters that would hold only those zeros: "M" gives "TQ==" and "Ma" gives "TWE=".
    const bool two = i + 2 == bytes.size();
    const std::uint32_t group = byte(i) << 16 | (two ? byte(i + 1) << 8 : 0);
    out.push_back(kBase64Alphabet[group >> 18 & 63]);
    out.push_back(kBase64Alphabet[group >> 12 & 63]);
    out.push_back(two ? kBase64Alphabet[group >> 6 & 63] : '=');
    out.push_back('=');
}

// Characters that need no change are collected as a run starting at plain, and the run is copied
// in one piece when an escape or the end is reached.
void AppendEscaped(std::string& out, std::string_view text) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* entity = nullptr;
        switch (c) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = "&quot;";
                break;
            case '\'':
                entity = "&apos;";
                break;
            default:
                // The continue belongs to the for loop and leaves the character in the current
                // run. Control characters go on to a numeric reference such as &#009; for a tab,
                // since an XML reader would turn a bare tab or line break in an attribute into a
                // blank.
                if (c >= 0x20) continue;
        }
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        if (entity) {
            out.append(entity);
            continue;
        }
        out.append("&#");
        AppendDigits(out, c, 3);
        out.push_back(';');
    }
    out.append(text.data() + plain, text.size() - plain);
}

}  // namespace packetxml

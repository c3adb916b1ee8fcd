#pragma once
// A list's whole content as one immutable value: field definitions, packet parameters and rows.
// Lists share a packet by pointer and copy it only when one of them writes (copy on write).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

#pragma GCC visibility push(default)

enum class TFieldType {
    ftString,    // string, string.uni: text of at most Size characters
    ftSmallint,  // i1, i2, ui1
    ftInteger,   // i4, ui2
    ftLargeint,  // i8, ui4, ui8
    ftFloat,     // r4, r8, r10
    ftCurrency,  // r8 with SUBTYPE Money
    ftBCD,       // fixed
    ftBoolean,
    ftDate,
    ftTime,
    ftDateTime,  // dateTime, SQLdateTime
    ftAutoInc,   // i4 with SUBTYPE Autoinc
    ftMemo,      // bin.hex with SUBTYPE Text or WideText: text without width
    ftBlob,      // bin.hex otherwise: bytes
};

// The two forms a packet travels in: the binary one, and XML (written in UTF-8).
enum class TDataPacketFormat { dfBinary, dfXML };

// Null is std::monostate. Text and blobs are std::string (text in UTF-8), integers and truth
// values their own kinds, floats, money, BCD, dates and times double (TDateTime for the last).
using TFieldValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;

struct TPacketField {
    std::string name;        // attrname: the name in the rows and the name a list binds to
    std::string realName;    // fieldname, when the packet gives one that differs
    TFieldType type = TFieldType::ftString;
    std::string xmlType;     // the fieldtype token as read ("string", "r8", ...); kept for writing
    std::string subtype;     // SUBTYPE as read, or empty
    int width = 0;           // WIDTH: characters for text (the packet's bytes for string.uni / 2)
    int decimals = 0;        // DECIMALS
    bool required = false;
    bool readonly = false;
    bool hidden = false;
    // <PARAM> children (such as PROVFLAGS), each kept as TDataPacket::params keeps a <PARAM>
    // element: its attributes as name, value, name, value ... joined by NUL characters.
    std::vector<std::string> params;
};

class TDataPacket {
public:
    using Row = std::vector<TFieldValue>;

    std::vector<TPacketField> fields;
    std::vector<Row> rows;  // current data only, in natural order; each row has fields.size() values
    // PARAMS attributes and <PARAM> children in the order read, written back unchanged, except
    // CHANGE_LOG, which belongs to rows this packet no longer carries.
    std::vector<std::pair<std::string, std::string>> params;

    int FieldIndex(const std::string& name) const;  // -1 when absent
};

inline TDataPacketPtr MakePacket(TDataPacket packet) {
    return std::make_shared<const TDataPacket>(std::move(packet));
}

#pragma GCC visibility pop

#pragma once
// Internals of the XML packet form shared by its reader and writer: the fieldtype tokens, the
// value formats and the checks both sides apply, so that whatever the writer accepts the reader
// reads back unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/DataPacket.h"
#include "platform/data/PacketBytes.h"
#include "platform/rtl/ResourceStrings.h"

namespace packetxml {

// The first bytes of the binary form, by which ReadPacket tells the two forms apart.
inline constexpr std::string_view kBinaryMagic{"\x96\x19\xE0\xBD", 4};
// IsBinaryPacket and AppendBase64: platform/data/PacketBytes.h.

// Key under which a <PARAM> child of PARAMS is kept in TDataPacket::params: no attribute name can
// be spelt so. Its value holds the element's attributes as name, value, name, value ... separated
// by NUL characters (which no XML text can hold).
inline constexpr std::string_view kParamElementKey{"<PARAM>"};
inline constexpr std::string_view kChangeLogParam{"CHANGE_LOG"};
// The attributes of a kept <PARAM> element as (name, value) pairs; none for a value that does not
// hold whole pairs.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> SplitParamElement(std::string_view joined);
std::string JoinParamElement(const std::vector<std::pair<std::string, std::string>>& attributes);

// fieldtype token (with SUBTYPE) to field type; none for an unknown token.
std::optional<TFieldType> FieldTypeOf(std::string_view xmlType, std::string_view subtype);
// The token and SUBTYPE a field is written with: its own when they still describe its type,
// otherwise the standard ones for the type.
struct TypeToken {
    std::string_view xmlType;
    std::string_view subtype;
};
TypeToken TypeTokenOf(const TPacketField& field);
bool IsWideString(std::string_view xmlType);  // string.uni: WIDTH counts bytes, two per character

// Names that can stand as XML attribute names (a field's attrname is one in every row).
bool IsXmlName(std::string_view name);

bool IsValidUtf8(std::string_view text);
std::size_t CountUtf8Chars(std::string_view text);

// Value formats. Parsers answer false for text that is not in the format.
bool ParseInteger(std::string_view text, std::int64_t& value);
bool ParseFloat(std::string_view text, double& value);     // '.' decimal point, finite only
bool ParseDate(std::string_view text, double& value);      // YYYYMMDD
bool ParseTime(std::string_view text, double& value);      // HH:MM:SSmmm
bool ParseDateTime(std::string_view text, double& value);  // YYYYMMDD[THH:MM:SSmmm]
bool ParseBoolean(std::string_view text, bool& value);     // TRUE / FALSE
bool DecodeBase64(std::string_view text, std::string& bytes);

// A date and time as TDateTime from whole days since 1899-12-30 and milliseconds into the day,
// and back; every form keeps dates and times on this millisecond grid.
inline constexpr std::int64_t kMsPerDay = 86'400'000;
double Compose(std::int64_t days, std::int64_t ms);
void Decompose(double value, std::int64_t& days, std::int64_t& ms);

// Dates the form can write: years 1 to 9999.
bool IsWritableDateTime(double value);
void AppendInteger(std::string& out, std::int64_t value);
void AppendFloat(std::string& out, double value);  // shortest text that reads back exactly
void AppendDate(std::string& out, double value);
void AppendTime(std::string& out, double value);
void AppendDateTime(std::string& out, double value);  // time part left out at midnight
// Attribute value text: & < > " ' escaped by name, CR LF tab and other control characters by
// number.
void AppendEscaped(std::string& out, std::string_view text);

// ReadPacketXml over a buffer the caller gives up: the parser writes into it (no copy of a
// file's bytes), so its content is unspecified afterwards.
TDataPacketPtr ReadPacketXmlInPlace(char* bytes, std::size_t size, const TResourceText& sourceName);

// Takes the rows of a ROWDATA element as the scanner finds them.
class TRowSink {
public:
    virtual ~TRowSink() = default;
    virtual void BeginRow() = 0;
    // False refuses the attribute: the scan stops and answers false.
    virtual bool Attribute(std::string_view name, std::string_view value) = 0;
    // The name the next attribute most likely has, or none; when it has it, Attribute is given
    // this very view.
    virtual std::string_view ExpectedName() const { return {}; }
    virtual void EndRow() = 0;
    // An estimate of how many rows the content of so many bytes holds in all.
    virtual void ExpectRows(std::size_t rows, std::size_t contentBytes) = 0;
};

// Reads the content of a ROWDATA element in one pass, without a document tree, when it is the
// plain shape writers produce: ROW elements, empty or closed at once, with quoted attributes,
// between blanks. Answers false at anything else (comments, text, other elements, unknown
// entities, malformed markup): the caller then reads the document with the full parser, which
// reports what is wrong exactly as it always did.
bool ScanRows(std::string_view content, TRowSink& sink);

// The reading with the document parser alone, rows included: what the one-pass reading of the
// rows must match (the XML fuzzer compares the two on every input).
__attribute__((visibility("default"))) TDataPacketPtr ReadPacketXmlWithParser(std::string_view xml,
                                                                              const TResourceText& sourceName);

// The most values (fields times records, nulls included) a list read from so many bytes may hold:
// four to a byte, and at least a million. The rows keep every value in 9 bytes, so this bounds
// their memory by a small multiple of the input: without it 459 KB of XML that declare 10,000
// fields and hold 10,000 empty rows would take 900 MB. The binary form always stays within it
// (a null value takes a quarter of a byte there); a list this sparse in XML is refused at once.
inline std::size_t ValueBudget(std::size_t inputBytes) {
    constexpr std::size_t kValuesPerByte = 4, kLeastValues = std::size_t{1} << 20;
    return inputBytes > kLeastValues / kValuesPerByte ? inputBytes * kValuesPerByte : kLeastValues;
}
// Whether records more records of fieldCount fields stay within the budget.
inline bool WithinValueBudget(std::size_t records, std::size_t fieldCount, std::size_t budget) {
    return fieldCount == 0 || records <= budget / fieldCount;
}
std::string ValueBudgetProblem(std::size_t records, std::size_t fieldCount, std::size_t inputBytes);

// CHANGE_LOG triples (row, earlier row or 0, action), checked against a packet of rowCount stored
// rows. A current row that modified an earlier one takes that row's place in the natural order;
// the order key of each row (1-based) is the row it replaces.
std::vector<int> NaturalOrderKeys(std::string_view changeLog, int rowCount, const TResourceText& source);
// The stored rows that are current (neither an original nor deleted), 0-based, in natural order.
std::vector<std::size_t> CurrentRowsInOrder(const std::vector<int>& states, std::string_view changeLog,
                                            const TResourceText& source);

// Range of the integer tokens (i1 ... ui8, within what an int64 holds).
bool IntegerFits(std::string_view xmlType, std::int64_t value);

}  // namespace packetxml

// Field types: what each holds and how it is written in a packet.

#include <iterator>

#include "platform/data/FieldKinds_p.h"
#include "platform/data/TClientDataSet_p.h"

namespace dataset_detail {

namespace {

// One table with a row per field type answers what kind, family and name a type has; the type
// tests, the compatibility check and the names in messages read from it. Lookups index the table
// by the type's numeric value, so the rows must stay in enum order, which is verified at compile
// time. The later functions translate between a field definition and a packet field in both
// directions, and the definition's text capacity goes into the packet field as its width.
constexpr int DefaultTextSize = 20;

// Which definitions bind to which packet fields: a float definition reads any float column, an
// integer one any integer column, text reads text and memo.
enum class Family { Text, Integer, Float, Boolean, Bytes, Detail };

// Kind and family answer different questions: a date has the kind Date, which governs how its
// value is read and written, but the family Float, which lets it bind to any float column.
struct FieldTypeTraits {
    TFieldType type;
    const char* name;
    ValueKind kind;
    Family family;
};

// In the order of TFieldType.
constexpr FieldTypeTraits kFieldTypes[] = {
    {TFieldType::ftString, "String", ValueKind::Text, Family::Text},
    {TFieldType::ftSmallint, "SmallInt", ValueKind::Integer, Family::Integer},
    {TFieldType::ftInteger, "Integer", ValueKind::Integer, Family::Integer},
    {TFieldType::ftLargeint, "LargeInt", ValueKind::Integer, Family::Integer},
    {TFieldType::ftFloat, "Float", ValueKind::Float, Family::Float},
    {TFieldType::ftCurrency, "Currency", ValueKind::Float, Family::Float},
    {TFieldType::ftBCD, "BCD", ValueKind::Float, Family::Float},
    {TFieldType::ftBoolean, "Boolean", ValueKind::Boolean, Family::Boolean},
    {TFieldType::ftDate, "Date", ValueKind::Date, Family::Float},
    {TFieldType::ftTime, "Time", ValueKind::Time, Family::Float},
    {TFieldType::ftDateTime, "DateTime", ValueKind::DateTime, Family::Float},
    {TFieldType::ftAutoInc, "AutoInc", ValueKind::Integer, Family::Integer},
    {TFieldType::ftMemo, "Memo", ValueKind::Memo, Family::Text},
    {TFieldType::ftBlob, "Blob", ValueKind::Blob, Family::Bytes},
    {TFieldType::ftDataSet, "DataSet", ValueKind::Detail, Family::Detail},
};

// Evaluated by the compiler. TraitsOf and FieldTypeName index by the enum value, so two swapped
// rows would silently give each type the other's traits.
constexpr bool InTypeOrder() {
    for (std::size_t i = 0; i < std::size(kFieldTypes); ++i)
        if (static_cast<std::size_t>(kFieldTypes[i].type) != i) return false;
    return true;
}
// The count is measured against ftDataSet, so that type has to remain the last one in TFieldType.
static_assert(InTypeOrder() && std::size(kFieldTypes) == static_cast<std::size_t>(TFieldType::ftDataSet) + 1,
              "one row per field type, in the order of TFieldType");

// A value outside the table gets the Blob row, so the reference returned is valid for every input.
const FieldTypeTraits& TraitsOf(TFieldType type) {
    const auto index = static_cast<std::size_t>(type);
    return kFieldTypes[index < std::size(kFieldTypes) ? index : static_cast<std::size_t>(TFieldType::ftBlob)];
}

Family FamilyOf(TFieldType type) { return TraitsOf(type).family; }

}  // namespace

ValueKind ValueKindOf(TFieldType type) { return TraitsOf(type).kind; }

// The type alone gives the broad kind; the token then refines it. An integer field with the token
// "ui4" becomes Unsigned, while one with "i4" stays Integer.
ValueKind ValueKindOf(const TPacketField& field) {
    const ValueKind kind = ValueKindOf(field.type);
    if (kind == ValueKind::Text && field.xmlType == "string.uni") return ValueKind::WideText;
    if (kind == ValueKind::Integer && field.xmlType.starts_with("ui")) return ValueKind::Unsigned;
    return kind;
}

bool IsTextType(TFieldType type) { return FamilyOf(type) == Family::Text; }
bool IsIntegerType(TFieldType type) { return FamilyOf(type) == Family::Integer; }
bool IsFloatType(TFieldType type) { return FamilyOf(type) == Family::Float; }

// Compares families, not types: a Currency definition accepts a DateTime column, since both are
// Float, but not an Integer one.
bool TypesCompatible(TFieldType own, TFieldType packet) { return FamilyOf(own) == FamilyOf(packet); }

// Checks the range itself instead of using TraitsOf, so a value outside the table is not reported
// as "Blob".
const char* FieldTypeName(TFieldType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kFieldTypes) ? kFieldTypes[index].name : "Unknown";
}

// Zero means no limit, and CheckText relies on that. A string defined with size 0 holds 20
// characters.
int TextCapacity(const TFieldDef& def) {
    if (def.type != TFieldType::ftString) return 0;
    return def.size > 0 ? def.size : DefaultTextSize;
}

TPacketField PacketFieldFromDef(const TFieldDef& def) {
    TPacketField field;
    field.name = def.name;
    field.type = def.type;
    switch (def.type) {
        case TFieldType::ftString:
            field.xmlType = "string";
            field.width = TextCapacity(def);
            break;
        case TFieldType::ftSmallint:
            field.xmlType = "i2";
            break;
        case TFieldType::ftInteger:
            field.xmlType = "i4";
            break;
        case TFieldType::ftLargeint:
            field.xmlType = "i8";
            break;
        case TFieldType::ftFloat:
            field.xmlType = "r8";
            break;
        case TFieldType::ftCurrency:
            field.xmlType = "r8";
            field.subtype = "Money";
            break;
        case TFieldType::ftBCD:
            field.xmlType = "fixed";
            // For BCD the size is the total width, 32 when none is given; the decimals are always
            // 4.
            field.width = def.size > 0 ? def.size : 32;
            field.decimals = 4;
            break;
        case TFieldType::ftBoolean:
            field.xmlType = "boolean";
            break;
        case TFieldType::ftDate:
            field.xmlType = "date";
            break;
        case TFieldType::ftTime:
            field.xmlType = "time";
            break;
        case TFieldType::ftDateTime:
            field.xmlType = "dateTime";
            break;
        case TFieldType::ftAutoInc:
            // The token is the same as for a plain integer, so only the subtype tells the two
            // apart.
            field.xmlType = "i4";
            field.subtype = "Autoinc";
            break;
        case TFieldType::ftMemo:
            field.xmlType = "bin.hex";
            field.subtype = "Text";
            break;
        case TFieldType::ftBlob:
            field.xmlType = "bin.hex";
            field.subtype = "Binary";
            break;
        case TFieldType::ftDataSet:
            field.xmlType = "nested";
            break;
    }
    return field;
}

// Strings show it in their token, memos in their subtype. PacketFieldFromDef sets neither, so the
// fields it makes are narrow.
bool IsWideText(const TPacketField& field) { return field.xmlType == "string.uni" || field.subtype == "WideText"; }

TFieldDef DefFromPacketField(const TPacketField& field) {
    TFieldDef def;
    def.name = field.name;
    def.type = field.type;
    // Only a string's width becomes the size. Every other type gets 0, which PacketFieldFromDef
    // turns into 32 for BCD.
    def.size = field.type == TFieldType::ftString ? field.width : 0;
    def.visible = !field.hidden;
    return def;
}

}  // namespace dataset_detail

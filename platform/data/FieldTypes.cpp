// Field types: what each holds and how it is written in a packet.

#include "platform/data/TClientDataSet_p.h"

namespace dataset_detail {

namespace {

constexpr int DefaultTextSize = 20;

enum class Family { Text, Integer, Float, Boolean, Bytes };

Family FamilyOf(TFieldType type) {
    switch (type) {
        case TFieldType::ftString:
        case TFieldType::ftMemo:
            return Family::Text;
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
        case TFieldType::ftAutoInc:
            return Family::Integer;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
        case TFieldType::ftDate:
        case TFieldType::ftTime:
        case TFieldType::ftDateTime:
            return Family::Float;
        case TFieldType::ftBoolean:
            return Family::Boolean;
        case TFieldType::ftBlob:
            return Family::Bytes;
    }
    return Family::Bytes;
}

}  // namespace

bool IsTextType(TFieldType type) { return FamilyOf(type) == Family::Text; }
bool IsIntegerType(TFieldType type) { return FamilyOf(type) == Family::Integer; }
bool IsFloatType(TFieldType type) { return FamilyOf(type) == Family::Float; }

// A definition binds to a packet field of the same family: a float definition reads any float
// column, an integer one any integer column, text reads text and memo.
bool TypesCompatible(TFieldType own, TFieldType packet) { return FamilyOf(own) == FamilyOf(packet); }

const char* FieldTypeName(TFieldType type) {
    switch (type) {
        case TFieldType::ftString:
            return "String";
        case TFieldType::ftSmallint:
            return "SmallInt";
        case TFieldType::ftInteger:
            return "Integer";
        case TFieldType::ftLargeint:
            return "LargeInt";
        case TFieldType::ftFloat:
            return "Float";
        case TFieldType::ftCurrency:
            return "Currency";
        case TFieldType::ftBCD:
            return "BCD";
        case TFieldType::ftBoolean:
            return "Boolean";
        case TFieldType::ftDate:
            return "Date";
        case TFieldType::ftTime:
            return "Time";
        case TFieldType::ftDateTime:
            return "DateTime";
        case TFieldType::ftAutoInc:
            return "AutoInc";
        case TFieldType::ftMemo:
            return "Memo";
        case TFieldType::ftBlob:
            return "Blob";
    }
    return "Unknown";
}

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
    }
    return field;
}

bool IsWideText(const TPacketField& field) { return field.xmlType == "string.uni" || field.subtype == "WideText"; }

TFieldDef DefFromPacketField(const TPacketField& field) {
    TFieldDef def;
    def.name = field.name;
    def.type = field.type;
    def.size = field.type == TFieldType::ftString ? field.width : 0;
    def.visible = !field.hidden;
    return def;
}

}  // namespace dataset_detail

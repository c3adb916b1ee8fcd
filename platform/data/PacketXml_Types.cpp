// fieldtype tokens of the XML packet form and the field types they stand for.
#include "platform/data/PacketXml_p.h"

#include <array>
#include <limits>

namespace packetxml {
namespace {

// Both members are plain views and values, so the table below can be constexpr. The views refer to
// string literals and own nothing.
struct TokenType {
    std::string_view token;
    TFieldType type;
};

// FieldTypeOf scans this table from the front. Several tokens share one type, so the table can't
// simply be read backwards, and StandardToken picks one token per type. An unsigned token maps to
// a type that is signed but wide enough: ui1 reaches 255 and fits a 16-bit integer, while ui2
// reaches 65535 and needs ftInteger. The array size must match the rows, because a larger size
// would add entries with an empty token.
constexpr std::array<TokenType, 22> kTokens{{
    {"string", TFieldType::ftString},
    {"string.uni", TFieldType::ftString},
    {"i1", TFieldType::ftSmallint},
    {"i2", TFieldType::ftSmallint},
    {"ui1", TFieldType::ftSmallint},
    {"i4", TFieldType::ftInteger},
    {"ui2", TFieldType::ftInteger},
    {"i8", TFieldType::ftLargeint},
    {"ui4", TFieldType::ftLargeint},
    {"ui8", TFieldType::ftLargeint},
    {"r4", TFieldType::ftFloat},
    {"r8", TFieldType::ftFloat},
    {"r10", TFieldType::ftFloat},
    {"fixed", TFieldType::ftBCD},
    {"fixedFMT", TFieldType::ftBCD},  // the wide BCD, WIDTH and DECIMALS as for fixed
    {"boolean", TFieldType::ftBoolean},
    {"date", TFieldType::ftDate},
    {"time", TFieldType::ftTime},
    {"dateTime", TFieldType::ftDateTime},
    {"SQLdateTime", TFieldType::ftDateTime},
    {"bin.hex", TFieldType::ftBlob},
    {"nested", TFieldType::ftDataSet},  // a list of detail records in each record
}};

bool IsMemoSubtype(std::string_view subtype) { return subtype == "Text" || subtype == "WideText"; }

}  // namespace

// The token is compared case-sensitively, and an unknown one gives nullopt. The subtype refines
// only r8, i4 and bin.hex. Elsewhere it is ignored, so r4 with "Money" stays ftFloat.
std::optional<TFieldType> FieldTypeOf(std::string_view xmlType, std::string_view subtype) {
    for (const auto& [token, type] : kTokens) {
        if (token != xmlType) continue;
        if (token == "r8" && subtype == "Money") return TFieldType::ftCurrency;
        if (token == "i4" && subtype == "Autoinc") return TFieldType::ftAutoInc;
        // A bin.hex field with another subtype, such as "Graphics", or with none, falls through to
        // the table's ftBlob.
        if (token == "bin.hex" && IsMemoSubtype(subtype)) return TFieldType::ftMemo;
        return type;
    }
    return std::nullopt;
}

namespace {

// FieldTypeOf must map each pair returned by a case here back to the same type. That is why
// ftCurrency, ftAutoInc and ftMemo carry a subtype: without it they would read back as ftFloat,
// ftInteger and ftBlob.
TypeToken StandardToken(TFieldType type) {
    switch (type) {
        case TFieldType::ftString:
            return {"string", {}};
        case TFieldType::ftSmallint:
            return {"i2", {}};
        case TFieldType::ftInteger:
            return {"i4", {}};
        case TFieldType::ftLargeint:
            return {"i8", {}};
        case TFieldType::ftFloat:
            return {"r8", {}};
        case TFieldType::ftCurrency:
            return {"r8", "Money"};
        case TFieldType::ftBCD:
            return {"fixed", {}};
        case TFieldType::ftBoolean:
            return {"boolean", {}};
        case TFieldType::ftDate:
            return {"date", {}};
        case TFieldType::ftTime:
            return {"time", {}};
        case TFieldType::ftDateTime:
            return {"dateTime", {}};
        case TFieldType::ftAutoInc:
            return {"i4", "Autoinc"};
        case TFieldType::ftMemo:
            return {"bin.hex", "Text"};
        case TFieldType::ftBlob:
            return {"bin.hex", "Binary"};
        case TFieldType::ftDataSet:
            return {"nested", {}};
    }
    return {"string", {}};
}

}  // namespace

// A field keeps its own token as long as that token still means the field's type: "ui2" on an
// ftInteger field stays "ui2". If the type has since become ftString, the pair no longer matches
// and the standard "string" is used.
TypeToken TypeTokenOf(const TPacketField& field) {
    if (!field.xmlType.empty() && FieldTypeOf(field.xmlType, field.subtype) == field.type)
        return {field.xmlType, field.subtype};
    // The subtype is tested against the standard token, not the field's old one. "Autoinc" left on
    // an ftInteger field would turn i4 into ftAutoInc, so it is dropped.
    TypeToken standard = StandardToken(field.type);
    // A subtype of its own (Graphics for a blob, say) survives when it keeps the type.
    if (!field.subtype.empty() && FieldTypeOf(standard.xmlType, field.subtype) == field.type)
        standard.subtype = field.subtype;
    return standard;
}

bool IsWideString(std::string_view xmlType) { return xmlType == "string.uni"; }

// The range follows the token and not the field type, since i1, i2 and ui1 are all ftSmallint but
// hold different values: 200 fits ui1 and not i1.
bool IntegerFits(std::string_view xmlType, std::int64_t value) {
    auto within = [value](std::int64_t low, std::int64_t high) { return value >= low && value <= high; };
    if (xmlType == "i1") return within(-128, 127);
    if (xmlType == "ui1") return within(0, 255);
    if (xmlType == "i2") return within(-32768, 32767);
    if (xmlType == "ui2") return within(0, 65535);
    if (xmlType == "i4")
        return within(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (xmlType == "ui4") return within(0, std::numeric_limits<std::uint32_t>::max());
    // The upper half of the unsigned range can't occur here because the value arrives as a signed
    // 64-bit integer.
    if (xmlType == "ui8") return value >= 0;
    return true;  // i8
}

// This only words the message. The limit is computed again from inputBytes, so pass the same byte
// count that the limit was checked with.
std::string ValueBudgetProblem(std::size_t records, std::size_t fieldCount, std::size_t inputBytes) {
    return "the packet's " + std::to_string(fieldCount) + " fields and " + std::to_string(records) +
           " records make more values than a list read from " + std::to_string(inputBytes) + " bytes may hold (" +
           std::to_string(ValueBudget(inputBytes)) + ")";
}

}  // namespace packetxml

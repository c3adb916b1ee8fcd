// The filter parser on arbitrary text: it either refuses it with an Exception or gives a tree
// that binds (or refuses to bind) and evaluates on every kind of value, nulls included.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/data/FilterExpression.h"
#include "platform/rtl/Exception.h"

namespace {

TPacketField Field(const char* name, TFieldType type) {
    TPacketField field;
    field.name = name;
    field.type = type;
    return field;
}

const std::vector<TPacketField>& Fields() {
    static const std::vector<TPacketField> fields = {
        Field("CDPRODUTO", TFieldType::ftString), Field("VRQUANT", TFieldType::ftFloat),
        Field("QTD", TFieldType::ftInteger),      Field("PAGO", TFieldType::ftBoolean),
        Field("OBS", TFieldType::ftMemo),         Field("DIA", TFieldType::ftDate)};
    return fields;
}

const std::vector<TDataPacket::Row>& Rows() {
    static const std::vector<TDataPacket::Row> rows = {
        {std::string("123"), 0.5, std::int64_t{3}, true, std::string("a'b"), 45000.0},
        {std::string(""), -1e300, std::int64_t{-1}, false, std::string("\xC3\xA9"), 0.0},
        {TFieldValue{}, TFieldValue{}, TFieldValue{}, TFieldValue{}, TFieldValue{}, TFieldValue{}},
        {std::string("1e5"), 0.0, std::int64_t{0}, true, std::string(), -1.25},
    };
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TBoundFilter filter = TFilterExpression::Parse(text).Bind(Fields());
        int matches = 0;
        for (const auto& row : Rows()) matches += filter.Matches(row);
        (void)matches;
    } catch (const Exception&) {
    }
    return 0;
}

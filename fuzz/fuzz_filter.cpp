// The filter parser on arbitrary text: it either refuses it with an Exception or gives a tree
// that binds (or refuses to bind) and evaluates on every kind of value, nulls included. Every row
// the filter accepts holds one of the texts of each set the filter says it requires (what lets a
// list look its records up through column hashes).
#include <cstdint>
#include <cstdlib>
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
        const auto required = filter.RequiredEqualities();
        for (const auto& row : Rows()) {
            if (!filter.Matches(row)) continue;
            for (const auto& set : required) {
                bool holds = false;
                for (const TTextEquality& equality : set) {
                    const auto* text = std::get_if<std::string>(&row[static_cast<std::size_t>(equality.column)]);
                    holds = holds || (text != nullptr && *text == equality.text);
                }
                if (!holds) std::abort();  // an accepted row a lookup would miss
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}

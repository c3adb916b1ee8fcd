// Sorting a view fast: each record's first sort value is first turned into a 64-bit key whose
// unsigned order is the value's order (texts: eight bytes after the prefix all texts of the
// column share; numbers: their bits made order-preserving), and a radix sort of the keys orders
// the records without comparing them. Only runs of equal keys are compared: ties of a text key
// on the rest of the texts, copied once into one buffer; other ties on the values themselves.
// The order is exactly TViewRule::Less: by the columns, then natural position.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/data/TClientDataSet_p.h"

namespace dataset_detail {

namespace {

// Kinds in the order CompareValues gives them: no value, text, number, truth value.
enum KeyKind : std::uint8_t { NullKey, TextKey, NumberKey, BooleanKey };

struct Entry {
    std::uint64_t key;
    std::uint32_t row;
    std::uint8_t kind;
    bool exact;  // equal keys mean equal values (numbers, truth values, no value)
    // Texts: where the rest of the text lies in the sort's own copy of the texts, so that ties
    // of the key are settled without going back to the records.
    std::size_t restOffset = 0;
    std::size_t restLength = 0;
};

std::uint64_t OrderedBits(double value) {
    if (value == 0.0) value = 0.0;  // -0 sorts as 0
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return (bits & 0x8000000000000000ULL) ? ~bits : bits | 0x8000000000000000ULL;
}

std::uint64_t TextBits(const std::string& text, std::size_t skip) {
    std::uint64_t key = 0;
    for (std::size_t i = skip; i < skip + 8; ++i) {
        key <<= 8;
        if (i < text.size()) key |= static_cast<unsigned char>(text[i]);
    }
    return key;
}

// The length of the start every text of the column shares.
std::size_t CommonTextPrefix(const TDataPacket& packet, std::size_t column, const std::vector<int>& rows) {
    const std::string* first = nullptr;
    std::size_t common = 0;
    for (const int row : rows) {
        const auto* text = std::get_if<std::string>(&packet.rows[static_cast<std::size_t>(row)][column]);
        if (!text) continue;
        if (!first) {
            first = text;
            common = text->size();
            continue;
        }
        std::size_t i = 0;
        const std::size_t limit = std::min(common, text->size());
        while (i < limit && (*first)[i] == (*text)[i]) ++i;
        common = i;
        if (common == 0) break;
    }
    return common;
}

Entry MakeEntry(const TFieldValue& value, int row, std::size_t textSkip, std::string& rests) {
    Entry e{0, static_cast<std::uint32_t>(row), NullKey, true};
    if (const auto* text = std::get_if<std::string>(&value)) {
        e.kind = TextKey;
        e.key = TextBits(*text, textSkip);
        e.exact = false;
        if (text->size() > textSkip + 8) {
            e.restOffset = rests.size();
            e.restLength = text->size() - textSkip - 8;
            rests.append(*text, textSkip + 8, std::string::npos);
        }
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        e.kind = NumberKey;
        e.key = OrderedBits(static_cast<double>(*integer));
        e.exact = *integer > -(1LL << 53) && *integer < (1LL << 53);
    } else if (const auto* number = std::get_if<double>(&value)) {
        e.kind = NumberKey;
        e.key = OrderedBits(*number);
    } else if (const auto* truth = std::get_if<bool>(&value)) {
        e.kind = BooleanKey;
        e.key = *truth ? 1 : 0;
    }
    return e;
}

// The entries' positions in the order of (kind, key), stable: an LSD radix sort, one pass per
// byte of the key that is not the same in every entry, then one by kind.
std::vector<std::uint32_t> RadixOrder(const std::vector<Entry>& entries) {
    struct Item {
        std::uint64_t key;
        std::uint32_t entry;
        std::uint32_t kind;
    };
    const std::size_t n = entries.size();
    std::vector<Item> items(n), spare(n);
    std::vector<std::array<std::uint32_t, 256>> counts(9, std::array<std::uint32_t, 256>{});
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = entries[i];
        items[i] = {e.key, static_cast<std::uint32_t>(i), e.kind};
        for (int byte = 0; byte < 8; ++byte) ++counts[static_cast<std::size_t>(byte)][(e.key >> (8 * byte)) & 0xFF];
        ++counts[8][e.kind];
    }
    for (int pass = 0; pass < 9; ++pass) {
        auto& count = counts[static_cast<std::size_t>(pass)];
        if (std::find(count.begin(), count.end(), static_cast<std::uint32_t>(n)) != count.end()) continue;
        const auto digit = [pass](const Item& item) -> std::size_t {
            return pass == 8 ? item.kind : (item.key >> (8 * pass)) & 0xFF;
        };
        std::uint32_t start = 0;
        for (auto& c : count) start += std::exchange(c, start);
        for (const Item& item : items) spare[count[digit(item)]++] = item;
        items.swap(spare);
    }
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = items[i].entry;
    return order;
}

bool HoldsTexts(TFieldType type) {
    return type == TFieldType::ftString || type == TFieldType::ftMemo || type == TFieldType::ftBlob;
}

}  // namespace

void SortRows(const TDataPacket& packet, const std::vector<int>& columns, std::vector<int>& rows) {
    const auto first = static_cast<std::size_t>(columns[0]);
    const std::size_t skip = HoldsTexts(packet.fields[first].type) ? CommonTextPrefix(packet, first, rows) : 0;
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    std::string rests;
    for (const int row : rows)
        entries.push_back(MakeEntry(packet.rows[static_cast<std::size_t>(row)][first], row, skip, rests));

    const auto valuesOf = [&](std::uint32_t row) -> const TDataPacket::Row& { return packet.rows[row]; };
    const auto less = [&](const Entry& a, const Entry& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.key != b.key) return a.key < b.key;
        bool firstEqual = a.exact && b.exact;
        if (a.kind == TextKey) {
            const std::string_view restA(rests.data() + a.restOffset, a.restLength);
            const std::string_view restB(rests.data() + b.restOffset, b.restLength);
            const int order = restA.compare(restB);
            if (order != 0) return order < 0;
            // Equal rests and keys: equal texts, unless one ends where the other holds zero bytes.
            firstEqual = a.restLength == b.restLength && a.restLength > 0;
        }
        const std::size_t from = firstEqual ? 1 : 0;
        if (from == columns.size()) return a.row < b.row;
        const auto& ra = valuesOf(a.row);
        const auto& rb = valuesOf(b.row);
        for (std::size_t k = from; k < columns.size(); ++k) {
            const auto column = static_cast<std::size_t>(columns[k]);
            const int order = CompareValues(ra[column], rb[column]);
            if (order != 0) return order < 0;
        }
        return a.row < b.row;
    };

    // The keys order most entries; only runs of equal keys are compared, and those of exact keys
    // on a single column are already in row order when the rows came so (the sort is stable).
    const std::vector<std::uint32_t> order = RadixOrder(entries);
    const bool rowsAscending = std::is_sorted(rows.begin(), rows.end());
    std::vector<Entry> run;
    for (std::size_t begin = 0; begin < order.size();) {
        const Entry& head = entries[order[begin]];
        std::size_t end = begin + 1;
        bool allExact = head.exact;
        for (; end < order.size() && entries[order[end]].key == head.key && entries[order[end]].kind == head.kind; ++end)
            allExact = allExact && entries[order[end]].exact;
        if (end - begin == 1 || (allExact && columns.size() == 1 && rowsAscending)) {
            for (std::size_t i = begin; i < end; ++i) rows[i] = static_cast<int>(entries[order[i]].row);
        } else {
            run.clear();
            for (std::size_t i = begin; i < end; ++i) run.push_back(entries[order[i]]);
            std::sort(run.begin(), run.end(), less);
            for (std::size_t i = begin; i < end; ++i) rows[i] = static_cast<int>(run[i - begin].row);
        }
        begin = end;
    }
}

}  // namespace dataset_detail

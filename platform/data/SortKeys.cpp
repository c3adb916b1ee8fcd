// Sorting a view fast: each record's first sort value is first turned into a 64-bit key whose
// unsigned order is the value's order (texts: eight bytes after the prefix all texts of the
// column share; numbers: their bits made order-preserving), and a radix sort of the keys orders
// the records without comparing them. Only runs of equal keys are compared: ties of a text key
// on the rest of the texts, copied once into one buffer; other ties on the values themselves.
// The order is exactly TViewRule::Less: by the columns, then natural position. A first column of
// texts alone (and no values) is sorted by SortRowsByText instead.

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

std::uint64_t TextBits(std::string_view text, std::size_t skip) {
    std::uint64_t key = 0;
    for (std::size_t i = skip; i < skip + 8; ++i) {
        key <<= 8;
        if (i < text.size()) key |= static_cast<unsigned char>(text[i]);
    }
    return key;
}

// The length of the start every text of the column shares.
std::size_t CommonTextPrefix(const TDataPacket& packet, std::size_t column, const std::vector<int>& rows) {
    std::string_view first;
    bool seen = false;
    std::size_t common = 0;
    for (const int row : rows) {
        const TPacketValue& value = packet.rows.Value(static_cast<std::size_t>(row), column);
        if (!value.IsText()) continue;
        const std::string_view text = value.TextView();
        if (!seen) {
            seen = true;
            first = text;
            common = text.size();
            continue;
        }
        std::size_t i = 0;
        const std::size_t limit = std::min(common, text.size());
        while (i < limit && first[i] == text[i]) ++i;
        common = i;
        if (common == 0) break;
    }
    return common;
}

Entry MakeEntry(const TPacketValue& value, int row, std::size_t textSkip, std::string& rests) {
    Entry e{0, static_cast<std::uint32_t>(row), NullKey, true};
    switch (value.kind()) {
        case TPacketValue::Text: {
            const std::string_view text = value.TextView();
            e.kind = TextKey;
            e.key = TextBits(text, textSkip);
            e.exact = false;
            if (text.size() > textSkip + 8) {
                e.restOffset = rests.size();
                e.restLength = text.size() - textSkip - 8;
                rests.append(text.substr(textSkip + 8));
            }
            break;
        }
        case TPacketValue::Integer: {
            const std::int64_t integer = value.IntegerValue();
            e.kind = NumberKey;
            e.key = OrderedBits(static_cast<double>(integer));
            e.exact = integer > -(1LL << 53) && integer < (1LL << 53);
            break;
        }
        case TPacketValue::Number:
            e.kind = NumberKey;
            e.key = OrderedBits(value.NumberValue());
            break;
        case TPacketValue::Boolean:
            e.kind = BooleanKey;
            e.key = value.BooleanValue() ? 1 : 0;
            break;
        default:
            break;
    }
    return e;
}

// An entry's place in a sort: its key of the moment (the first value's, then, among texts that
// tie, the next eight bytes of their rests), and its kind.
struct Item {
    std::uint64_t key;
    std::uint32_t entry;
    std::uint32_t kind;
};

// Orders items by (kind, key), stably: an LSD radix sort, one pass per byte of the key that is not
// the same in every item, then one by kind when kinds differ.
void RadixSort(Item* items, std::size_t n, std::vector<Item>& spare) {
    std::array<std::array<std::uint32_t, 256>, 9> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t key = items[i].key;
        for (std::size_t byte = 0; byte < 8; ++byte) ++counts[byte][(key >> (8 * byte)) & 0xFF];
        ++counts[8][items[i].kind];
    }
    spare.resize(std::max(spare.size(), n));
    Item* from = items;
    Item* to = spare.data();
    for (std::size_t pass = 0; pass < 9; ++pass) {
        auto& count = counts[pass];
        if (std::find(count.begin(), count.end(), static_cast<std::uint32_t>(n)) != count.end()) continue;
        std::uint32_t start = 0;
        for (auto& c : count) start += std::exchange(c, start);
        for (std::size_t i = 0; i < n; ++i) {
            const Item& item = from[i];
            const std::size_t digit = pass == 8 ? item.kind : (item.key >> (8 * pass)) & 0xFF;
            to[count[digit]++] = item;
        }
        std::swap(from, to);
    }
    if (from != items) std::copy(from, from + n, items);
}

bool HoldsTexts(TFieldType type) {
    return type == TFieldType::ftString || type == TFieldType::ftMemo || type == TFieldType::ftBlob;
}

// Texts that tie on a key are ordered by radix on their next eight bytes while a run is long;
// shorter runs by comparison.
constexpr std::size_t kRefinedRun = 32;

}  // namespace

void SortRows(const TDataPacket& packet, const std::vector<int>& columns, std::vector<int>& rows) {
    const auto first = static_cast<std::size_t>(columns[0]);
    const std::size_t skip = HoldsTexts(packet.fields[first].type) ? CommonTextPrefix(packet, first, rows) : 0;
    if (HoldsTexts(packet.fields[first].type) && SortRowsByText(packet, columns, rows, skip)) return;
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    std::string rests;
    // The eight text bytes after the key are read with it, while the text is in the cache: the
    // first refinement of tied texts then reads one small array instead of the copied rests.
    std::vector<std::uint64_t> secondKeys(rows.size());
    for (const int row : rows) {
        const TPacketValue& value = packet.rows.Value(static_cast<std::size_t>(row), first);
        if (value.IsText()) secondKeys[entries.size()] = TextBits(value.TextView(), skip + 8);
        entries.push_back(MakeEntry(value, row, skip, rests));
    }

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
        const TPacketRows::RowRef ra = packet.rows[a.row];
        const TPacketRows::RowRef rb = packet.rows[b.row];
        for (std::size_t k = from; k < columns.size(); ++k) {
            const auto column = static_cast<std::size_t>(columns[k]);
            const int order = CompareValues(ra.Value(column), rb.Value(column));
            if (order != 0) return order < 0;
        }
        return a.row < b.row;
    };
    const auto restBits = [&](const Item& item, std::size_t depth) {
        if (depth == 0) return secondKeys[item.entry];
        const Entry& e = entries[item.entry];
        std::uint64_t key = 0;
        for (std::size_t i = depth * 8; i < depth * 8 + 8; ++i) {
            key <<= 8;
            if (i < e.restLength) key |= static_cast<unsigned char>(rests[e.restOffset + i]);
        }
        return key;
    };

    std::vector<Item> items(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        items[i] = {entries[i].key, static_cast<std::uint32_t>(i), entries[i].kind};
    std::vector<Item> spare;
    RadixSort(items.data(), items.size(), spare);

    // Runs of equal keys are settled: exact keys of a single column are already in row order when
    // the rows came so (every pass is stable); long runs of texts by radix on the next bytes of
    // their rests (depth: rest bytes already in the keys / 8); the others by comparison.
    const bool rowsAscending = std::is_sorted(rows.begin(), rows.end());
    const auto settle = [&](auto& self, Item* run, std::size_t n, std::size_t depth) -> void {
        for (std::size_t begin = 0; begin < n;) {
            std::size_t end = begin + 1;
            bool allExact = entries[run[begin].entry].exact;
            std::size_t longestRest = entries[run[begin].entry].restLength;
            for (; end < n && run[end].key == run[begin].key && run[end].kind == run[begin].kind; ++end) {
                const Entry& e = entries[run[end].entry];
                allExact = allExact && e.exact;
                longestRest = std::max(longestRest, e.restLength);
            }
            const std::size_t length = end - begin;
            Item* const tied = run + begin;
            begin = end;
            if (length == 1 || (allExact && columns.size() == 1 && rowsAscending)) continue;
            if (tied[0].kind == TextKey && length > kRefinedRun && longestRest > depth * 8) {
                for (std::size_t i = 0; i < length; ++i) tied[i].key = restBits(tied[i], depth);
                RadixSort(tied, length, spare);
                self(self, tied, length, depth + 1);
                continue;
            }
            std::sort(tied, tied + length,
                      [&](const Item& a, const Item& b) { return less(entries[a.entry], entries[b.entry]); });
        }
    };
    settle(settle, items.data(), items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) rows[i] = static_cast<int>(entries[items[i].entry].row);
}

}  // namespace dataset_detail

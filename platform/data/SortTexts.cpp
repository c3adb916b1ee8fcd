// Sorting a view whose first sort column holds texts (and no values of other kinds): a radix sort
// from the most significant bit on, over keys that pack the next characters of each record's text.
// The bytes the column's texts use are numbered from 1 in byte order (0 stands past a text's end),
// so that a key holds as many characters as its 64 bits fit at that width: ten of a product
// name's letters, digits and blanks instead of eight bytes. Only the bits that tell records apart
// are distributed on, and a group whose keys all agree reads its texts' next characters; small
// groups are ordered by comparison of their keys. Equal texts keep their records' order when that
// is the rule's order already (the distribution is stable); otherwise the other sort columns, then
// the natural position, decide.

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/data/TClientDataSet_p.h"

namespace dataset_detail {

namespace {

// Characters packed into keys: each byte's number among the bytes the texts use.
class Alphabet {
public:
    explicit Alphabet(const std::array<bool, 256>& used) {
        int count = 0;
        for (std::size_t b = 0; b < 256; ++b)
            if (used[b]) m_code[b] = static_cast<std::uint16_t>(++count);
        m_bits = std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(count))));
        m_perKey = static_cast<std::size_t>(64 / m_bits);
    }

    std::size_t PerKey() const { return m_perKey; }

    // The characters from offset on, the first in the highest bits.
    std::uint64_t Key(std::string_view text, std::size_t offset) const {
        std::uint64_t key = 0;
        const std::size_t end = std::min(text.size(), offset + m_perKey);
        int shift = 64;
        for (std::size_t i = offset; i < end; ++i) {
            shift -= m_bits;
            key |= static_cast<std::uint64_t>(m_code[static_cast<unsigned char>(text[i])]) << shift;
        }
        return key;
    }

private:
    std::array<std::uint16_t, 256> m_code{};
    int m_bits = 8;
    std::size_t m_perKey = 8;
};

// A record's place in the sort: the characters from its group's offset on in three keys, read
// together so that most groups settle before the text is read again.
constexpr std::size_t kKeys = 3;
struct TextItem {
    std::uint64_t keys[kKeys];
    std::uint32_t row;
    std::uint32_t length;  // the whole text's length
};
static_assert(sizeof(TextItem) == 32);

// Groups of at most this many records are ordered by comparison.
constexpr std::size_t kCompared = 64;
// Groups of at least this many records are distributed on eleven bits at a time, others on eight.
constexpr std::size_t kWideDigitGroup = 2048;
constexpr int kWideDigit = 11;

class TextSorter {
public:
    TextSorter(const TDataPacket& packet, const std::vector<int>& columns, bool rowsAscending, const Alphabet& alphabet)
        : m_packet(packet),
          m_columns(columns),
          m_column(static_cast<std::size_t>(columns[0])),
          m_tiesInOrder(rowsAscending && columns.size() == 1),
          m_alphabet(alphabet) {}

    void LoadKeys(TextItem& item, std::string_view text, std::size_t offset) const {
        for (std::size_t k = 0; k < kKeys; ++k) item.keys[k] = m_alphabet.Key(text, offset + m_alphabet.PerKey() * k);
    }

    // Items whose texts agree on their first `offset` characters; keys[level] holds the next
    // ones (and the keys after it the ones after those).
    void Sort(TextItem* items, std::size_t n, std::size_t offset, std::size_t level, TextItem* spare) {
        while (n > 1) {
            if (n <= kCompared) {
                // A group whose keys all agree goes on here with the characters past them.
                const std::optional<std::size_t> next = Compare(items, n, offset, level, spare);
                if (!next) return;
                offset = *next;
                level = 0;
                continue;
            }
            std::uint64_t differ = 0;
            const std::uint64_t first = items[0].keys[level];
            for (std::size_t i = 1; i < n; ++i) differ |= items[i].keys[level] ^ first;
            if (differ == 0) {
                // The characters agree, and a text that ends among them ends where all do: the
                // texts are equal, unless some go on.
                const std::size_t end = offset + m_alphabet.PerKey();
                if (std::all_of(items, items + n, [end](const TextItem& item) { return item.length <= end; }))
                    return SettleEqualTexts(items, n);
                offset = end;
                if (++level == kKeys) {
                    Reload(items, n, offset);
                    level = 0;
                }
                continue;
            }
            // The digit: the bits from the highest that differs down, wider for large groups.
            const int width = n >= kWideDigitGroup ? kWideDigit : 8;
            const std::size_t buckets = std::size_t{1} << width;
            const int shift = std::max(63 - std::countl_zero(differ) - width + 1, 0);
            const std::uint64_t mask = buckets - 1;
            const auto digit = [level, shift, mask](const TextItem& item) {
                return (item.keys[level] >> shift) & mask;
            };
            // Counts and starts of the buckets: on the stack for eight bits, on the heap for the
            // few large groups, so that deep recursion keeps small frames.
            std::array<std::size_t, 2 * 256 + 1> narrow;
            std::vector<std::size_t> wide(width == 8 ? 0 : 2 * buckets + 1);
            std::size_t* const counts = width == 8 ? narrow.data() : wide.data();
            std::size_t* const starts = counts + buckets + 1;
            std::fill(counts, counts + buckets + 1, 0);
            for (std::size_t i = 0; i < n; ++i) ++counts[digit(items[i]) + 1];
            for (std::size_t b = 1; b <= buckets; ++b) counts[b] += counts[b - 1];
            std::copy(counts, counts + buckets, starts);
            for (std::size_t i = 0; i < n; ++i) spare[starts[digit(items[i])]++] = items[i];
            std::copy(spare, spare + n, items);
            // The largest group goes on in this loop, the others recursively: the depth stays
            // within log2(n).
            std::size_t largest = 0;
            for (std::size_t b = 1; b < buckets; ++b)
                if (counts[b + 1] - counts[b] > counts[largest + 1] - counts[largest]) largest = b;
            for (std::size_t b = 0; b < buckets; ++b) {
                const std::size_t size = counts[b + 1] - counts[b];
                if (b != largest && size > 1) Sort(items + counts[b], size, offset, level, spare + counts[b]);
            }
            items += counts[largest];
            spare += counts[largest];
            n = counts[largest + 1] - counts[largest];
        }
    }

private:
    // The next keys of a group, read from texts spread over the packet: each text's value is
    // fetched ahead, then its bytes, so that the memory waits overlap.
    void Reload(TextItem* items, std::size_t n, std::size_t offset) const {
        constexpr std::size_t kAhead = 8;
        const auto value = [&](std::size_t i) { return m_packet.rows.Value(items[i].row, m_column); };
        const auto fetchValue = [&](std::size_t i) { m_packet.rows.Prefetch(items[i].row, m_column); };
        const auto at = [offset](const TPacketValue& v) {
            return v.TextView().data() + std::min<std::size_t>(offset, v.TextView().size());
        };
        for (std::size_t i = 0; i < std::min(n, 2 * kAhead); ++i) fetchValue(i);
        for (std::size_t i = 0; i < std::min(n, kAhead); ++i) __builtin_prefetch(at(value(i)));
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) fetchValue(i + 2 * kAhead);
            if (i + kAhead < n) __builtin_prefetch(at(value(i + kAhead)));
            LoadKeys(items[i], value(i).TextView(), offset);
        }
    }

    // Equal texts: the rest of the rule decides, unless the records already stand in its order.
    void SettleEqualTexts(TextItem* items, std::size_t n) const {
        if (m_tiesInOrder) return;
        std::sort(items, items + n, [this](const TextItem& a, const TextItem& b) { return TieLess(a.row, b.row); });
    }

    bool TieLess(std::uint32_t a, std::uint32_t b) const {
        const TPacketRows::RowRef ra = m_packet.rows[a];
        const TPacketRows::RowRef rb = m_packet.rows[b];
        for (std::size_t k = 1; k < m_columns.size(); ++k) {
            const auto column = static_cast<std::size_t>(m_columns[k]);
            const int order = CompareValues(ra.Value(column), rb.Value(column));
            if (order != 0) return order < 0;
        }
        return a < b;
    }

    // Small groups: by their keys, then the records whose keys all agree are sorted on from the
    // characters past the keys when some of their texts go on. When that is the whole group, its
    // next keys are read and the offset they start at is answered, for the caller to go on with.
    std::optional<std::size_t> Compare(TextItem* items, std::size_t n, std::size_t offset, std::size_t level,
                                       TextItem* spare) {
        const std::size_t past = offset + m_alphabet.PerKey() * (kKeys - level);
        const auto goesOn = [past](const TextItem& item) { return item.length > past; };
        const auto same = [level, goesOn](const TextItem& a, const TextItem& b) {
            for (std::size_t k = level; k < kKeys; ++k)
                if (a.keys[k] != b.keys[k]) return false;
            return goesOn(a) == goesOn(b);
        };
        std::sort(items, items + n, [level, goesOn](const TextItem& a, const TextItem& b) {
            for (std::size_t k = level; k < kKeys; ++k)
                if (a.keys[k] != b.keys[k]) return a.keys[k] < b.keys[k];
            if (goesOn(a) != goesOn(b)) return goesOn(b);
            return a.row < b.row;
        });
        for (std::size_t begin = 0; begin < n;) {
            std::size_t end = begin + 1;
            while (end < n && same(items[begin], items[end])) ++end;
            const std::size_t size = end - begin;
            if (size == n && goesOn(items[begin])) {
                Reload(items, n, past);
                return past;
            }
            if (size > 1 && goesOn(items[begin])) {
                Reload(items + begin, size, past);
                Sort(items + begin, size, past, 0, spare + begin);
            } else if (size > 1) {
                SettleEqualTexts(items + begin, size);
            }
            begin = end;
        }
        return std::nullopt;
    }

    const TDataPacket& m_packet;
    const std::vector<int>& m_columns;
    std::size_t m_column;
    bool m_tiesInOrder;
    const Alphabet& m_alphabet;
};

}  // namespace

bool SortRowsByText(const TDataPacket& packet, const std::vector<int>& columns, std::vector<int>& rows,
                    std::size_t skip) {
    const auto column = static_cast<std::size_t>(columns[0]);
    // One pass over the records finds the texts and the bytes they use; the keys are then made
    // from the texts alone.
    std::array<bool, 256> used{};
    std::vector<TextItem> items;
    items.reserve(rows.size());
    std::vector<const char*> starts;
    starts.reserve(rows.size());
    std::vector<int> nulls;
    constexpr std::size_t kAhead = 16;
    const auto valueAt = [&](std::size_t i) { return packet.rows.Value(static_cast<std::size_t>(rows[i]), column); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + 2 * kAhead < rows.size()) packet.rows.Prefetch(static_cast<std::size_t>(rows[i + 2 * kAhead]), column);
        if (i + kAhead < rows.size() && valueAt(i + kAhead).IsText())
            __builtin_prefetch(valueAt(i + kAhead).TextView().data());
        const int row = rows[i];
        const TPacketValue& value = valueAt(i);
        if (value.IsNull()) {
            nulls.push_back(row);
            continue;
        }
        if (!value.IsText()) return false;
        const std::string_view text = value.TextView();
        for (const char c : text.substr(skip)) used[static_cast<unsigned char>(c)] = true;
        TextItem& item = items.emplace_back();
        item.row = static_cast<std::uint32_t>(row);
        item.length = static_cast<std::uint32_t>(text.size());
        starts.push_back(text.data());
    }
    const Alphabet alphabet(used);
    const bool rowsAscending = std::is_sorted(rows.begin(), rows.end());
    TextSorter sorter(packet, columns, rowsAscending, alphabet);
    for (std::size_t i = 0; i < items.size(); ++i) sorter.LoadKeys(items[i], {starts[i], items[i].length}, skip);
    const auto spare = std::make_unique_for_overwrite<TextItem[]>(items.size());
    sorter.Sort(items.data(), items.size(), skip, 0, spare.get());

    // No value sorts first; among them the other columns, then the natural position, decide.
    if (columns.size() > 1 || !rowsAscending) {
        const TViewRule rule{std::nullopt, std::vector<int>(columns.begin() + 1, columns.end()), {}};
        std::sort(nulls.begin(), nulls.end(), [&](int a, int b) { return rule.Less(packet, a, b); });
    }
    std::copy(nulls.begin(), nulls.end(), rows.begin());
    for (std::size_t i = 0; i < items.size(); ++i) rows[nulls.size() + i] = static_cast<int>(items[i].row);
    return true;
}

}  // namespace dataset_detail

#pragma once
// The rows of a packet by the exact text a column holds, for the filters that test text columns
// for equality with constants (the code typed at the till, sought in four columns): the rows
// holding a text are found by one lookup, without reading the others. Kept with the packet
// (PacketDerived.h); made the second time a column is sought on the same packet, as the list's
// own search map is, so that one search stays one scan and repeated ones cost a lookup each.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/data/DataPacket.h"

namespace dataset_detail {

class TColumnHash {
public:
    // The rows holding exactly this text (bytes compared), in natural order, appended to rows.
    void RowsHolding(const TDataPacket& packet, std::string_view text, std::vector<int>& rows) const;
    std::size_t MemoryUsed() const;
    // The records an equality with one of its texts names on average: for choosing, among
    // equalities a filter requires, those that name the fewest records.
    double RecordsPerText() const { return m_texts == 0 ? 0 : static_cast<double>(m_held) / m_texts; }

    // The hashes of several columns of a packet, made in one pass over its rows. Only text values
    // are held: no other value equals a text.
    static std::vector<std::shared_ptr<const TColumnHash>> Make(const TDataPacket& packet,
                                                               const std::vector<int>& columns);

private:
    TColumnHash() = default;
    std::size_t Bucket(std::string_view text) const;

    int m_column = -1;
    std::uint64_t m_mask = 0;
    std::size_t m_held = 0;   // the records holding a text
    std::size_t m_texts = 0;  // the distinct texts, as counted: a bucket's first record of another text
    std::vector<std::int32_t> m_first;  // per bucket, the first row, -1 for none
    std::vector<std::int32_t> m_next;   // per row, the next row of its bucket, -1 for none
};

// The column hashes of a packet and how often each column was sought: the hashes of a set of
// columns, made once every one of them has been sought before; null until then (the caller
// scans).
std::shared_ptr<const std::vector<std::shared_ptr<const TColumnHash>>> ColumnHashes(const TDataPacket& packet,
                                                                                   const std::vector<int>& columns);

}  // namespace dataset_detail

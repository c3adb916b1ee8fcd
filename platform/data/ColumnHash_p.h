#pragma once
// The rows of a packet by the exact text a column holds, for the filters that test text columns
// for equality with constants (the code typed at the till, sought in four columns): the rows
// holding a text are found by one lookup, without reading the others. Kept with the packet
// (PacketDerived.h) for every list that shares it.
//
// Made once a column is sought for a text few of its records hold (a code, not a group): for a
// small packet at the second search, as the list's own search map is, so that one
// search stays one scan; for a large one aside, on a thread of its own, from the first search on,
// so that no search waits for it: the searches scan until it is made. A packet that goes, or is
// written in place, stops a making first.

#include <atomic>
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

    // The hashes of several columns of a packet, made in one pass over its rows; only text values
    // are held, since no other value equals a text. Empty when stopped before the end.
    static std::vector<std::shared_ptr<const TColumnHash>> Make(const TDataPacket& packet,
                                                                const std::vector<int>& columns,
                                                                const std::atomic<bool>& stop);

private:
    TColumnHash() = default;
    std::size_t Bucket(std::string_view text) const;

    int m_column = -1;
    std::uint64_t m_mask = 0;
    std::vector<std::int32_t> m_first;  // per bucket, the first row, -1 for none
    std::vector<std::int32_t> m_next;   // per row, the next row of its bucket, -1 for none
};

// About which share of a column's records hold this text, from a sample of the records: for
// choosing, among the sets of equalities a filter requires, the one that names the fewest records
// (the codes typed, not the group), and for leaving to a scan a text that many records hold.
double ShareHolding(const TDataPacket& packet, int column, std::string_view text);

// The hashes of these columns, in their order, once made; null until then (the caller scans).
// Asking counts as the search that makes them (see above).
std::shared_ptr<const std::vector<std::shared_ptr<const TColumnHash>>> ColumnHashes(const TDataPacket& packet,
                                                                                    const std::vector<int>& columns);

}  // namespace dataset_detail

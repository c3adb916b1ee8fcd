#include "platform/data/ColumnHash_p.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <mutex>

namespace dataset_detail {

namespace {

std::uint64_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

// The hashes made for a packet and the requests per column, guarded for lists on other threads.
struct PacketHashes {
    std::mutex mutex;
    std::map<int, int> requests;
    std::map<int, std::shared_ptr<const TColumnHash>> made;
};

}  // namespace

std::size_t TColumnHash::Bucket(std::string_view text) const { return static_cast<std::size_t>(HashOf(text) & m_mask); }

std::vector<std::shared_ptr<const TColumnHash>> TColumnHash::Make(const TDataPacket& packet,
                                                                 const std::vector<int>& columns) {
    const std::size_t rows = packet.rows.size();
    const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(rows, 16));
    std::vector<std::shared_ptr<TColumnHash>> hashes;
    for (const int column : columns) {
        std::shared_ptr<TColumnHash> hash(new TColumnHash);
        hash->m_column = column;
        hash->m_mask = buckets - 1;
        hash->m_first.assign(buckets, -1);
        hash->m_next.assign(rows, -1);
        hashes.push_back(std::move(hash));
    }
    // From the last row to the first, each put in front of its bucket: every bucket lists its
    // rows in natural order.
    for (std::size_t row = rows; row-- > 0;) {
        const TPacketRows::RowRef values = packet.rows[row];
        for (const auto& hash : hashes) {
            const TPacketValue value = values.Value(static_cast<std::size_t>(hash->m_column));
            if (!value.IsText()) continue;
            std::int32_t& first = hash->m_first[hash->Bucket(value.TextView())];
            // A text seen next to itself is counted once: exact for few texts in many buckets,
            // near for many texts, which share a bucket now and then.
            ++hash->m_held;
            if (first < 0 ||
                packet.rows.Value(static_cast<std::size_t>(first), static_cast<std::size_t>(hash->m_column)).TextView() !=
                    value.TextView())
                ++hash->m_texts;
            hash->m_next[row] = first;
            first = static_cast<std::int32_t>(row);
        }
    }
    return {hashes.begin(), hashes.end()};
}

void TColumnHash::RowsHolding(const TDataPacket& packet, std::string_view text, std::vector<int>& rows) const {
    for (std::int32_t row = m_first[Bucket(text)]; row >= 0; row = m_next[static_cast<std::size_t>(row)]) {
        const TPacketValue value = packet.rows.Value(static_cast<std::size_t>(row), static_cast<std::size_t>(m_column));
        if (value.IsText() && value.TextView() == text) rows.push_back(row);
    }
}

std::size_t TColumnHash::MemoryUsed() const { return (m_first.size() + m_next.size()) * sizeof(std::int32_t); }

std::shared_ptr<const std::vector<std::shared_ptr<const TColumnHash>>> ColumnHashes(const TDataPacket& packet,
                                                                                   const std::vector<int>& columns) {
    const auto hashes =
        packet.derived.Get<PacketHashes>("column hashes", [] { return std::make_shared<PacketHashes>(); });
    std::vector<int> distinct = columns;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::lock_guard lock(hashes->mutex);
    std::vector<int> missing;
    bool soughtBefore = true;
    for (const int column : distinct) {
        if (hashes->made.count(column)) continue;
        missing.push_back(column);
        if (hashes->requests[column]++ == 0) soughtBefore = false;
    }
    if (!missing.empty()) {
        if (!soughtBefore) return nullptr;
        const auto made = TColumnHash::Make(packet, missing);
        for (std::size_t i = 0; i < missing.size(); ++i) hashes->made[missing[i]] = made[i];
    }
    auto found = std::make_shared<std::vector<std::shared_ptr<const TColumnHash>>>();
    for (const int column : columns) found->push_back(hashes->made.at(column));
    return found;
}

}  // namespace dataset_detail

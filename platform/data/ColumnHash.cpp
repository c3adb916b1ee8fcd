#include "platform/data/ColumnHash_p.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace dataset_detail {

namespace {

// From this many records on a packet's hashes are made aside (at a million records, a few
// hundred milliseconds of scattered writes); below it, in the second search, in a few.
constexpr std::size_t kMadeAsideFrom = 32768;

std::uint64_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

// The hashes made for a packet, those being made, and the searches of each column so far. The
// packet owns this (PacketDerived.h) and outlives it: a making still running when it goes is
// stopped and waited for here, before the packet's rows go.
struct PacketHashes {
    std::mutex mutex;
    std::map<int, int> searches;
    std::map<int, std::shared_ptr<const TColumnHash>> made;
    std::set<int> making;
    std::thread maker;
    std::atomic<bool> stop{false};

    ~PacketHashes() {
        stop = true;
        if (maker.joinable()) maker.join();
    }
};

}  // namespace

std::size_t TColumnHash::Bucket(std::string_view text) const { return static_cast<std::size_t>(HashOf(text) & m_mask); }

std::vector<std::shared_ptr<const TColumnHash>> TColumnHash::Make(const TDataPacket& packet,
                                                                  const std::vector<int>& columns,
                                                                  const std::atomic<bool>& stop) {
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
    // rows in natural order. The buckets of a batch of rows are asked of the cache before they
    // are written: they lie anywhere in a table of megabytes.
    constexpr std::size_t kBatch = 32;
    std::size_t bucketOf[kBatch];
    for (const auto& hash : hashes) {
        const auto column = static_cast<std::size_t>(hash->m_column);
        for (std::size_t end = rows; end > 0;) {
            if (stop) return {};
            const std::size_t begin = end > kBatch ? end - kBatch : 0;
            for (std::size_t row = begin; row < end; ++row) {
                const TPacketValue value = packet.rows.Value(row, column);
                bucketOf[row - begin] = value.IsText() ? hash->Bucket(value.TextView()) : buckets;
                if (bucketOf[row - begin] < buckets) __builtin_prefetch(&hash->m_first[bucketOf[row - begin]], 1);
            }
            for (std::size_t row = end; row-- > begin;) {
                const std::size_t bucket = bucketOf[row - begin];
                if (bucket == buckets) continue;  // not a text
                hash->m_next[row] = hash->m_first[bucket];
                hash->m_first[bucket] = static_cast<std::int32_t>(row);
            }
            end = begin;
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

namespace {

// Texts of a column at evenly spaced records, sorted, read once per packet and column: asking how
// often a text occurs then reads no record.
struct ColumnSample {
    static constexpr std::size_t kSize = 64;
    std::vector<std::string_view> texts;  // a record without a text counts as none of them
};

const ColumnSample& SampleOf(const TDataPacket& packet, int column) {
    return *packet.derived.Get<const ColumnSample>("column sample " + std::to_string(column), [&packet, column] {
        auto sample = std::make_shared<ColumnSample>();
        const std::size_t rows = packet.rows.size();
        for (std::size_t i = 0; rows > 0 && i < ColumnSample::kSize; ++i) {
            const TPacketValue value =
                packet.rows.Value(i * rows / ColumnSample::kSize, static_cast<std::size_t>(column));
            if (value.IsText()) sample->texts.push_back(value.TextView());
        }
        std::sort(sample->texts.begin(), sample->texts.end());
        return std::shared_ptr<const ColumnSample>(std::move(sample));
    });
}

}  // namespace

double ShareHolding(const TDataPacket& packet, int column, std::string_view text) {
    const std::vector<std::string_view>& texts = SampleOf(packet, column).texts;
    const auto [first, last] = std::equal_range(texts.begin(), texts.end(), text);
    return static_cast<double>(last - first) / ColumnSample::kSize;
}

std::shared_ptr<const std::vector<std::shared_ptr<const TColumnHash>>> ColumnHashes(const TDataPacket& packet,
                                                                                    const std::vector<int>& columns) {
    const auto hashes =
        packet.derived.Get<PacketHashes>("column hashes", [] { return std::make_shared<PacketHashes>(); });
    std::vector<int> distinct = columns;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::unique_lock lock(hashes->mutex);
    std::vector<int> missing;
    bool soughtBefore = true;
    for (const int column : distinct) {
        if (hashes->made.count(column)) continue;
        missing.push_back(column);
        if (hashes->searches[column]++ == 0) soughtBefore = false;
    }
    if (!missing.empty()) {
        if (packet.rows.size() < kMadeAsideFrom) {
            if (!soughtBefore) return nullptr;
            const auto made = TColumnHash::Make(packet, missing, hashes->stop);
            for (std::size_t i = 0; i < missing.size(); ++i) hashes->made[missing[i]] = made[i];
        } else {
            // One making at a time; a set asked for meanwhile is made at a later search.
            if (hashes->making.empty()) {
                if (hashes->maker.joinable()) hashes->maker.join();  // the last making, ended
                hashes->making.insert(missing.begin(), missing.end());
                PacketHashes* into = hashes.get();
                hashes->maker = std::thread([&packet, into, missing] {
                    auto made = TColumnHash::Make(packet, missing, into->stop);
                    std::lock_guard done(into->mutex);
                    for (std::size_t i = 0; i < made.size(); ++i) into->made[missing[i]] = std::move(made[i]);
                    into->making.clear();
                });
            }
            return nullptr;
        }
    }
    auto found = std::make_shared<std::vector<std::shared_ptr<const TColumnHash>>>();
    for (const int column : columns) found->push_back(hashes->made.at(column));
    return found;
}

}  // namespace dataset_detail

/*
 * Implements the value and row storage behind a packet. Adding a row grows one flat block of
 * 9-byte values, and its texts go into append-only chunks, its nested records into a list of
 * shared pointers; the block's cells hold only addresses into these. Reading goes the other way: a
 * cell is decoded into a view, and Owned copies the view into a value that can outlive the rows.
 * Removing, replacing or reordering rows touches only the block, so stored bytes stay until the
 * store is released. Copies share chunks but never the open one, so neither side writes into the
 * other's room.
 */
#include "platform/data/DataPacket.h"

// A linear search by exact, case-sensitive name; of two fields with the same name the first is
// found.
int TDataPacket::FieldIndex(const std::string& name) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

// ---- TPacketValue ----

TPacketValue::TPacketValue(const TFieldValue& value) {
    switch (value.index()) {
        case 1: {
            const std::string& text = std::get<std::string>(value);
            if (text.size() > 0xFFFFFFFFu) throw std::length_error("a value holds at most 4294967295 bytes");
            m_text = text.data();
            m_tail = Tail(Text, static_cast<std::uint32_t>(text.size()));
            break;
        }
        case 2:
            m_integer = std::get<std::int64_t>(value);
            break;
        case 3:
            m_number = std::get<double>(value);
            break;
        case 4:
            m_integer = std::get<bool>(value) ? 1 : 0;
            break;
        case 5:
            m_detail = std::get<TDetailPtr>(value).get();
            break;
        default:
            break;
    }
    // The variant's index serves directly as the kind. Text is excluded because its tail, set
    // above, also carries the length.
    if (value.index() != 1) m_tail = Tail(static_cast<Kind>(value.index()));
}

TFieldValue TPacketValue::Owned() const {
    switch (kind()) {
        case Text:
            return std::string(m_text, Length());
        case Integer:
            return m_integer;
        case Number:
            return m_number;
        case Boolean:
            return BooleanValue();
        case Detail:
            // Turns the bare pointer back into a shared owner without copying the records, which
            // requires that a shared_ptr already owns them.
            return m_detail->shared_from_this();
        default:
            return {};
    }
}

// Kinds must match before payloads are compared, so the integer 1 differs from the number 1.0,
// while two nulls are equal. A NaN number is unequal even to itself.
bool operator==(const TPacketValue& a, const TPacketValue& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case TPacketValue::Text:
            return a.TextView() == b.TextView();
        case TPacketValue::Integer:
            return a.m_integer == b.m_integer;
        case TPacketValue::Number:
            return a.m_number == b.m_number;
        case TPacketValue::Boolean:
            return a.BooleanValue() == b.BooleanValue();
        case TPacketValue::Detail:
            return a.m_detail == b.m_detail || *a.m_detail == *b.m_detail;
        default:
            return true;
    }
}

// ---- TPacketRows ----

namespace {

constexpr std::size_t kFirstChunk = 4096;
constexpr std::size_t kLargestChunk = std::size_t{1} << 20;

}  // namespace

TFieldValue TPacketRows::RowRef::at(std::size_t column) const {
    if (column >= m_size) throw std::out_of_range("no such value in the row");
    return Value(column).Owned();
}

TPacketRow TPacketRows::RowRef::Owned() const {
    TPacketRow row;
    row.reserve(m_size);
    for (std::size_t c = 0; c < m_size; ++c) row.push_back(Value(c).Owned());
    return row;
}

// The open chunk is left out on purpose: with m_open null and no room, the copy's first non-empty
// text opens a chunk of its own instead of writing into one the source still appends to.
TPacketRows::TPacketRows(const TPacketRows& other)
    : m_block(other.m_block),
      m_width(other.m_width),
      m_count(other.m_count),
      m_chunks(other.m_chunks),
      m_details(other.m_details),
      m_chunkSizes(other.m_chunkSizes) {}

// Chunks live on the heap and only their owners move, so the addresses in the cells and m_open
// stay valid. The source is left with no rows and no open chunk.
TPacketRows::TPacketRows(TPacketRows&& other) noexcept
    : m_block(std::move(other.m_block)),
      m_width(std::exchange(other.m_width, 0)),
      m_count(std::exchange(other.m_count, 0)),
      m_chunks(std::move(other.m_chunks)),
      m_details(std::move(other.m_details)),
      m_chunkSizes(std::move(other.m_chunkSizes)),
      m_open(std::exchange(other.m_open, nullptr)),
      m_openUsed(std::exchange(other.m_openUsed, 0)),
      m_openSize(std::exchange(other.m_openSize, 0)) {}

TPacketRows& TPacketRows::operator=(TPacketRows&& other) noexcept {
    if (this == &other) return *this;
    m_block = std::move(other.m_block);
    m_width = std::exchange(other.m_width, 0);
    m_count = std::exchange(other.m_count, 0);
    m_chunks = std::move(other.m_chunks);
    m_details = std::move(other.m_details);
    m_chunkSizes = std::move(other.m_chunkSizes);
    m_open = std::exchange(other.m_open, nullptr);
    m_openUsed = std::exchange(other.m_openUsed, 0);
    m_openSize = std::exchange(other.m_openSize, 0);
    // The standard does not promise that a vector is empty after being moved from, and the
    // source's counts are already zero, so its vectors are emptied to agree.
    other.m_block.clear();
    other.m_chunks.clear();
    other.m_details.clear();
    other.m_chunkSizes.clear();
    return *this;
}

TPacketRows& TPacketRows::operator=(const TPacketRows& other) {
    // The copy is complete before the move, so a failed allocation leaves this object as it was.
    if (this != &other) *this = TPacketRows(other);
    return *this;
}

TPacketRows& TPacketRows::operator=(std::initializer_list<TPacketRow> rows) {
    clear();
    for (const auto& row : rows) push_back(row);
    return *this;
}

TPacketRows& TPacketRows::operator=(const std::vector<TPacketRow>& rows) {
    clear();
    for (const auto& row : rows) push_back(row);
    return *this;
}

TPacketRows::RowRef TPacketRows::at(std::size_t row) const {
    if (row >= m_count) throw std::out_of_range("no such row in the packet");
    return RowRef(*this, row);
}

std::vector<TPacketRow> TPacketRows::Owned() const {
    std::vector<TPacketRow> rows;
    rows.reserve(m_count);
    for (std::size_t r = 0; r < m_count; ++r) rows.push_back((*this)[r].Owned());
    return rows;
}

void TPacketRows::SetWidth(std::size_t width) {
    // Row offsets are computed from m_width, so changing it with rows present would misplace every
    // cell.
    if (m_count > 0 && width != m_width) throw std::logic_error("rows of a packet all have one width");
    m_width = width;
}

void TPacketRows::clear() { *this = TPacketRows(); }

TPacketValue TPacketRows::StoreTextInNewChunk(std::string_view bytes) {
    if (bytes.size() > 0xFFFFFFFFu) throw std::length_error("a value holds at most 4294967295 bytes");
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (bytes.empty()) return TPacketValue::OfText("", 0);
    // A text of 65536 bytes takes 65540 here: its 4-byte length, then its bytes. The value points
    // past the length, and Encode steps back 4 bytes to find it.
    const std::size_t prefix = length > kLongestShortText ? sizeof length : 0;
    const std::size_t needed = prefix + bytes.size();
    if (!m_open || m_openSize - m_openUsed < needed) OpenChunk(needed);
    char* at = m_open + m_openUsed;
    if (prefix > 0) std::memcpy(at, &length, sizeof length);
    std::memcpy(at + prefix, bytes.data(), bytes.size());
    m_openUsed += needed;
    return TPacketValue::OfText(at + prefix, length);
}

void TPacketRows::OpenChunk(std::size_t bytes) {
    const std::size_t last = m_chunkSizes.empty() ? kFirstChunk / 2 : m_chunkSizes.back();
    // Sizes double from 4096 up to 1 MiB, unless one text needs more. After a 3 MiB chunk the next
    // is again 1 MiB, since the cap applies before the text's need.
    const std::size_t size = std::max(std::min(last * 2, kLargestChunk), bytes);
    std::shared_ptr<char[]> chunk(new char[size]);
    // Bits 48 and up of a short text's cell hold its length, so the whole chunk must lie below
    // that limit.
    if ((reinterpret_cast<std::uintptr_t>(chunk.get()) + size) >> kAddressBits != 0)
        throw std::runtime_error("the text store got memory at an address past 48 bits");
    m_chunks.push_back(std::move(chunk));
    m_chunkSizes.push_back(size);
    m_open = m_chunks.back().get();
    m_openUsed = 0;
    m_openSize = size;
}

// Only texts and detail records need memory outside the block; other kinds fit in their cell.
TPacketValue TPacketRows::Stored(const TFieldValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return StoreText(*text);
    if (const auto* detail = std::get_if<TDetailPtr>(&value)) return StoreDetail(*detail);
    return TPacketValue(value);
}

TPacketValue TPacketRows::StoreDetail(TDetailPtr detail) {
    if (!detail) throw std::logic_error("detail records are never a null pointer");
    const TDetailRows* shown = detail.get();
    // The cell will hold a bare address, so this entry is what keeps the records alive. Erasing
    // the row does not remove it.
    m_details.push_back(std::move(detail));
    return TPacketValue::OfDetail(shown);
}

void TPacketRows::Grow() {
    // The added bytes are zero, and kind 0 is Null, so the new row reads as nulls. The block may
    // move, which invalidates earlier RowRefs and RowWriters.
    m_block.resize(m_block.size() + m_width * kValueSize);
    ++m_count;
}

void TPacketRows::push_back(const TPacketRow& row) {
    // The first row sets the width even if SetWidth gave another.
    if (m_count == 0) m_width = row.size();
    if (row.size() != m_width) throw std::logic_error("rows of a packet all have one width");
    Grow();
    for (std::size_t c = 0; c < m_width; ++c) SetValue(m_count - 1, c, Stored(row[c]));
}

void TPacketRows::Assign(std::size_t row, const TPacketRow& values) {
    if (values.size() != m_width) throw std::logic_error("rows of a packet all have one width");
    // Stored first: a value may show bytes of this very row.
    std::vector<TPacketValue> stored;
    stored.reserve(values.size());
    for (const auto& value : values) stored.push_back(Stored(value));
    for (std::size_t c = 0; c < m_width; ++c) SetValue(row, c, stored[c]);
}

// The row must exist. Later rows move down by one, so indexes held for them change.
void TPacketRows::Erase(std::size_t row) {
    const std::size_t stride = m_width * kValueSize;
    const auto from = m_block.begin() + static_cast<std::ptrdiff_t>(row * stride);
    m_block.erase(from, from + static_cast<std::ptrdiff_t>(stride));
    --m_count;
}

// The width must be set beforehand, as no values are given to take it from. Storing texts while
// filling the row is fine, since that leaves the block alone, but adding another row may move it.
TPacketRows::RowWriter TPacketRows::AppendRow() {
    Grow();
    return RowWriter(*this, m_count - 1);
}

void TPacketRows::DropLastRow() {
    m_block.resize(m_block.size() - m_width * kValueSize);
    --m_count;
}

// With order {2, 0, 1}, old row 2 comes first. Whole rows are copied, cells and kinds together,
// and m_count is not updated, so order must name as many rows as there are.
void TPacketRows::Reorder(const std::vector<std::size_t>& order) {
    const std::size_t stride = m_width * kValueSize;
    std::vector<unsigned char> block;
    block.reserve(m_block.size());
    for (const std::size_t row : order) {
        const auto from = m_block.begin() + static_cast<std::ptrdiff_t>(row * stride);
        block.insert(block.end(), from, from + static_cast<std::ptrdiff_t>(stride));
    }
    m_block = std::move(block);
}

// Chunks count at full size, used or not, and in every copy that shares them, so sums over copies
// exceed the real total.
std::size_t TPacketRows::MemoryUsed() const {
    std::size_t bytes = m_block.capacity();
    for (const std::size_t size : m_chunkSizes) bytes += size;
    for (const TDetailPtr& detail : m_details) bytes += detail->rows.MemoryUsed();
    return bytes;
}

bool operator==(const TDetailRows& a, const TDetailRows& b) { return a.rows == b.rows && a.states == b.states; }

bool operator==(const TPacketRows& a, const TPacketRows& b) {
    if (a.m_count != b.m_count) return false;
    // Empty sets are equal whatever their widths.
    if (a.m_count == 0) return true;
    if (a.m_width != b.m_width) return false;
    for (std::size_t r = 0; r < a.m_count; ++r) {
        for (std::size_t c = 0; c < a.m_width; ++c) {
            // Decoded values are compared, not raw blocks, because equal texts may lie at
            // different addresses.
            if (!(a.Value(r, c) == b.Value(r, c))) return false;
        }
    }
    return true;
}

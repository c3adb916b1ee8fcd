#pragma once
// A list's whole content as one immutable value: field definitions, packet parameters and rows.
// Lists share a packet by pointer and copy it only when one of them writes (copy on write).

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/data/PacketDerived.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

#pragma GCC visibility push(default)

enum class TFieldType {
    ftString,    // string, string.uni: text of at most Size characters
    ftSmallint,  // i1, i2, ui1
    ftInteger,   // i4, ui2
    ftLargeint,  // i8, ui4, ui8
    ftFloat,     // r4, r8, r10
    ftCurrency,  // r8 with SUBTYPE Money
    ftBCD,       // fixed
    ftBoolean,
    ftDate,
    ftTime,
    ftDateTime,  // dateTime, SQLdateTime
    ftAutoInc,   // i4 with SUBTYPE Autoinc
    ftMemo,      // bin.hex with SUBTYPE Text or WideText: text without width
    ftBlob,      // bin.hex otherwise: bytes
    ftDataSet,   // nested: each record holds a list of detail records (TDetailRows)
};

// The two forms a packet travels in: the binary one, and XML (written in UTF-8).
enum class TDataPacketFormat { dfBinary, dfXML };

struct TDetailRows;
// The detail records of one master record: shared and never changed once made.
using TDetailPtr = std::shared_ptr<const TDetailRows>;

// Null is std::monostate. Text and blobs are std::string (text in UTF-8), integers and truth
// values their own kinds, floats, money, BCD, dates and times double (TDateTime for the last),
// the detail records of a nested field TDetailPtr (never null).
using TFieldValue = std::variant<std::monostate, std::string, std::int64_t, double, bool, TDetailPtr>;

struct TPacketField {
    std::string name;      // attrname: the name in the rows and the name a list binds to
    std::string realName;  // fieldname, when the packet gives one that differs
    TFieldType type = TFieldType::ftString;
    std::string xmlType;  // the fieldtype token as read ("string", "r8", ...); kept for writing
    std::string subtype;  // SUBTYPE as read, or empty
    int width = 0;        // WIDTH: characters for text (the packet's bytes for string.uni / 2)
    int decimals = 0;     // DECIMALS
    bool required = false;
    bool readonly = false;
    bool hidden = false;
    // <PARAM> children (such as PROVFLAGS), each kept as TDataPacket::params keeps a <PARAM>
    // element: its attributes as name, value, name, value ... joined by NUL characters.
    std::vector<std::string> params;
    // A nested field's detail list: its field definitions and its PARAMS, as TDataPacket holds
    // them (its rows are the values of this field).
    std::vector<TPacketField> detailFields;
    std::vector<std::pair<std::string, std::string>> detailParams;
};

// A row being built or edited: one owned value per field.
using TPacketRow = std::vector<TFieldValue>;

// One value as a packet's reader sees it, in 16 bytes: its kind and its payload (the packet keeps
// it in 9, see TPacketRows, and decodes it on each read). A text's (or blob's) bytes live
// elsewhere: in the packet's text store, or, for a view made from a TFieldValue, in that value,
// which must then outlive the view.
class TPacketValue {
public:
    // In the order of TFieldValue's alternatives, so that index() answers alike for both.
    enum Kind : std::uint8_t { Null, Text, Integer, Number, Boolean, Detail };

    TPacketValue() = default;
    TPacketValue(const TFieldValue& value);  // a view: texts stay where they are
    static TPacketValue OfText(const char* bytes, std::uint32_t length) {
        TPacketValue v;
        v.m_text = bytes;
        v.m_tail = Tail(Text, length);
        return v;
    }
    static TPacketValue OfInteger(std::int64_t value) {
        TPacketValue v;
        v.m_integer = value;
        v.m_tail = Tail(Integer);
        return v;
    }
    static TPacketValue OfNumber(double value) {
        TPacketValue v;
        v.m_number = value;
        v.m_tail = Tail(Number);
        return v;
    }
    // A view of detail records that a packet's rows (StoreDetail) or a TFieldValue keep alive.
    static TPacketValue OfDetail(const TDetailRows* detail) {
        TPacketValue v;
        v.m_detail = detail;
        v.m_tail = Tail(Detail);
        return v;
    }
    static TPacketValue OfBoolean(bool value) {
        TPacketValue v;
        v.m_integer = value ? 1 : 0;
        v.m_tail = Tail(Boolean);
        return v;
    }

    std::size_t index() const { return kind(); }
    Kind kind() const { return static_cast<Kind>(m_tail >> 32 & 0xFF); }
    bool IsNull() const { return kind() == Null; }
    bool IsText() const { return kind() == Text; }
    std::string_view TextView() const { return {m_text, Length()}; }
    std::int64_t IntegerValue() const { return m_integer; }
    double NumberValue() const { return m_number; }
    bool BooleanValue() const { return m_integer != 0; }
    bool IsDetail() const { return kind() == Detail; }
    const TDetailRows& DetailValue() const { return *m_detail; }
    TFieldValue Owned() const;

    friend bool operator==(const TPacketValue& a, const TPacketValue& b);

private:
    friend class TPacketRows;

    union {
        const char* m_text = nullptr;
        const TDetailRows* m_detail;
        std::int64_t m_integer;
        double m_number;  // a truth value is the integer 0 or 1
    };
    // The length of a text in the low 32 bits, the kind in the next 8: one word, so that a value
    // is made and copied as two whole words.
    static constexpr std::uint64_t Tail(Kind kind, std::uint32_t length = 0) {
        return std::uint64_t{kind} << 32 | length;
    }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(m_tail); }

    std::uint64_t m_tail = Tail(Null);
};
bool operator==(const TPacketValue& a, const TPacketValue& b);
static_assert(sizeof(TPacketValue) == 16);

// A packet's rows: every value in one block, row after row, and the bytes of their texts in a
// store of large chunks. A copy shares the chunks (they are only ever appended to, and a copy
// appends to chunks of its own), so copying costs one block and releasing a few.
//
// A value takes 9 bytes of the block: an 8-byte cell and a kind byte. A row is its cells, then its
// kind bytes. The cell of a number, integer or truth value is its payload; a text's cell packs the
// address of its bytes (user-space addresses fit 48 bits) and a 16-bit length. A longer text's
// cell holds the address of a 32-bit length the store keeps just before the bytes.
class TPacketRows {
public:
    class RowRef {
    public:
        RowRef(const TPacketRows& rows, std::size_t row) : m_at(rows.RowAt(row)), m_size(rows.m_width) {}
        std::size_t size() const { return m_size; }
        TPacketValue Value(std::size_t column) const { return Decode(m_at, m_size, column); }
        TFieldValue operator[](std::size_t column) const { return Value(column).Owned(); }
        TFieldValue at(std::size_t column) const;
        TPacketRow Owned() const;
        operator TPacketRow() const { return Owned(); }

    private:
        const unsigned char* m_at;
        std::size_t m_size;
    };

    // Writes the values of one row; a text must show bytes of the same rows' store (StoreText).
    class RowWriter {
    public:
        RowWriter() = default;
        RowWriter(TPacketRows& rows, std::size_t row) : m_at(rows.RowAt(row)), m_size(rows.m_width) {}
        void Set(std::size_t column, const TPacketValue& value) { Encode(m_at, m_size, column, value); }
        // The cell written directly, for a reader that knows the kind: a text of at most 65535
        // bytes that the same rows' store holds, a number, an integer, a truth value.
        void SetShortText(std::size_t column, const char* bytes, std::uint16_t length) {
            Put(m_at, m_size, column, reinterpret_cast<std::uintptr_t>(bytes) | std::uint64_t{length} << kAddressBits,
                TPacketValue::Text);
        }
        void SetNumber(std::size_t column, double value) {
            Put(m_at, m_size, column, std::bit_cast<std::uint64_t>(value), TPacketValue::Number);
        }
        void SetInteger(std::size_t column, std::int64_t value) {
            Put(m_at, m_size, column, static_cast<std::uint64_t>(value), TPacketValue::Integer);
        }
        void SetBoolean(std::size_t column, bool value) { Put(m_at, m_size, column, value, TPacketValue::Boolean); }

    private:
        unsigned char* m_at = nullptr;
        std::size_t m_size = 0;
    };

    class Iterator {
    public:
        Iterator(const TPacketRows& rows, std::size_t row) : m_rows(&rows), m_row(row) {}
        RowRef operator*() const { return RowRef(*m_rows, m_row); }
        Iterator& operator++() { return ++m_row, *this; }
        bool operator!=(const Iterator& other) const { return m_row != other.m_row; }
        bool operator==(const Iterator& other) const { return m_row == other.m_row; }

    private:
        const TPacketRows* m_rows;
        std::size_t m_row;
    };

    TPacketRows() = default;
    TPacketRows(const TPacketRows& other);
    TPacketRows(TPacketRows&& other) noexcept;
    TPacketRows& operator=(const TPacketRows& other);
    TPacketRows& operator=(TPacketRows&& other) noexcept;
    TPacketRows& operator=(std::initializer_list<TPacketRow> rows);
    TPacketRows& operator=(const std::vector<TPacketRow>& rows);

    std::size_t size() const { return m_count; }
    bool empty() const { return size() == 0; }
    std::size_t Width() const { return m_width; }
    RowRef operator[](std::size_t row) const { return RowRef(*this, row); }
    RowRef at(std::size_t row) const;
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, size()); }
    TPacketValue Value(std::size_t row, std::size_t column) const { return Decode(RowAt(row), m_width, column); }
    // Asks the cache for a value's cell ahead of reading it.
    void Prefetch(std::size_t row, std::size_t column) const { __builtin_prefetch(RowAt(row) + column * kCellSize); }
    std::vector<TPacketRow> Owned() const;

    // The width of every row; fixed by the first row added when not set before.
    void SetWidth(std::size_t width);
    void reserve(std::size_t rows) { m_block.reserve(rows * m_width * kValueSize); }
    void clear();
    void push_back(const TPacketRow& row);
    void Assign(std::size_t row, const TPacketRow& values);
    void SetValue(std::size_t row, std::size_t column, const TPacketValue& value) {
        Encode(RowAt(row), m_width, column, value);
    }
    void Erase(std::size_t row);
    // A new row of nulls at the end, to be filled through its writer.
    RowWriter AppendRow();
    void DropLastRow();
    // Keeps the rows in the order given (each row's index once).
    void Reorder(const std::vector<std::size_t>& order);
    // Copies the bytes into the store and answers the value that shows them.
    TPacketValue StoreText(std::string_view bytes) {
        if (bytes.empty()) return TPacketValue::OfText("", 0);
        if (bytes.size() > kLongestShortText || m_openSize - m_openUsed < bytes.size())
            return StoreTextInNewChunk(bytes);
        char* at = m_open + m_openUsed;
        std::memcpy(at, bytes.data(), bytes.size());
        m_openUsed += bytes.size();
        return TPacketValue::OfText(at, static_cast<std::uint32_t>(bytes.size()));
    }

    // For a reader that writes texts straight into the store: at least bytes bytes of room at
    // the end of the open chunk (a new chunk when it has less). They are the reader's until it
    // keeps the first of them (KeepText); any other call that stores a text may write over them.
    char* TextRoom(std::size_t bytes) {
        if (!m_open || m_openSize - m_openUsed < bytes) OpenChunk(bytes);
        return m_open + m_openUsed;
    }
    std::size_t TextRoomSize() const { return m_openSize - m_openUsed; }
    void KeepText(std::size_t bytes) { m_openUsed += bytes; }

    // Keeps the detail records with these rows and answers the value that shows them.
    TPacketValue StoreDetail(TDetailPtr detail);

    // Bytes held: the values' block and the text store.
    std::size_t MemoryUsed() const;

    friend bool operator==(const TPacketRows& a, const TPacketRows& b);

private:
    // Kinds past TPacketValue's own, found only in the block.
    enum StoredKind : std::uint8_t { LongText = TPacketValue::Detail + 1 };
    static constexpr std::size_t kCellSize = 8;
    static constexpr std::size_t kValueSize = kCellSize + 1;
    static constexpr std::uint32_t kLongestShortText = 0xFFFF;
    static constexpr int kAddressBits = 48;
    static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << kAddressBits) - 1;
    static_assert(sizeof(void*) == 8, "a text's cell packs a 64-bit address into 48 bits");

    const unsigned char* RowAt(std::size_t row) const { return m_block.data() + row * m_width * kValueSize; }
    unsigned char* RowAt(std::size_t row) { return m_block.data() + row * m_width * kValueSize; }

    static TPacketValue Decode(const unsigned char* row, std::size_t width, std::size_t column) {
        std::uint64_t cell;
        std::memcpy(&cell, row + column * kCellSize, kCellSize);
        const auto kind = row[width * kCellSize + column];
        TPacketValue value;
        switch (kind) {
            case TPacketValue::Text:
                value.m_text = reinterpret_cast<const char*>(cell & kAddressMask);
                value.m_tail = TPacketValue::Tail(TPacketValue::Text, static_cast<std::uint32_t>(cell >> kAddressBits));
                return value;
            case LongText: {
                const auto* at = reinterpret_cast<const char*>(cell);
                std::uint32_t length;
                std::memcpy(&length, at, sizeof length);
                value.m_text = at + sizeof length;
                value.m_tail = TPacketValue::Tail(TPacketValue::Text, length);
                return value;
            }
            case TPacketValue::Number:
                value.m_number = std::bit_cast<double>(cell);
                break;
            case TPacketValue::Detail:
                value.m_detail = reinterpret_cast<const TDetailRows*>(cell);
                break;
            default:
                value.m_integer = static_cast<std::int64_t>(cell);
                break;
        }
        value.m_tail = TPacketValue::Tail(static_cast<TPacketValue::Kind>(kind));
        return value;
    }

    static void Put(unsigned char* row, std::size_t width, std::size_t column, std::uint64_t cell, std::uint8_t kind) {
        std::memcpy(row + column * kCellSize, &cell, kCellSize);
        row[width * kCellSize + column] = kind;
    }

    static void Encode(unsigned char* row, std::size_t width, std::size_t column, const TPacketValue& value) {
        std::uint64_t cell = 0;
        std::uint8_t kind = value.kind();
        switch (value.kind()) {
            case TPacketValue::Text: {
                const auto address = reinterpret_cast<std::uintptr_t>(value.m_text);
                const std::uint32_t length = value.Length();
                if (length <= kLongestShortText) {
                    cell = address | std::uint64_t{length} << kAddressBits;
                } else {
                    cell = address - sizeof(std::uint32_t);
                    kind = LongText;
                }
                break;
            }
            case TPacketValue::Number:
                cell = std::bit_cast<std::uint64_t>(value.m_number);
                break;
            case TPacketValue::Detail:
                cell = reinterpret_cast<std::uintptr_t>(value.m_detail);
                break;
            case TPacketValue::Integer:
            case TPacketValue::Boolean:
                cell = static_cast<std::uint64_t>(value.m_integer);
                break;
            default:
                break;
        }
        Put(row, width, column, cell, kind);
    }

    TPacketValue Stored(const TFieldValue& value);
    // StoreText when the open chunk has no room (or there is none yet), and for every long text.
    TPacketValue StoreTextInNewChunk(std::string_view bytes);
    // A new open chunk of at least bytes bytes.
    void OpenChunk(std::size_t bytes);
    // A new row at the end, its values null.
    void Grow();

    std::vector<unsigned char> m_block;
    std::size_t m_width = 0;
    std::size_t m_count = 0;
    std::vector<std::shared_ptr<char[]>> m_chunks;
    std::vector<TDetailPtr> m_details;  // what the cells of nested values show
    std::vector<std::size_t> m_chunkSizes;
    char* m_open = nullptr;  // the chunk this store appends to; never one a copy shares
    std::size_t m_openUsed = 0;
    std::size_t m_openSize = 0;
};

bool operator==(const TPacketRows& a, const TPacketRows& b);

// The detail records of one master record, in their order, with the row state of each where
// they carry a change log (states empty otherwise; see ReadStoredRowsXml for the bits).
struct TDetailRows : std::enable_shared_from_this<TDetailRows> {
    TPacketRows rows;
    std::vector<int> states;
};
bool operator==(const TDetailRows& a, const TDetailRows& b);

class TDataPacket {
public:
    using Row = TPacketRow;

    std::vector<TPacketField> fields;
    TPacketRows rows;  // current data only, in natural order; each row has fields.size() values
    // PARAMS attributes and <PARAM> children in the order read, written back unchanged, except
    // CHANGE_LOG, which belongs to rows this packet no longer carries.
    std::vector<std::pair<std::string, std::string>> params;
    // What lists and searches derived from this content, kept for every list that shares it.
    TPacketDerived derived;

    int FieldIndex(const std::string& name) const;  // -1 when absent
};

inline TDataPacketPtr MakePacket(TDataPacket packet) { return std::make_shared<const TDataPacket>(std::move(packet)); }
inline TDetailPtr MakeDetail(TDetailRows detail) { return std::make_shared<const TDetailRows>(std::move(detail)); }

#pragma GCC visibility pop

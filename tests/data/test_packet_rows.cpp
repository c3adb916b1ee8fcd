// The rows of a packet: values kept in one block with their texts in the packet's own store.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/data/DataPacket.h"

namespace {

TPacketRows ThreeRows() {
    TPacketRows rows;
    rows = {{std::string("Calabresa"), std::int64_t{1}, 0.5, true},
            {std::string(""), TFieldValue{}, -2.0, false},
            {std::string(5000, 'x'), std::int64_t{-7}, TFieldValue{}, TFieldValue{}}};
    return rows;
}

TEST(PacketRows, keepEveryKindOfValueAsGiven) {
    const TPacketRows rows = ThreeRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.Width(), 4u);
    EXPECT_EQ(rows[0].Owned(), (TPacketRow{std::string("Calabresa"), std::int64_t{1}, 0.5, true}));
    EXPECT_EQ(rows[1][0], TFieldValue(std::string()));  // an empty text stays a text
    EXPECT_TRUE(rows[1].Value(1).IsNull());
    EXPECT_EQ(rows[2][0], TFieldValue(std::string(5000, 'x')));  // larger than a chunk of the store
    EXPECT_EQ(rows.Value(2, 1).IntegerValue(), -7);
}

// A copy sharing the original's store would read freed memory after the reset, which may still
// hold the old values: the sanitizer build (AddressSanitizer) is what fails it.
TEST(PacketRows, aCopyOutlivesTheOriginalAndChangesAlone) {
    auto original = std::make_unique<TPacketRows>(ThreeRows());
    TPacketRows copy = *original;
    original->Assign(0, {std::string("Mussarela"), std::int64_t{2}, 1.0, false});
    original->push_back({std::string("Atum"), TFieldValue{}, TFieldValue{}, TFieldValue{}});
    copy.push_back({std::string("Portuguesa"), TFieldValue{}, TFieldValue{}, TFieldValue{}});
    EXPECT_EQ((*original)[0][0], TFieldValue(std::string("Mussarela")));
    EXPECT_EQ((*original)[3][0], TFieldValue(std::string("Atum")));
    original.reset();
    EXPECT_EQ(copy[0][0], TFieldValue(std::string("Calabresa")));
    EXPECT_EQ(copy[3][0], TFieldValue(std::string("Portuguesa")));
    EXPECT_EQ(copy.size(), 4u);
}

TEST(PacketRows, eraseAndReorderMoveWholeRows) {
    TPacketRows rows = ThreeRows();
    rows.Reorder({2, 0, 1});
    EXPECT_EQ(rows[0][1], TFieldValue(std::int64_t{-7}));
    EXPECT_EQ(rows[1][0], TFieldValue(std::string("Calabresa")));
    rows.Erase(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], TFieldValue(std::string("Calabresa")));
    EXPECT_EQ(rows[1][2], TFieldValue(-2.0));
}

TEST(PacketRows, equalWhenTheirValuesAre) {
    TPacketRows other = ThreeRows();
    EXPECT_TRUE(other == ThreeRows());
    other.Assign(1, {std::string(""), TFieldValue{}, -2.5, false});
    EXPECT_FALSE(other == ThreeRows());
}

TEST(PacketRows, refuseARowOfAnotherWidth) {
    TPacketRows rows = ThreeRows();
    EXPECT_THROW(rows.push_back({std::int64_t{1}}), std::logic_error);
    EXPECT_THROW(rows.Assign(0, {std::int64_t{1}}), std::logic_error);
    EXPECT_EQ(rows.size(), 3u);
}

// The encoding's edges: a text's length has 16 bits in its cell, a longer one is kept apart; the
// other kinds keep all 64 bits of their payload.
struct EdgeCase {
    const char* name;
    TFieldValue value;
};

std::string Marked(std::size_t length) {
    std::string text(length, 'm');
    text.front() = 'A';
    text.back() = 'Z';
    return text;
}

class PacketRowsEdge : public testing::TestWithParam<EdgeCase> {};

void ExpectSame(const TFieldValue& back, const TFieldValue& given) {
    ASSERT_EQ(back.index(), given.index());
    if (const auto* number = std::get_if<double>(&given)) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<double>(back)), std::bit_cast<std::uint64_t>(*number));
        return;
    }
    EXPECT_EQ(back, given);
}

TEST_P(PacketRowsEdge, aValueComesBackBitForBitFromACopy) {
    const TFieldValue& given = GetParam().value;
    auto rows = std::make_unique<TPacketRows>();
    *rows = {{std::int64_t{-1}, given, std::string("after")}};  // neighbours show a value written wide
    const TPacketRows copy = *rows;
    rows.reset();
    ExpectSame(copy[0][1], given);
    EXPECT_EQ(copy[0][0], TFieldValue(std::int64_t{-1}));
    EXPECT_EQ(copy[0][2], TFieldValue(std::string("after")));
}

TEST_P(PacketRowsEdge, aWriterSetsAValueInARowAppended) {
    const TFieldValue& given = GetParam().value;
    TPacketRows rows;
    rows.SetWidth(2);
    TPacketRows::RowWriter row = rows.AppendRow();
    const auto* text = std::get_if<std::string>(&given);
    row.Set(0, text ? rows.StoreText(*text) : TPacketValue(given));
    ASSERT_EQ(rows.size(), 1u);
    ExpectSame(rows[0][0], given);
    EXPECT_TRUE(rows.Value(0, 1).IsNull());
}

INSTANTIATE_TEST_SUITE_P(
    Values, PacketRowsEdge,
    testing::Values(EdgeCase{"emptyText", std::string()}, EdgeCase{"longestShortText", Marked(65535)},
                    EdgeCase{"shortestLongText", Marked(65536)}, EdgeCase{"textPastAChunk", Marked(3'000'000)},
                    EdgeCase{"smallestInteger", std::numeric_limits<std::int64_t>::min()},
                    EdgeCase{"largestInteger", std::numeric_limits<std::int64_t>::max()},
                    EdgeCase{"negativeInteger", std::int64_t{-2}}, EdgeCase{"notANumber", std::nan("")},
                    EdgeCase{"negativeZero", -0.0},
                    EdgeCase{"smallestNumber", std::numeric_limits<double>::denorm_min()}, EdgeCase{"truth", true},
                    EdgeCase{"falsehood", false}, EdgeCase{"null", TFieldValue{}}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// Only values, no texts: the store holds nothing and the block 9 bytes a value.
TEST(PacketRows, memoryUsedIsNineBytesAValueWithoutTexts) {
    TPacketRows rows;
    rows.SetWidth(13);
    rows.reserve(100);
    const TPacketRow row(13, TFieldValue(std::int64_t{7}));
    for (int r = 0; r < 100; ++r) rows.push_back(row);
    EXPECT_EQ(rows.MemoryUsed(), 100u * 13u * 9u);
}

}  // namespace

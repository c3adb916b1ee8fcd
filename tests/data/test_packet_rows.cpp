// The rows of a packet: values kept in one block with their texts in the packet's own store.

#include <gtest/gtest.h>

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

}  // namespace

/*
 * Checks the value type that holds text, a number, a Boolean, a data packet, null or nothing yet:
 * which kind a constructor gives, how one kind reads as another, and which readings throw
 * EConvertError.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variant.h"

namespace {

TEST(Variant, holdsEachKind) {
    EXPECT_TRUE(Variant().IsUnassigned());
    EXPECT_TRUE(Variant::Null().IsNull());
    // A literal is a pointer, which C++ would rather turn into bool than into a string class, so
    // this guards against "x" becoming true.
    EXPECT_EQ(Variant("x").kind(), Variant::Kind::Text);
    EXPECT_EQ(Variant(2).kind(), Variant::Kind::Number);
    EXPECT_EQ(Variant(true).kind(), Variant::Kind::Boolean);
    // An empty packet pointer counts as null, not as a packet.
    EXPECT_TRUE(Variant(TDataPacketPtr{}).IsNull());
}

TEST(Variant, convertsBetweenKindsWhereTheyConvert) {
    const TFormatSettings saved = FormatSettings();
    // Numbers become text with the shared separator, so it is fixed here and put back at the end.
    FormatSettings().DecimalSeparator = '.';
    EXPECT_EQ(Variant(45.5).AsString(), "45.5");
    EXPECT_EQ(Variant(true).AsString(), "True");
    EXPECT_EQ(Variant().AsString(), "");
    EXPECT_EQ(Variant::Null().AsString(), "");
    EXPECT_DOUBLE_EQ(Variant("0.25").AsFloat(), 0.25);
    EXPECT_TRUE(Variant("TRUE").AsBoolean());
    EXPECT_FALSE(Variant("false").AsBoolean());
    EXPECT_TRUE(Variant(1).AsBoolean());
    FormatSettings() = saved;
}

TEST(Variant, refusesConversionsThatDoNotExist) {
    EXPECT_THROW(Variant("abc").AsFloat(), EConvertError);
    EXPECT_THROW(Variant("yes").AsBoolean(), EConvertError);
    // Null reads as empty text but has no number, not even 0.
    EXPECT_THROW(Variant::Null().AsFloat(), EConvertError);
    EXPECT_THROW(Variant("x").AsPacket(), EConvertError);
    EXPECT_THROW(Variant::Null().AsPacket(), EConvertError);
}

}  // namespace

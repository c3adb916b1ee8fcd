/*
 * Checks Format, which fills the specifiers of a text in order from a list of typed arguments.
 * What fits is compared with the exact result; what does not fit must throw an EConvertError that
 * quotes the format.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace {

TEST(Format, substitutesTextIntegersAndPercent) {
    EXPECT_EQ(Format("Limit of %s products", {std::string("3")}), "Limit of 3 products");
    EXPECT_EQ(Format("%d of %d", {std::int64_t{2}, std::int64_t{3}}), "2 of 3");
    // %s takes any of the kinds used here, text, integer or double, whereas %d refuses a double.
    EXPECT_EQ(Format("%s", {2.5}), "2.5");
    EXPECT_EQ(Format("%s", {std::int64_t{12}}), "12");
    EXPECT_EQ(Format("100%%", {}), "100%");
    EXPECT_EQ(Format("[%5s]", {std::string("ab")}), "[   ab]");
    EXPECT_EQ(Format("[%-5s]", {std::string("ab")}), "[ab   ]");
    EXPECT_EQ(Format("[%3d]", {std::int64_t{7}}), "[  7]");
    // A width is a minimum: it pads a short value, on the right with a minus, but never cuts a
    // long one.
    EXPECT_EQ(Format("[%1s]", {std::string("long")}), "[long]");
    // Surplus arguments are ignored, while a missing one is an error.
    EXPECT_EQ(Format("no specifiers", {std::string("unused")}), "no specifiers");
}

TEST(Format, refusesWhatItCannotSafelyFormat) {
    const struct {
        const char* format;
        std::initializer_list<TVarRec> args;
    } cases[] = {
        {"%s", {}},                       // missing argument
        {"%s %s", {std::string("one")}},  // second one missing
        {"%d", {std::string("x")}},       // wrong kind
        {"%d", {2.5}},                    // a double is no integer
        {"%x", {std::int64_t{1}}},        // unknown specifier
        {"%n", {std::int64_t{1}}},
        {"trailing %", {}},
        {"%-", {}},
        {"%5", {std::string("a")}},
        {"%99999999999999999999s", {std::string("a")}},  // absurd width
    };
    // The widest case has twenty nines, more than 64 bits hold, so reading the width must not
    // overflow. ADD_FAILURE lets the remaining cases run.
    for (const auto& c : cases) {
        try {
            Format(c.format, c.args);
            ADD_FAILURE() << "accepted " << c.format;
        } catch (const EConvertError& e) {
            EXPECT_NE(e.Message().find(c.format), std::string::npos) << e.Message();
        }
    }
}

}  // namespace

// The combination's price beside the typed code in a real window: shown after each successful
// recalculation, gone while a refused line keeps the combination unpriced.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "RealWindowTest.h"
#include "XDisplay.h"

namespace {

constexpr unsigned kPriceColour = 0x000080;  // navy
constexpr int kPanelRight = 9 + 642;
constexpr int kPriceTop = 81, kPriceBottom = 81 + 23;

class PriceLabelInRealWindow : public RealWindowTest {
protected:
    // Whether the price is drawn in the code line's right end (nothing is typed meanwhile).
    static bool priceShown(PosRun& pos) {
        for (int x = kPanelRight - 1; x > kPanelRight - 110; x -= 2) {
            for (int y = kPriceTop; y < kPriceBottom; ++y) {
                if (pos.pixel(x, y) == kPriceColour) return true;
            }
        }
        return false;
    }
    static void closeTheNotice(PosRun& pos) {
        pos.waitForDialog();
        pos.key("Return");
        pos.waitForScreen();
    }
};

TEST_F(PriceLabelInRealWindow, showsAfterEachSuccessfulPricingAndNotWhileALineIsRefused) {
    PosRun pos(*display);
    EXPECT_FALSE(priceShown(pos)) << "an empty combination has no price";
    for (const char* code : {"CALG", "QQJG"}) {
        pos.type(code);
        pos.key("Return");
    }
    EXPECT_TRUE(priceShown(pos));
    pos.type("MARG");  // priced 0.00: refused
    pos.key("Return");
    closeTheNotice(pos);
    EXPECT_FALSE(priceShown(pos)) << "the refused line leaves the combination unpriced";
    pos.key("alt+r");  // the refused line is the current one
    EXPECT_TRUE(priceShown(pos));
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "0.500"}, {"QQJG", "0.500"}}));
}

}  // namespace

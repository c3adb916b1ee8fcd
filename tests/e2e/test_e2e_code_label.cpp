// The code line in a real window: the widest typed code (30 characters) stops at the list
// panel's right edge, and the Remove button beside it takes a click on the code's row; a scanned
// code of 43 characters stops before the price; "Código " reads bold.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>
#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "RealWindowTest.h"
#include "XDisplay.h"

namespace {

constexpr unsigned kCodeColour = 0x000080;  // navy
constexpr int kPanelRight = 9 + 642;
constexpr int kCodeTop = 81, kCodeBottom = 81 + 22;
constexpr int kRemoveLeft = 730;

using CodeLabelInRealWindow = RealWindowTest;

TEST_F(CodeLabelInRealWindow, widestCodeStopsAtThePanelAndLeavesRemoveItsClicks) {
    PosRun pos(*display);
    // A line whose price is refused: Remove has a line to take, and the combination's price,
    // drawn in the same colour at the panel's edge, stays empty.
    pos.type("ATUG");
    pos.key("Return");
    pos.waitForDialog();
    pos.key("Return");
    pos.waitForScreen();
    pos.type(std::string(30, 'W'));
    bool drawnNearTheEdge = false;  // the code reaches the panel's edge, so there is a cut to see
    for (int x = kPanelRight - 30; x < kPanelRight && !drawnNearTheEdge; ++x) {
        for (int y = kCodeTop; y < kCodeBottom && !drawnNearTheEdge; ++y)
            drawnNearTheEdge = pos.pixel(x, y) == kCodeColour;
    }
    ASSERT_TRUE(drawnNearTheEdge) << "the typed code does not reach the panel's edge";
    for (int x = kPanelRight; x < kRemoveLeft; x += 3) {
        for (int y = kCodeTop; y < kCodeBottom; y += 2) {
            ASSERT_NE(pos.pixel(x, y), kCodeColour) << "the code is drawn at " << x << ", " << y;
        }
    }
    pos.click(kRemoveLeft + 4, kCodeTop + 12);  // Remove, on the code's row
    pos.key("alt+c");                           // nothing to confirm once the line is removed
    pos.key("Escape");

    EXPECT_EQ(confirmedRows(pos.output()), std::nullopt) << "the click on Remove did not reach it";
}

// A scanned code of 43 characters beside the combination's price: the code stops a blank before
// the price, which reads as it did.
TEST_F(CodeLabelInRealWindow, aScannedCodeStopsBeforeThePrice) {
    PosRun pos(*display);
    pos.type("CALG");
    pos.key("Return");
    const QImage before = display->image(pos.screenWindow());
    int priceLeft = kPanelRight;
    for (int x = kPanelRight - 1; x > kPanelRight - 200; --x) {
        for (int y = kCodeTop; y < kCodeBottom; ++y) {
            if ((before.pixel(x, y) & 0xFFFFFFu) == kCodeColour) priceLeft = std::min(priceLeft, x);
        }
    }
    ASSERT_LT(priceLeft, kPanelRight) << "no price is shown";
    const QRect price(priceLeft - 2, kCodeTop, kPanelRight - priceLeft + 2, kCodeBottom - kCodeTop);
    pos.type("0107891000100101172512311OLOTE2024ABCDEFGHJ");
    const QImage after = display->image(pos.screenWindow());
    EXPECT_EQ(after.copy(price), before.copy(price)) << "the code is drawn over the price";
    bool codeNearThePrice = false;
    for (int x = priceLeft - 24; x < priceLeft - 4 && !codeNearThePrice; ++x) {
        for (int y = kCodeTop; y < kCodeBottom && !codeNearThePrice; ++y)
            codeNearThePrice = (after.pixel(x, y) & 0xFFFFFFu) == kCodeColour;
    }
    EXPECT_TRUE(codeNearThePrice) << "the code does not reach the price, so nothing shows it stops there";
    pos.key("Escape");
    EXPECT_EQ(confirmedRows(pos.output()), std::nullopt);
}

// "Código " in Tahoma 16 pixels bold: with the Tahoma Debian ships, the bold face drew its stems a
// pixel wide, as the regular face does (207 pixels darker than mid-grey in the label's box here,
// hardly more than the regular face draws). Drawn so that it reads bold: 315.
TEST_F(CodeLabelInRealWindow, codigoReadsBold) {
    PosRunOptions brazilian;  // the label's own Portuguese caption, whatever this process's language
    brazilian.unset = {"LC_ALL", "LC_MESSAGES"};
    brazilian.environment.insert("LANG", "pt_BR.UTF-8");
    PosRun pos(*display, PosRun::Mode::Once, brazilian);
    const QImage screen = display->image(pos.screenWindow());
    int dark = 0;
    for (int y = 81; y < 81 + 19; ++y) {
        for (int x = 11; x < 11 + 61; ++x) dark += qGray(screen.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 207 * 5 / 4) << dark << " dark pixels";
    pos.key("Escape");
    EXPECT_EQ(pos.output(), "null\n");
}

}  // namespace

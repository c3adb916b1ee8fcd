// The widest typed code (30 characters) in a real window: its text stops at the list panel's
// right edge, and the Remove button beside it takes a click on the code's row.

#include <gtest/gtest.h>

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

}  // namespace

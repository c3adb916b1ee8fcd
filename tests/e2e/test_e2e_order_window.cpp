// The demo's order window in a real X server: the search a group button opens lies centred over
// the combination screen, and an order is discarded only when the operator agrees.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "RealWindowTest.h"
#include "XDisplay.h"

namespace {

// Inside the order window's first group button (its layout's top left).
constexpr int kFirstGroupX = 90;
constexpr int kFirstGroupY = 50;

using OrderWindowInRealWindow = RealWindowTest;

TEST_F(OrderWindowInRealWindow, theSearchOfTheChosenGroupIsCentredOverTheScreen) {
    PosRun pos(*display, PosRun::Mode::OrderWindow);
    pos.moveOrderWindow(0, 0);  // so that its centre is not the screen's, which lies centred on the display
    pos.clickOrderWindow(kFirstGroupX, kFirstGroupY);
    pos.waitForScreen();
    pos.waitForDialog();
    const PosRun::Geometry screen = pos.screenGeometry();
    const PosRun::Geometry dialog = pos.dialogGeometry();
    EXPECT_LE(std::abs(dialog.centreX() - screen.centreX()), 2) << dialog.x << " " << screen.x;
    EXPECT_LE(std::abs(dialog.centreY() - screen.centreY()), 2) << dialog.y << " " << screen.y;
    pos.key("Escape");
    pos.waitForScreen();
    pos.key("Escape");
    pos.waitForScreenGone();
    pos.requestCloseOfOrderWindow();  // an empty order closes without a question
    EXPECT_EQ(confirmedRows(pos.output()), std::nullopt);
}

TEST_F(OrderWindowInRealWindow, leavingAskedOnceIsKeptWithEnterAndDiscardedOnTheSecondRequest) {
    PosRun pos(*display, PosRun::Mode::OrderWindow);
    pos.clickOrderWindow(kFirstGroupX, kFirstGroupY);
    pos.waitForScreen();
    pos.waitForDialog();
    pos.key("Escape");
    pos.waitForScreen();
    pos.type("CALG");
    pos.key("Return");
    pos.key("alt+c");
    pos.waitForScreenGone();

    pos.requestCloseOfOrderWindow();
    pos.waitForDialog();
    pos.key("Return");  // Enter keeps the order
    pos.requestCloseOfOrderWindow();
    pos.waitForDialog();  // asked again: the window and its order are still there
    pos.key("alt+d");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}}));
}

}  // namespace

// Windows destroyed by another client of the X server (xdotool windowclose), which no program
// can refuse: the combination screen's ends the call with null after the usual clean-up, the
// search's ends the search with nothing chosen, the next call works, and the demo's order window
// comes back with its order. Before, the program went on waiting on a window nobody could see and
// answered nothing until it was killed.

#include <gtest/gtest.h>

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
constexpr unsigned kFrameColour = 0xCC5B2C;  // the screen's orange frame, at its left edge

class DestroyedWindow : public RealWindowTest {
protected:
    static void openScreenAndLeaveTheSearch(PosRun& pos) {
        pos.clickOrderWindow(kFirstGroupX, kFirstGroupY);
        pos.waitForScreen();
        pos.waitForDialog();
        pos.key("Escape");
        pos.waitForScreen();
    }
    // The order is discarded on the way out, which asks only when the order holds a line.
    static void leaveDiscardingTheOrder(PosRun& pos) {
        pos.requestCloseOfOrderWindow();
        pos.waitForDialog();
        pos.key("alt+d");
    }
};

TEST_F(DestroyedWindow, screenEndsTheOnceRunWithNull) {
    PosRun pos(*display);
    pos.type("CALG");
    pos.key("Return");
    pos.destroyScreen();

    EXPECT_EQ(pos.output(), "null\n");
}

TEST_F(DestroyedWindow, screenEndsItsCallAndTheOrderWindowsNextCallConfirms) {
    PosRun pos(*display, PosRun::Mode::OrderWindow);
    openScreenAndLeaveTheSearch(pos);
    pos.type("CALG");
    pos.key("Return");
    pos.destroyScreen();
    pos.waitForScreenGone();

    openScreenAndLeaveTheSearch(pos);
    pos.type("QQJG");
    pos.key("Return");
    pos.key("alt+c");
    pos.waitForScreenGone();
    leaveDiscardingTheOrder(pos);

    const std::string out = pos.output();
    const auto firstEnd = out.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << out;
    EXPECT_EQ(confirmedRows(out.substr(0, firstEnd)), std::nullopt);
    EXPECT_EQ(confirmedRows(out.substr(firstEnd + 1)), (ConfirmedRows{{"QQJG", "1.000"}}));
}

TEST_F(DestroyedWindow, searchEndsWithNothingChosenAndTheScreenGoesOn) {
    PosRun pos(*display);
    pos.key("alt+p");
    pos.waitForDialog();
    pos.destroyDialog();
    pos.waitForScreen();
    pos.type("CALG");
    pos.key("Return");
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}})) << "something was chosen";
}

// The search is kept for the next opening; once its window is gone, the next opening has a new one
// that works as the first did.
TEST_F(DestroyedWindow, searchOpensAgainAfterItsWindowWasDestroyedAndChooses) {
    PosRun pos(*display);
    pos.key("alt+p");
    pos.waitForDialog();
    pos.destroyDialog();
    pos.waitForScreen();
    pos.key("alt+p");
    pos.waitForDialog();
    pos.type("CALG");  // found by its code, typed whole
    pos.key("Return");
    pos.waitForScreen();
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}}));
}

TEST_F(DestroyedWindow, noticeIsClosedAndTheScreenGoesOn) {
    PosRun pos(*display);
    pos.type("ZZZZ");  // no product has this code
    pos.key("Return");
    pos.waitForDialog();
    pos.destroyDialog();
    pos.waitForScreen();
    pos.type("CALG");
    pos.key("Return");
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}}));
}

TEST_F(DestroyedWindow, orderWindowComesBackWithItsOrder) {
    PosRun pos(*display, PosRun::Mode::OrderWindow);
    openScreenAndLeaveTheSearch(pos);
    pos.type("CALG");
    pos.key("Return");
    pos.key("alt+c");
    pos.waitForScreenGone();
    pos.destroyOrderWindow();
    pos.waitForOrderWindowAgain();
    leaveDiscardingTheOrder(pos);  // asked: the order is still there

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}}));
}

TEST_F(DestroyedWindow, orderWindowDestroyedUnderTheScreenComesBackBelowIt) {
    PosRun pos(*display, PosRun::Mode::OrderWindow);
    openScreenAndLeaveTheSearch(pos);
    pos.destroyOrderWindow();
    pos.waitForOrderWindowAgain();
    pos.waitForScreen();
    EXPECT_EQ(pos.pixel(1, 300), kFrameColour) << "the order window lies over the screen";
    pos.type("CALG");
    pos.key("Return");
    pos.key("alt+c");
    pos.waitForScreenGone();
    leaveDiscardingTheOrder(pos);

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}}));
}

}  // namespace

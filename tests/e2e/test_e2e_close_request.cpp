// The combination screen closed by the window system (a desktop's title-bar close or Alt+F4,
// which reach the program as WM_DELETE_WINDOW): the call ends with null, and the order window
// goes on to make fresh calls.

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

class CloseRequest : public RealWindowTest {
protected:
    // A group button of the order window opens the screen with that group's search over it;
    // the search is left without a choice.
    static void openScreenAndLeaveTheSearch(PosRun& pos) {
        pos.clickOrderWindow(kFirstGroupX, kFirstGroupY);
        pos.waitForScreen();
        pos.waitForDialog();
        pos.key("Escape");
        pos.waitForScreen();
    }
};

TEST_F(CloseRequest, endsTheOnceRunWithNull) {
    PosRun pos(*display);
    pos.type("CALG");
    pos.key("Return");
    pos.requestCloseOfScreen();

    EXPECT_EQ(confirmedRows(pos.output()), std::nullopt);
}

TEST_F(CloseRequest, letsTheOrderWindowStartAFreshCallThatConfirms) {
    PosRun pos(*display, PosRun::Mode::OrderWindow);
    openScreenAndLeaveTheSearch(pos);
    pos.requestCloseOfScreen();
    pos.waitForScreenGone();

    openScreenAndLeaveTheSearch(pos);
    pos.type("CALG");
    pos.key("Return");
    pos.key("alt+c");
    pos.waitForScreenGone();
    pos.requestCloseOfOrderWindow();
    pos.waitForDialog();  // the order holds the confirmed combination: discard it
    pos.key("alt+d");

    // One result per call, in the order of the calls.
    const std::string out = pos.output();
    const auto firstEnd = out.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << out;
    EXPECT_EQ(confirmedRows(out.substr(0, firstEnd)), std::nullopt);
    EXPECT_EQ(confirmedRows(out.substr(firstEnd + 1)), (ConfirmedRows{{"CALG", "1.000"}}));
}

}  // namespace

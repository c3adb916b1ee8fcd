// The window system's close request (WM_DELETE_WINDOW: Alt+F4 or a close button of a window
// manager) on the combination screen is refused: the screen stays as it is and the call goes on,
// to be left with the screen's own keys. Sent directly to the window, and made by a real window
// manager from Alt+F4.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "RealWindowTest.h"
#include "WindowManager.h"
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

TEST_F(CloseRequest, isRefusedAndTheOnceRunGoesOnToConfirm) {
    PosRun pos(*display);
    pos.type("CALG");
    pos.key("Return");
    pos.requestCloseOfScreen();
    pos.waitForScreen();  // still there, with the keyboard
    EXPECT_TRUE(pos.screenShown());
    pos.type("QQJG");
    pos.key("Return");
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "0.500"}, {"QQJG", "0.500"}}));
}

TEST_F(CloseRequest, altF4UnderAWindowManagerLeavesTheScreenAsItIs) {
    const WindowManager manager(*display);
    PosRun pos(*display);
    pos.type("CALG");
    pos.key("Return");
    pos.key("alt+F4");  // taken by the manager, which asks the screen to close
    pos.waitForScreen();
    EXPECT_TRUE(pos.screenShown());
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}}));
}

TEST_F(CloseRequest, leavesTheOrderWindowsCallRunningUntilTheScreensOwnKeysEndIt) {
    PosRun pos(*display, PosRun::Mode::OrderWindow);
    openScreenAndLeaveTheSearch(pos);
    pos.requestCloseOfScreen();
    pos.waitForScreen();
    pos.key("Escape");  // the screen's own way out
    pos.waitForScreenGone();

    openScreenAndLeaveTheSearch(pos);
    pos.type("CALG");
    pos.key("Return");
    pos.requestCloseOfScreen();
    pos.waitForScreen();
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

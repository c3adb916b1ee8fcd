// An unpriced combination in a real window: Marguerita Grande (MARG), whose price the demo's host
// refuses, added by Enter beside two flavours. Confirm shows the refusal again and keeps the
// screen open; once the line is removed, the combination confirms with the prices of its lines.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "XDisplay.h"

namespace {

class UnpricedInRealWindow : public testing::Test {
protected:
    void SetUp() override {
        display = XDisplay::fromEnvironment();
        if (!display) GTEST_SKIP() << "TAV_E2E_DISPLAY is unset: no X server for the end-to-end runs";
        display->setCapsLock(false);
    }
    void TearDown() override {
        if (display) display->setCapsLock(false);
    }
    // The host's notice over the screen is read and closed with Enter; the screen has the
    // keyboard again.
    static void closeTheNotice(PosRun& pos) {
        pos.waitForDialog();
        pos.key("Return");
        pos.waitForScreen();
    }
    std::optional<XDisplay> display;
};

TEST_F(UnpricedInRealWindow, confirmWaitsUntilEveryLineIsPriced) {
    PosRun pos(*display);
    for (const char* code : {"CALG", "QQJG", "MARG"}) {
        pos.type(code);
        pos.key("Return");
    }
    closeTheNotice(pos);  // the refused price of MARG
    pos.key("alt+c");
    closeTheNotice(pos);  // refused again: nothing is handed back and the screen stays open
    pos.key("alt+r");     // the refused line is the current one
    pos.key("alt+c");

    EXPECT_EQ(confirmedCodes(pos.output()), (std::map<std::string, int>{{"CALG", 1}, {"QQJG", 1}}));
}

}  // namespace

// An unpriced combination in a real window: Marguerita Grande (MARG), whose price the demo's host
// refuses, added by Enter beside two flavours. Confirm shows the refusal again and keeps the
// screen open; once the line is removed, the combination confirms with the prices of its lines.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "RealWindowTest.h"
#include "XDisplay.h"

namespace {

class UnpricedInRealWindow : public RealWindowTest {
protected:
    // The host's notice over the screen is read and closed with Enter; the screen has the
    // keyboard again.
    static void closeTheNotice(PosRun& pos) {
        pos.waitForDialog();
        pos.key("Return");
        pos.waitForScreen();
    }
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

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "0.500"}, {"QQJG", "0.500"}}));
}

}  // namespace

// An unpriced combination in a real window: Marguerita Grande (MARG), whose price the demo's host
// refuses, added by Enter beside two flavours. Confirm shows the refusal again and keeps the
// screen open; once the line is removed, the combination confirms with the prices of its lines.
// A blocked flavour (Atum Grande, 105) locks the other groups as any line does, so that no
// product of another group can join the bill.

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

// Inside the screen's controls, relative to its window's origin.
constexpr int kEsfihasX = 164 + 75 / 2, kEsfihasY = 30 + 40 / 2;       // tcb3
constexpr int kFirstLineX = 662 + 49 / 2, kFirstLineY = 101 + 46 / 2;  // sbtPrimeiro

TEST_F(UnpricedInRealWindow, aBlockedFlavourLocksTheOtherGroupsSoTheBillHoldsOneGroup) {
    PosRun pos(*display);
    pos.type("105");
    pos.key("Return");
    closeTheNotice(pos);  // blocked: the line stays, unpriced
    pos.type("101");
    pos.key("Return");
    closeTheNotice(pos);                  // the blocked line is asked again
    pos.click(kEsfihasX, kEsfihasY);      // Esfihas: disabled, since the list holds lines
    pos.key("Return");                    // had its search opened, this would pick an esfiha
    pos.click(kFirstLineX, kFirstLineY);  // the blocked line, first in insertion order
    pos.key("alt+r");
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}}));
}

}  // namespace

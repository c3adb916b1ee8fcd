// The search a group button opens, in a real window, as a cashier uses it: OK at once adds the
// first product the till can sell (not the blocked Atum Grande that heads Pizza Grande in name
// order), and a bar code or another code typed into the search, as a scanner types it, finds
// its product.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "RealWindowTest.h"
#include "XDisplay.h"

namespace {

// Inside the first group button, Pizza Grande (tcb1 at 6, 30, 75 × 40).
constexpr int kFirstGroupX = 6 + 37;
constexpr int kFirstGroupY = 30 + 20;

class SearchInRealWindow : public RealWindowTest {
protected:
    static void openTheSearch(PosRun& pos, bool byGroupButton) {
        if (byGroupButton)
            pos.click(kFirstGroupX, kFirstGroupY);
        else
            pos.key("alt+p");
        pos.waitForDialog();
    }
    static void chooseWithEnter(PosRun& pos) {
        pos.key("Return");
        pos.waitForScreen();
    }
};

TEST_F(SearchInRealWindow, enterAtOnceAddsTheFirstProductThePriceFunctionAccepts) {
    PosRun pos(*display);
    openTheSearch(pos, true);
    chooseWithEnter(pos);
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}}));
}

TEST_F(SearchInRealWindow, aBarCodeOrAnotherCodeTypedIntoTheSearchFindsItsProduct) {
    PosRun pos(*display);
    openTheSearch(pos, true);
    pos.type("7891000100103");  // Portuguesa Grande's bar code, scanned right after the group tap
    chooseWithEnter(pos);
    openTheSearch(pos, false);
    pos.type("1002");  // Quatro Queijos Grande's product code
    chooseWithEnter(pos);
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"PORG", "0.500"}, {"QQJG", "0.500"}}));
}

}  // namespace

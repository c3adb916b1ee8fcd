// The demo point of sale in a real X server: combinations built with the physical keyboard only
// and with the on-screen keys only, the keyboard's Caps Lock, and leaving without a result.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "RealWindowTest.h"
#include "XDisplay.h"

namespace {

// Centres of the screen's controls, relative to the window's origin.
struct Point {
    int x, y;
};
constexpr int kKeyWidth = 57;
constexpr int kKeyHeight = 46;
constexpr Point keyCentre(int left, int top) { return {left + kKeyWidth / 2, top + kKeyHeight / 2}; }

Point letterKey(char letter) {
    static const std::map<char, Point> keys = [] {
        std::map<char, Point> map;
        const struct {
            const char* letters;
            int top;
        } rows[] = {{"qwertyuiop", 375}, {"asdfghjkl", 425}, {"zxcvbnm", 475}};
        for (const auto& row : rows) {
            for (int i = 0; row.letters[i] != 0; ++i) map[row.letters[i]] = keyCentre(8 + 60 * i, row.top);
        }
        return map;
    }();
    return keys.at(letter);
}
constexpr Point kCapsLockKey{428 + 117 / 2, 524 + kKeyHeight / 2};
constexpr Point kEnterKey{608 + 119 / 2, 475 + 95 / 2};
constexpr Point kConfirmButton{729 + 70 / 2, 508 + 62 / 2};

class CombinationInRealWindow : public RealWindowTest {
protected:
    void TearDown() override {
        if (!display) return;
        run.reset();
        RealWindowTest::TearDown();
        EXPECT_FALSE(display->capsLock()) << "Caps Lock was left on";
    }
    PosRun& start() {
        run = std::make_unique<PosRun>(*display);
        return *run;
    }
    void clickOnScreen(const std::string& letters) {
        for (char letter : letters) {
            const Point key = letterKey(letter);
            run->click(key.x, key.y);
        }
    }

    std::unique_ptr<PosRun> run;
};

// Shift-typed capitals: each physical Shift key-down arms the screen's one-shot Shift, so the
// letter that follows is a capital. A duplicate line is removed with Alt+R on the way.
TEST_F(CombinationInRealWindow, threeFlavoursTypedOnTheKeyboardAreConfirmedWithAltC) {
    PosRun& pos = start();
    for (const char* code : {"CALG", "CALG"}) {
        pos.type(code);
        pos.key("Return");
    }
    pos.key("alt+r");
    for (const char* code : {"QQJG", "PORG"}) {
        pos.type(code);
        pos.key("Return");
    }
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"QQJG", "0.333"}, {"PORG", "0.333"}, {"CALG", "0.334"}}));
}

TEST_F(CombinationInRealWindow, threeFlavoursClickedOnTheScreenAreConfirmedWithTheButton) {
    PosRun& pos = start();
    pos.click(kCapsLockKey.x, kCapsLockKey.y);  // the screen's own Caps Lock: capitals from now on
    for (const char* code : {"calg", "qqjg", "porg"}) {
        clickOnScreen(code);
        pos.click(kEnterKey.x, kEnterKey.y);
    }
    pos.click(kConfirmButton.x, kConfirmButton.y);

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"QQJG", "0.333"}, {"PORG", "0.333"}, {"CALG", "0.334"}}));
    EXPECT_FALSE(display->capsLock()) << "the on-screen Caps Lock must not touch the keyboard's";
}

// The screen starts in the case of the keyboard's Caps Lock: small letters typed under it are
// capitals in the typed code.
TEST_F(CombinationInRealWindow, capsLockOnAtStartTypesCapitals) {
    display->setCapsLock(true);
    PosRun& pos = start();
    pos.type("qqjg");
    pos.key("Return");
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"QQJG", "1.000"}}));
}

TEST_F(CombinationInRealWindow, capsLockPressedDuringTheRunTypesCapitals) {
    PosRun& pos = start();
    pos.key("Caps_Lock");
    pos.type("porg");
    pos.key("Return");
    pos.key("Caps_Lock");
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"PORG", "1.000"}}));
}

TEST_F(CombinationInRealWindow, escapeLeavesWithoutResult) {
    PosRun& pos = start();
    pos.type("CALG");
    pos.key("Return");
    pos.key("Escape");

    EXPECT_EQ(confirmedRows(pos.output()), std::nullopt);
}

}  // namespace

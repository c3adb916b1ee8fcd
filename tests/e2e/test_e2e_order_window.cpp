// The demo's order window in a real X server: the search a group button opens lies centred over
// the combination screen, an order is discarded only when the operator agrees, and on a till's
// full HD display scaled up the whole window stays on the display.

#include <gtest/gtest.h>

#include <QThread>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "ConfirmedPacket.h"
#include "OwnXServer.h"
#include "PosRun.h"
#include "RealWindowTest.h"
#include "WindowText.h"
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

// At QT_SCALE_FACTOR 1.5 and 2 on 1920 x 1080 (1280 x 720 and 960 x 540 logical pixels) the order
// window lies within the display, Total, Remover, Nova venda and Sair can be read on it, and Sair,
// touched where the operator reads it, closes it.
class OrderWindowOnAFullHdDisplay : public testing::TestWithParam<const char*> {};

const WindowWord* FindWord(const std::vector<WindowWord>& words, const std::string& text) {
    for (const WindowWord& word : words)
        if (word.text == text) return &word;
    return nullptr;
}

std::string Joined(const std::vector<WindowWord>& words) {
    std::string text;
    for (const WindowWord& word : words) text += word.text + " ";
    return text;
}

TEST_P(OrderWindowOnAFullHdDisplay, staysOnTheDisplayAndItsExitIsWithinReach) {
    if (const std::optional<std::string> why = WindowTextUnavailable("por")) GTEST_SKIP() << *why;
    std::unique_ptr<OwnXServer> server;
    try {
        server = std::make_unique<OwnXServer>(1920, 1080);
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << "no X server of the test's own: " << error.what();
    }
    const XDisplay& display = server->display();
    PosRunOptions options;
    options.unset = {"LC_ALL", "LC_MESSAGES", "LANG"};
    options.environment.insert("QT_SCALE_FACTOR", GetParam());
    PosRun pos(display, PosRun::Mode::OrderWindow, options);
    const PosRun::Geometry window = pos.orderWindowGeometry();
    EXPECT_GE(window.x, 0);
    EXPECT_GE(window.y, 0);
    EXPECT_LE(window.x + window.width, 1920);
    EXPECT_LE(window.y + window.height, 1080);

    QThread::msleep(500);  // shown is not yet painted
    const std::vector<WindowWord> dark = WindowWords(display, pos.orderWindow(), {}, "por");
    EXPECT_NE(FindWord(dark, "Total:"), nullptr) << Joined(dark);
    const std::vector<WindowWord> light = WindowWords(display, pos.orderWindow(), {0, 0, 0, 0, true, true}, "por");
    for (const char* caption : {"Remover", "Nova", "venda", "Sair"})
        EXPECT_NE(FindWord(light, caption), nullptr) << caption << " in: " << Joined(light);
    const WindowWord* leave = FindWord(light, "Sair");
    ASSERT_NE(leave, nullptr);
    EXPECT_LE(leave->x + leave->width, window.width);
    EXPECT_LE(leave->y + leave->height, window.height);
    pos.clickOrderWindow(leave->centreX(), leave->centreY());
    EXPECT_EQ(pos.output(), "") << "an empty order closes at once, no call was made";
}

INSTANTIATE_TEST_SUITE_P(ScaleFactors, OrderWindowOnAFullHdDisplay, testing::Values("1.5", "2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == '2' ? "Twice" : "OneAndAHalf");
                         });

}  // namespace

// The highlighted line in a real window: the on-screen keys never take the keyboard focus, so
// the grid keeps showing its current line, the one Alt+R removes, while the operator clicks them.

#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "RealWindowTest.h"
#include "XDisplay.h"

namespace {

constexpr unsigned kHighlight = 0x000080;  // navy
// A point of a grid row clear of its text: the right end of the first column (the panel at 9, 108;
// the grid one pixel down in it; 19 pixels of column titles; rows of 20).
constexpr int kRowX = 9 + 140;
constexpr int rowY(int row) { return 108 + 1 + 19 + 20 * row + 10; }

constexpr int kFirstLineX = 662 + 24, kFirstLineY = 101 + 23;
constexpr int kNextLineX = 662 + 24, kNextLineY = 207 + 23;
constexpr int kLastLineX = 662 + 24, kLastLineY = 259 + 23;
constexpr int kRowsShown = 8;  // whole rows in the 194 pixels the panel shows of the grid
constexpr int kDigitOneX = 8 + 28, kDigitOneY = 326 + 23;

class HighlightInRealWindow : public RealWindowTest {
protected:
    // Whether the row comes to show the highlight as expected once the screen has repainted
    // (looked at for two seconds).
    static bool becomes(const PosRun& pos, int row, bool highlighted) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            if ((pos.pixel(kRowX, rowY(row)) == kHighlight) == highlighted) return true;
            QThread::msleep(50);
        }
        return false;
    }
    // Whether one of the rows the panel shows comes to show the highlight (looked at for two
    // seconds): the current line is then one the operator sees.
    static bool highlightShown(const PosRun& pos, int rowsShown) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            for (int row = 0; row < rowsShown; ++row) {
                if (pos.pixel(kRowX, rowY(row)) == kHighlight) return true;
            }
            QThread::msleep(50);
        }
        return false;
    }
};

TEST_F(HighlightInRealWindow, staysOnTheCurrentLineWhileTheOperatorClicksKeys) {
    PosRun pos(*display);
    for (const char* code : {"CALG", "QQJG"}) {
        pos.type(code);
        pos.key("Return");
    }
    pos.click(kFirstLineX, kFirstLineY);
    EXPECT_TRUE(becomes(pos, 0, true)) << "the first line is not highlighted after the first-line button";
    pos.click(kDigitOneX, kDigitOneY);
    EXPECT_TRUE(becomes(pos, 0, true)) << "the highlight went with a click on a character key";
    pos.click(kNextLineX, kNextLineY);
    EXPECT_TRUE(becomes(pos, 1, true)) << "the second line is not highlighted after the next-line button";
    EXPECT_TRUE(becomes(pos, 0, false)) << "the first line kept the highlight";
    pos.key("alt+r");  // removes the highlighted second line
    EXPECT_TRUE(becomes(pos, 0, true)) << "the line left after Alt+R is not highlighted";
    pos.key("alt+c");

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "1.000"}}));
}

// Fifteen lines (the same flavour added again and again): after the last-line button and after
// each removal the highlighted current line lies in the rows the panel shows, never below them.
TEST_F(HighlightInRealWindow, currentLineOfALongListIsOneThePanelShows) {
    PosRun pos(*display);
    for (int line = 0; line < 15; ++line) {
        pos.type("CALG");
        pos.key("Return");
    }
    pos.click(kLastLineX, kLastLineY);
    EXPECT_TRUE(becomes(pos, kRowsShown - 1, true)) << "the last of 15 lines is not shown highlighted";
    for (int lines = 14; lines >= kRowsShown - 1; --lines) {
        pos.key("alt+r");
        EXPECT_TRUE(highlightShown(pos, std::min(lines, kRowsShown)))
            << "with " << lines << " lines the current one is out of sight";
    }
    pos.key("Escape");
    EXPECT_EQ(confirmedRows(pos.output()), std::nullopt);
}

}  // namespace

// The screen as first shown by a call, rendered offscreen: a handful of pixels prove the layout.
// With TAV_SCREENSHOT_OUT set to a file name, the picture is also written there (docs/screen.png
// is made so).

#include "tests/client/test_entry_fixture.h"

#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

namespace {

QRgb rgb(TColor color) { return 0xFF000000u | ColorToRGB(color); }

std::string hex(QRgb pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", pixel & 0xFFFFFFu);
    return text;
}

class ScreenshotTest : public EntryTest {
protected:
    // The screen as the operator first sees it, and the fonts its controls resolved to.
    QImage firstShown() {
        QImage picture;
        whenShown([&](TfrmProdCombinado& screen) {
            screen.widget()->repaint();
            picture = screen.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            arial = QFontInfo(screen.sbtEnter->widget()->font()).family().toStdString();
            tahoma = QFontInfo(screen.Label1->widget()->font()).family().toStdString();
            sansSerif = QFontInfo(screen.widget()->font()).family().toStdString();
            screen.spbSair->Click();
        });
        EXPECT_TRUE(call().IsNull());
        return picture;
    }
    std::string arial, tahoma, sansSerif;
};

TEST_F(ScreenshotTest, showsTheFrameTheKeysAndTheButtonsInTheirColours) {
    const QImage screen = firstShown();
    ASSERT_EQ(screen.width(), 809);
    ASSERT_EQ(screen.height(), 591);
    if (const char* out = std::getenv("TAV_SCREENSHOT_OUT")) EXPECT_TRUE(screen.save(QString::fromLocal8Bit(out)));

    const QRgb orange = rgb(2907084), grey = rgb(clGray), green = rgb(6610210), white = rgb(clWhite);
    const struct {
        const char* what;
        int x, y;
        QRgb expected;
    } pixels[] = {
        {"frame, left edge", 0, 300, orange},
        {"frame, right edge", 808, 300, orange},
        {"frame, top edge", 400, 0, orange},
        {"frame, bottom edge", 400, 590, orange},
        {"white panel inside the frame", 4, 300, white},
        {"grey key sbt5", 248 + 6, 326 + 23, grey},
        {"grey key sbtz", 8 + 6, 475 + 23, grey},
        {"green Confirm", 729 + 5, 508 + 31, green},
        {"orange search button", 730 + 4, 13 + 29, orange},
        {"orange search glyph background", 730 + 15, 13 + 8, orange},
        {"hidden group button tcb3", 164 + 37, 30 + 20, white},
        {"hidden group button tcb9", 638 + 37, 30 + 20, white},
        {"column titles on orange", 9 + 3, 108 + 1 + 4, orange},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(hex(screen.pixel(p.x, p.y)), hex(p.expected)) << p.what << " at " << p.x << ", " << p.y;
    }
    // The two configured groups are shown; their fill is no longer the white of the panel.
    EXPECT_NE(hex(screen.pixel(6 + 37, 30 + 5)), hex(white)) << "tcb1";
    EXPECT_NE(hex(screen.pixel(85 + 37, 30 + 5)), hex(white)) << "tcb2";
}

TEST_F(ScreenshotTest, theScreensFamiliesResolveToTheirEquivalents) {
    firstShown();
    EXPECT_EQ(arial, "Liberation Sans");
    EXPECT_NE(tahoma, "DejaVu Sans") << "Tahoma fell back to the default family";
    EXPECT_NE(sansSerif, "DejaVu Sans") << "MS Sans Serif fell back to the default family";
}

}  // namespace

// The screen as first shown by a call, rendered offscreen: a handful of pixels prove the layout.
// With TAV_SCREENSHOT_OUT set to a file name, the picture is also written there (docs/screen.png
// is made so).

#include "tests/client/EntryFixture.h"

#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <vector>

namespace {

QRgb rgb(TColor color) { return 0xFF000000u | ColorToRGB(color); }

std::string hex(QRgb pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", pixel & 0xFFFFFFu);
    return text;
}

class Screenshot : public EntryFixture {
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

struct Pixel {
    const char* what;
    int x, y;
    QRgb expected;
};

void expectPixels(const QImage& screen, const std::vector<Pixel>& pixels) {
    for (const Pixel& p : pixels)
        EXPECT_EQ(hex(screen.pixel(p.x, p.y)), hex(p.expected)) << p.what << " at " << p.x << ", " << p.y;
}

const QRgb kOrange = rgb(2907084), kGrey = rgb(clGray), kGreen = rgb(6610210), kWhite = rgb(clWhite),
           kLightGrey = rgb(13421772);

// As laid out, before the start: every group button hidden, Confirm enabled.
TEST_F(Screenshot, theLayoutShowsTheFrameTheKeysAndTheButtonsInTheirColours) {
    TfrmProdCombinado created(nullptr);
    const QImage screen = created.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.width(), 809);
    ASSERT_EQ(screen.height(), 591);
    std::vector<Pixel> pixels{
        {"frame, left edge", 0, 300, kOrange},
        {"frame, right edge", 808, 300, kOrange},
        {"frame, top edge", 400, 0, kOrange},
        {"frame, bottom edge", 400, 590, kOrange},
        {"white panel inside the frame", 4, 300, kWhite},
        {"grey key sbt5", 248 + 6, 326 + 23, kGrey},
        {"grey key sbtz", 8 + 6, 475 + 23, kGrey},
        {"green Confirm", 729 + 5, 508 + 31, kGreen},
        {"orange search button", 730 + 4, 13 + 29, kOrange},
        {"orange search glyph background", 730 + 15, 13 + 8, kOrange},
        {"light grey disabled remove button", 730 + 4, 89 + 29, kLightGrey},
        {"column titles on orange", 9 + 3, 108 + 1 + 4, kOrange},
    };
    for (int n = 0; n < 9; ++n) pixels.push_back({"hidden group button", 6 + 79 * n + 37, 30 + 5, kWhite});
    expectPixels(screen, pixels);
}

// As a call first shows it (this is docs/screen.png): the configured groups shown, the others
// still hidden, Confirm disabled while the combination is empty.
TEST_F(Screenshot, aCallFirstShowsTheConfiguredGroups) {
    const QImage screen = firstShown();
    ASSERT_EQ(screen.width(), 809);
    if (const char* out = std::getenv("TAV_SCREENSHOT_OUT")) {
        EXPECT_TRUE(screen.save(QString::fromLocal8Bit(out)));
    }
    std::vector<Pixel> pixels{
        {"frame", 0, 300, kOrange},
        {"grey key sbt5", 248 + 6, 326 + 23, kGrey},
        {"Confirm disabled", 729 + 5, 508 + 31, kLightGrey},
    };
    for (int n = 2; n < 9; ++n) pixels.push_back({"unconfigured group button", 6 + 79 * n + 37, 30 + 5, kWhite});
    expectPixels(screen, pixels);
    EXPECT_EQ(hex(screen.pixel(6 + 37, 30 + 5)), hex(kOrange)) << "tcb1 shown in its group's colour";
    EXPECT_EQ(hex(screen.pixel(85 + 37, 30 + 5)), hex(kOrange)) << "tcb2 shown in its group's colour";
}

TEST_F(Screenshot, theScreensFamiliesResolveToTheirEquivalents) {
    firstShown();
    EXPECT_EQ(arial, "Liberation Sans");
    EXPECT_NE(tahoma, "DejaVu Sans") << "Tahoma fell back to the default family";
    EXPECT_NE(sansSerif, "DejaVu Sans") << "MS Sans Serif fell back to the default family";
}

}  // namespace

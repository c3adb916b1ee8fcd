// The button images embedded in the module: 34 × 34, no transparency, drawn on a square of the
// colour of their button, and a light grey version of each for the disabled state.

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "client/Layout_p.h"
#include "host/TBlendedBitBtn.h"
#include "host/TBlendedBitBtn_p.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Forms.h"

namespace {

struct ImageCase {
    const char* glyph;
    QRgb background;          // the button's colour (a darker green for Confirm)
    QRgb disabledBackground;  // #CCCCCC, or white for the navigation arrows
    QRgb disabledLine;        // white, or #CCCCCC for the navigation arrows
};

constexpr QRgb kOrange = 0xFFCC5B2C, kWhite = 0xFFFFFFFF, kGrey = 0xFF808080, kLight = 0xFFCCCCCC,
               kDarkGreen = 0xFF27AE60;

TEST(LayoutImages, areThirtyFourSquareOnTheirButtonsColourWithALightGreyDisabledVersion) {
    const ImageCase cases[] = {
        {"magnifier", kOrange, kLight, kWhite}, {"remove", kOrange, kLight, kWhite},
        {"nav_first", kWhite, kWhite, kLight},  {"nav_up", kWhite, kWhite, kLight},
        {"nav_down", kWhite, kWhite, kLight},   {"nav_last", kWhite, kWhite, kLight},
        {"exit", kGrey, kLight, kWhite},        {"backspace", kGrey, kLight, kWhite},
        {"clear", kGrey, kLight, kWhite},       {"arrow_left", kGrey, kLight, kWhite},
        {"arrow_right", kGrey, kLight, kWhite}, {"confirm", kDarkGreen, kLight, kWhite},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.glyph);
        const QImage normal(QString::fromStdString(layout::GlyphPath(c.glyph, false)));
        const QImage disabled(QString::fromStdString(layout::GlyphPath(c.glyph, true)));
        ASSERT_FALSE(normal.isNull());
        ASSERT_FALSE(disabled.isNull());
        EXPECT_EQ(normal.size(), QSize(34, 34));
        EXPECT_EQ(disabled.size(), QSize(34, 34));
        EXPECT_FALSE(normal.hasAlphaChannel());
        EXPECT_FALSE(disabled.hasAlphaChannel());
        EXPECT_EQ(normal.pixel(0, 0), c.background);
        EXPECT_EQ(disabled.pixel(0, 0), c.disabledBackground);
        // The disabled drawing uses only its background, its line colour and their blends.
        bool lineSeen = false;
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 34; ++x) lineSeen |= disabled.pixel(x, y) == c.disabledLine;
        EXPECT_TRUE(lineSeen);
    }
}

TEST(LayoutImages, everyImageTheLayoutNamesIsEmbedded) {
    for (const layout::ControlRow& row : layout::Rows()) {
        if (!*row.glyph) continue;
        EXPECT_FALSE(QImage(QString::fromStdString(layout::GlyphPath(row.glyph, false))).isNull()) << row.name;
        EXPECT_FALSE(QImage(QString::fromStdString(layout::GlyphPath(row.glyph, true))).isNull()) << row.name;
    }
}

// A process's first screen reads its images on a thread of their own, by the PNG reader alone:
// each button still shows exactly the image that Qt's reading of the resource gives, in the form
// the buttons paint.
TEST(LayoutImages, readAheadTheyAreTheImagesQtReads) {
    const std::vector<std::string> paths = layout::GlyphPaths();
    ASSERT_EQ(paths.size() % 2, 0u);
    ASSERT_FALSE(paths.empty());
    TForm form(nullptr);
    {
        const TGlyphsReadAhead ahead(paths);
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            auto* button = new TBlendedBitBtn(&form);
            button->LoadGlyph(path);
            const QImage expected = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(button->glyphs()->normal, expected);
        }
    }
    // One that cannot be read is left to its load, which names it.
    const std::string missing = ":/tav52817/images/no_such_glyph.png";
    const TGlyphsReadAhead ahead({missing});
    auto* button = new TBlendedBitBtn(&form);
    try {
        button->LoadGlyph(missing);
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find(missing), std::string::npos);
    }
    EXPECT_FALSE(button->HasGlyph());
}

}  // namespace

/*
 * Drives a TBlendedBitBtn through its Qt widget with synthesized mouse and touch events, then
 * checks the clicks counted, the button's state and the pixels it paints. The fixture builds a new
 * form and button for each test, and one handler on the button counts into a shared counter, so
 * expected counts add up within a test and start at zero in the next. Appearance is checked by
 * grabbing a widget to an image and reading single pixels. Colours go in as TColor, with red in
 * the low byte, and are compared as QColor, with red in the high byte.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>

#include "host/TBlendedBitBtn.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Color.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Panel.h"

namespace {

// The bytes run blue, green, red from the high end: 2907084 is 0x2C5BCC, which QColor writes as
// 0xCC5B2C.
constexpr TColor kOrange = 2907084;      // #CC5B2C
constexpr TColor kLightGrey = 13421772;  // #CCCCCC

class Button : public testing::Test {
protected:
    Button() : form(nullptr) {
        form.SetClientSize(200, 120);
        form.SetColor(clWhite);
        button = new TBlendedBitBtn(&form);
        button->SetParent(&form);
        // The button covers x 10 to 73 and y 10 to 67 of the form. In its own coordinates it is 64
        // by 58, so the point (150, 100) used by the tests lies outside it but still over the
        // form.
        button->SetBounds(10, 10, 64, 58);
        button->SetCaption("Alt+P");
        button->SetColors(TButtonState::Normal, kOrange, clWhite);
        // Each state has a fill of its own, so one pixel tells which state was painted.
        button->SetColors(TButtonState::Pressed, clGray, clWindow);
        button->SetColors(TButtonState::Disabled, kLightGrey, clWhite);
        button->SetOnClick([this](TObject* sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        });
        form.SetVisible(true);
    }

    // The fill shown at the button's left middle, clear of caption and glyph.
    QColor fillShown() const { return button->widget()->grab().toImage().pixelColor(4, 29); }
    // In the button's own coordinates, as the event functions expect: (31, 28) for a 64 by 58
    // widget.
    QPoint centre() const { return button->widget()->rect().center(); }

    TForm form;
    TBlendedBitBtn* button;
    int clicks = 0;
    // Every touch of a test names this one device, so that press, move and release belong to the
    // same source.
    QPointingDevice* touchScreen = QTest::createTouchDevice();
};

TEST_F(Button, clicksWhenTheMouseIsReleasedInside) {
    QTest::mouseClick(button->widget(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(clicks, 1);
}

// The press starts inside, so only the place of the release decides that there is no click. The
// state must also return to Normal, or the button would go on looking pressed.
TEST_F(Button, releasingOutsideDoesNotClick) {
    QTest::mousePress(button->widget(), Qt::LeftButton, Qt::NoModifier, centre());
    QTest::mouseMove(button->widget(), QPoint(150, 100));
    QTest::mouseRelease(button->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->State(), TButtonState::Normal);
}

TEST_F(Button, clicksWhenTouchedAndLifted) {
    // The touch sequence is a temporary that sends its points when it is destroyed at the end of
    // the statement, so the press has arrived before the counter is read. The click belongs to the
    // lift, not to the press.
    QTest::touchEvent(button->widget(), touchScreen).press(0, centre());
    EXPECT_EQ(clicks, 0);
    QTest::touchEvent(button->widget(), touchScreen).release(0, centre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Button, aFingerDraggedOffTheButtonDoesNotClick) {
    QTest::touchEvent(button->widget(), touchScreen).press(0, centre());
    // Touch point 0 stays the same finger from press to release. The move takes it outside the
    // button before it lifts.
    QTest::touchEvent(button->widget(), touchScreen).move(0, QPoint(150, 100));
    QTest::touchEvent(button->widget(), touchScreen).release(0, QPoint(150, 100));
    EXPECT_EQ(clicks, 0);
}

TEST_F(Button, showsThePressedFillWhileTheMouseButtonIsDown) {
    EXPECT_EQ(fillShown(), QColor(0xCC5B2C));
    QTest::mousePress(button->widget(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(button->State(), TButtonState::Pressed);
    // This is clGray, the pressed fill the fixture set.
    EXPECT_EQ(fillShown(), QColor(0x808080));
    QTest::mouseRelease(button->widget(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(fillShown(), QColor(0xCC5B2C));
}

TEST_F(Button, showsThePressedFillWhileTheFingerIsDown) {
    QTest::touchEvent(button->widget(), touchScreen).press(0, centre());
    EXPECT_EQ(fillShown(), QColor(0x808080));
    QTest::touchEvent(button->widget(), touchScreen).release(0, centre());
    EXPECT_EQ(fillShown(), QColor(0xCC5B2C));
}

TEST_F(Button, disabledButtonIgnoresMouseAndTouchAndShowsItsDisabledFill) {
    int formClicks = 0;
    // The form gets a counter of its own, because a disabled child could ignore an event and let
    // its parent receive it.
    form.SetOnClick([&](TObject*) { ++formClicks; });
    button->SetEnabled(false);
    QTest::mouseClick(button->widget(), Qt::LeftButton, Qt::NoModifier, centre());
    QTest::touchEvent(button->widget(), touchScreen).press(0, centre());
    EXPECT_EQ(button->State(), TButtonState::Disabled);
    EXPECT_EQ(fillShown(), QColor(0xCCCCCC));
    QTest::touchEvent(button->widget(), touchScreen).release(0, centre());
    // Calling Click directly must be refused as well, not just the input events.
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(formClicks, 0);  // nor does the press fall through to the form
}

// The Normal colours and the control's own Color and Font are one setting seen from two sides:
// SetColors changes the control's properties, and SetColor changes the Normal fill. The pressed
// colours keep what the fixture gave them.
TEST_F(Button, normalColoursAreTheControlsColourAndFontColour) {
    button->SetColors(TButtonState::Normal, kLightGrey, clNavy);
    EXPECT_EQ(button->Color(), kLightGrey);
    EXPECT_EQ(button->Font().Color, clNavy);
    button->SetColor(clGray);
    EXPECT_EQ(button->FillColor(TButtonState::Normal), clGray);
    EXPECT_EQ(button->FillColor(TButtonState::Pressed), clGray);
    EXPECT_EQ(button->TextColor(TButtonState::Pressed), clWindow);
}

TEST_F(Button, circleLeavesItsCornersToWhatLiesBelow) {
    button->SetShape(TButtonShape::Circle);
    button->SetCaption("");
    // The form is grabbed rather than the button, since the corners must show the form's white.
    // Pixel (11, 11) is one step inside the button's corner and outside the circle; (42, 39) is
    // the middle, kept free of text by the empty caption.
    const QImage image = form.widget()->grab().toImage();
    EXPECT_EQ(image.pixelColor(11, 11), QColor(0xFFFFFF));
    EXPECT_EQ(image.pixelColor(10 + 32, 10 + 29), QColor(0xCC5B2C));
}

// Builds a one-colour image in the layout SetGlyphPixels takes: four bytes a pixel in the order
// blue, green, red and a fourth that stays zero. A 34 by 34 image needs 34 * 34 * 4 = 4624 bytes.
std::vector<std::uint8_t> solidPixels(int width, int height, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
    }
    return pixels;
}

TEST_F(Button, glyphSitsAboveTheCaptionAndGivesWayToTheDisabledGlyph) {
    // Blue 0, green 0, red 0xFF makes the normal glyph red; the disabled one is blue, so the same
    // pixel tells them apart.
    button->SetGlyphPixels(34, 34, solidPixels(34, 34, 0x00, 0x00, 0xFF));
    button->SetDisabledGlyphPixels(34, 34, solidPixels(34, 34, 0xFF, 0x00, 0x00));
    ASSERT_TRUE(button->HasGlyph());
    // 58 high: glyph 34, then the caption; the glyph starts near the top.
    const QImage normal = button->widget()->grab().toImage();
    QPoint glyphPoint(32, 12);
    EXPECT_EQ(normal.pixelColor(glyphPoint), QColor(0xFF0000));
    button->SetEnabled(false);
    const QImage disabled = button->widget()->grab().toImage();
    EXPECT_EQ(disabled.pixelColor(glyphPoint), QColor(0x0000FF));
}

// A graphic control of the touch screen: the keyboard focus stays on the control that had it,
// whether the button is clicked, touched or tabbed past.
TEST_F(Button, neverTakesTheFocusByClickTouchOrTab) {
    // The panel holds the focus before any input, which gives the test something that the button
    // could take away.
    auto* focused = new TPanel(&form);
    focused->SetParent(&form);
    focused->SetBounds(100, 10, 50, 50);
    focused->SetFocus();
    ASSERT_TRUE(focused->Focused());

    QTest::mouseClick(button->widget(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(focused->Focused()) << "a click moved the focus";
    QTest::touchEvent(button->widget(), touchScreen).press(0, centre());
    QTest::touchEvent(button->widget(), touchScreen).release(0, centre());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(focused->Focused()) << "a touch moved the focus";
    EXPECT_FALSE(button->widget()->focusPolicy() & Qt::TabFocus) << "tabbing would stop on the button";
    EXPECT_NE(form.widget()->focusWidget(), button->widget());
}

// Images of the module's resources are read once and shared; a file may change, and is read
// again at each load.
TEST_F(Button, aGlyphFileIsReadAgainAtEachLoad) {
    QTemporaryDir folder;
    const QString file = folder.filePath("glyph.png");
    const QPoint glyphPoint(32, 12);
    // Both passes write the same path, red first and then blue. An image kept from the first load
    // would still show red in the second pass.
    for (const QColor colour : {QColor(0xFF0000), QColor(0x0000FF)}) {
        QImage image(34, 34, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(file));
        button->LoadGlyph(file.toStdString());
        EXPECT_EQ(button->widget()->grab().toImage().pixelColor(glyphPoint), colour);
    }
}

TEST_F(Button, badGlyphsAreRefusedWithAClearError) {
    // Ten bytes are far short of the 4624 that the stated size needs.
    EXPECT_THROW(button->SetGlyphPixels(34, 34, std::vector<std::uint8_t>(10)), Exception);
    // The error is caught by hand because its text matters too: it has to name the path that could
    // not be loaded.
    try {
        button->LoadGlyph("/no/such/image.bmp");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find("/no/such/image.bmp"), std::string::npos);
    }
    EXPECT_FALSE(button->HasGlyph());
    // A valid glyph is set first so that the next call, with zero size and no pixels, has
    // something to remove.
    button->SetGlyphPixels(1, 1, solidPixels(1, 1, 1, 2, 3));
    button->SetGlyphPixels(0, 0, {});
    EXPECT_FALSE(button->HasGlyph());
}

}  // namespace

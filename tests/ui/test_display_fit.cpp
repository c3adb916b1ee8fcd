// A form too large for its display is shown scaled down to fit, centred, with the input following;
// a form that fits is shown as it is. The offscreen screen of the tests is 1280 × 1024.

#include "platform/ui/DisplayFit.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Label.h"

namespace {

// A left click where the window system shows `point` of a window, as a finger or the mouse lands.
void clickAt(QWidget* shown, const QPoint& point) {
    QWidget* target = shown->childAt(point);
    if (target == nullptr) target = shown;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(shown, point));
}

struct FactorCase {
    const char* name;
    QSize size;
    QSize area;
    double factor;
};

class FitFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(FitFactor, isOneWhenTheWindowFitsElseTheLargestThatFits) {
    EXPECT_DOUBLE_EQ(DisplayFitFactor(GetParam().size, GetParam().area), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitFactor,
                         ::testing::Values(FactorCase{"Fits", {809, 591}, {1280, 1024}, 1.0},
                                           FactorCase{"FitsExactly", {809, 591}, {809, 591}, 1.0},
                                           FactorCase{"TooHigh", {809, 591}, {960, 540}, 540.0 / 591},
                                           FactorCase{"TooWide", {809, 591}, {800, 800}, 800.0 / 809},
                                           FactorCase{
                                               "TooWideAndTooHighTheTighterDecides", {1600, 1200}, {1280, 1024}, 0.8},
                                           FactorCase{"NoAreaKnown", {809, 591}, {0, 0}, 1.0}),
                         [](const ::testing::TestParamInfo<FactorCase>& info) { return std::string(info.param.name); });

// A form with one label that counts its clicks, in the bottom right corner, where a form too
// large for the display would be cut.
class FittedForm : public ::testing::Test {
protected:
    void build(int width, int height) {
        form.SetClientSize(width, height);
        corner = new TLabel(&form);
        corner->SetParent(&form);
        corner->SetAutoSize(false);
        corner->SetBounds(width - 200, height - 100, 200, 100);
        corner->SetOnClick([this](TObject*) { ++clicks; });
        form.SetKeyPreview(true);
        form.SetOnKeyDown([this](TObject*, WORD& key, TShiftState) {
            if (key == VK_ESCAPE) form.Close();
        });
    }
    // Runs the form modally; while it runs, `during` sees it shown. Never hangs the suite.
    void run(const std::function<void()>& during) {
        QTimer::singleShot(0, [&] {
            during();
            if (form.Showing()) form.Close();
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { form.Close(); });
        guard.start(10000);
        form.ShowModal();
    }

    TForm form{nullptr};
    TLabel* corner = nullptr;
    int clicks = 0;
};

TEST_F(FittedForm, tooLargeIsShownScaledDownCentredWithClicksAndKeysFollowing) {
    build(1600, 1280);  // 0.8 of it fits 1280 × 1024
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* shown = nullptr;
    QRect shownGeometry;
    bool stillLaidOut = false;
    run([&] {
        shown = ShownWindowOf(form.widget());
        shownGeometry = shown->geometry();
        stillLaidOut =
            corner->Left() == 1400 && corner->Top() == 1180 && corner->Width() == 200 && form.ClientWidth() == 1600;
        // The label's centre, 1500, 1230 as laid out, lies at 0.8 of it on the display.
        clickAt(shown, QPoint(1200, 984));
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    ASSERT_NE(shown, form.widget()) << "shown as it is, though it does not fit";
    EXPECT_EQ(shownGeometry.size(), QSize(1280, 1024));
    EXPECT_EQ(shownGeometry.center(), area.center());
    EXPECT_TRUE(stillLaidOut) << "the controls' positions and sizes are no longer the layout's";
    EXPECT_EQ(clicks, 1) << "the click on the scaled label did not reach it";
    EXPECT_FALSE(form.Showing()) << "Esc on the scaled form did not reach its key handler";
    EXPECT_EQ(ShownWindowOf(form.widget()), form.widget()) << "after the run the form is its own window again";
}

TEST_F(FittedForm, thatFitsIsShownAsItIsExactToThePixel) {
    build(809, 591);
    QWidget* shown = nullptr;
    QSize size;
    run([&] {
        shown = ShownWindowOf(form.widget());
        size = form.widget()->size();
        clickAt(shown, QPoint(809 - 100, 591 - 50));
    });
    EXPECT_EQ(shown, form.widget());
    EXPECT_EQ(size, QSize(809, 591));
    EXPECT_EQ(clicks, 1);
}

TEST_F(FittedForm, aSecondRunIsFittedAgain) {
    build(1600, 1280);
    run([] {});
    QSize second;
    run([&] { second = ShownWindowOf(form.widget())->size(); });
    EXPECT_EQ(second, QSize(1280, 1024));
}

}  // namespace

/*
 * Checks colours, fonts, labels, shapes, panels, forms and the key state through what a user would
 * see or a caller can read back. Drawing tests grab a widget into an image and compare single
 * pixels. ShowModal blocks until the form closes, so the modal tests queue a timer before calling
 * it; its lambda runs inside the modal loop, notes the state in locals of the test and closes the
 * form. The assertions on those locals follow once ShowModal has returned.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/rtl/Exception.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/Shape.h"
#include "platform/ui/WindowMessages.h"
#include "tests/support/UiSeams.h"

namespace {

// A plain colour number holds blue in the high byte and red in the low one, the reverse of RGB:
// 2907084 is 0x2C5BCC and becomes 0xCC5B2C. The system colours, such as clBtnFace, are expected to
// have fixed values.
TEST(Color, windowsColourNumbersBecomeRgb) {
    const std::vector<std::pair<TColor, std::uint32_t>> cases = {
        {clBlack, 0x000000},  {clWhite, 0xFFFFFF},      {clNavy, 0x000080},    {clGray, 0x808080},
        {clSilver, 0xC0C0C0}, {2907084, 0xCC5B2C},      {6610210, 0x22DD64},   {13421772, 0xCCCCCC},
        {clWindow, 0xFFFFFF}, {clWindowText, 0x000000}, {clBtnFace, 0xF0F0F0},
    };
    for (const auto& [color, rgb] : cases) EXPECT_EQ(ColorToRGB(color), rgb) << std::hex << color;
}

TEST(Font, familiesTheScreensNameResolveToTheirInstalledEquivalents) {
    const std::vector<std::pair<std::string, QString>> cases = {
        {"Arial", "Liberation Sans"}, {"Tahoma", "Tahoma"}, {"MS Sans Serif", "MS Sans Serif"}};
    for (const auto& [name, family] : cases) {
        TFont font;
        font.Name = name;
        font.Height = 19;
        const QFont qfont = toQFont(font);
        // QFontInfo gives the family Qt really matched, not the one asked for, so the result
        // depends on the fonts installed on the machine.
        EXPECT_EQ(QFontInfo(qfont).family(), family) << name;
        EXPECT_EQ(qfont.pixelSize(), 19);
    }
}

// Gives each test a bold label at 84, 81 on a form. The form owns the label, so the raw pointer
// holds for as long as the fixture does. The 10 by 10 size is only a start: auto-sizing, which the
// tests rely on without turning it on, replaces it when a caption is set.
class Label : public testing::Test {
protected:
    Label() : form(nullptr) {
        label = new TLabel(&form);
        label->SetParent(&form);
        TFont font;
        font.Name = "Tahoma";
        font.Height = 19;
        font.Bold = true;
        label->SetFont(font);
        label->SetBounds(84, 81, 10, 10);
    }
    TForm form;
    TLabel* label;
};

TEST_F(Label, autoSizedLabelGrowsToTheRightWithItsText) {
    label->SetCaption("1");
    const int oneWide = label->Width();
    label->SetCaption("1234");
    EXPECT_GT(label->Width(), oneWide);
    EXPECT_EQ(label->Left(), 84);
    EXPECT_EQ(label->Top(), 81);
    EXPECT_GT(label->Height(), 0);
    label->SetCaption("");
    EXPECT_EQ(label->Width(), 0);
    EXPECT_EQ(label->Left(), 84);
}

TEST_F(Label, rightJustifiedAutoSizedLabelKeepsItsRightEdge) {
    label->SetAlignment(TAlignment::taRightJustify);
    label->SetCaption("Tav52817");
    // Measured with the shorter caption, so the longer one can keep this edge only by moving Left
    // to the left.
    const int right = label->Left() + label->Width();
    label->SetCaption("TAV52817 1.0 2024-01-01");
    EXPECT_EQ(label->Left() + label->Width(), right);
    EXPECT_LT(label->Left(), right - label->Width() + 1);
}

TEST_F(Label, autoSizedLabelGrowsNoWiderThanItsMaximumAndKeepsItsCaption) {
    // The one value given is the maximum width; the empty constraints set further down lift the
    // limit again.
    label->SetConstraints(TSizeConstraints{120});
    const std::string code(30, 'W');
    label->SetCaption(code);
    EXPECT_EQ(label->Width(), 120);
    // The limit narrows the label only: the caption reads back whole, not cut to what fits.
    EXPECT_EQ(label->Caption(), code);
    label->SetCaption("1");
    EXPECT_LT(label->Width(), 120);
    label->SetConstraints(TSizeConstraints{});
    label->SetCaption(code);
    EXPECT_GT(label->Width(), 120);
}

TEST_F(Label, fixedSizeLabelKeepsItsBounds) {
    // With auto-sizing off, the caption set below must leave the 685 by 23 bounds alone.
    label->SetAutoSize(false);
    label->SetBounds(6, 5, 685, 23);
    label->SetCaption("Pizzas grandes");
    EXPECT_EQ(label->Width(), 685);
    EXPECT_EQ(label->Height(), 23);
}

TEST(Shape, drawsItsFillInsideAnOutlineOfThePenWidth) {
    TForm form(nullptr);
    auto* shape = new TShape(&form);
    shape->SetParent(&form);
    shape->SetBounds(0, 0, 40, 30);
    shape->SetBrushColor(clWhite);
    shape->SetPen({2907084, 2});
    const QImage image = shape->widget()->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0xCC5B2C));
    // A pen of width 2 covers columns 0 and 1, so x = 1 is still outline and x = 2 is the first
    // column of the fill. The pixel at 39, 29 is the last corner of the 40 by 30 shape, which
    // shows that the outline stays within the bounds.
    EXPECT_EQ(image.pixelColor(1, 15), QColor(0xCC5B2C));
    EXPECT_EQ(image.pixelColor(2, 15), QColor(0xFFFFFF));
    EXPECT_EQ(image.pixelColor(39, 29), QColor(0xCC5B2C));
    EXPECT_EQ(image.pixelColor(20, 15), QColor(0xFFFFFF));
}

TEST(Panel, clipsWhatItsChildrenDrawOutsideIt) {
    TForm form(nullptr);
    form.SetClientSize(100, 100);
    form.SetColor(clWhite);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 30, 30);
    auto* shape = new TShape(&form);
    shape->SetParent(panel);
    shape->SetBounds(0, 0, 80, 80);
    shape->SetBrushColor(clNavy);
    shape->SetPen({clNavy, 1});
    form.SetVisible(true);
    const QImage image = form.widget()->grab().toImage();
    EXPECT_EQ(image.pixelColor(20, 20), QColor(0x000080));
    // The shape would reach from 10 to 89 on the form, but its panel ends at 39. The point 60, 60
    // therefore lies in the shape and outside the panel, and must keep the white of the form.
    EXPECT_EQ(image.pixelColor(60, 60), QColor(0xFFFFFF));
}

TEST(Form, isBorderlessOfFixedSize) {
    TForm form(nullptr);
    form.SetClientSize(809, 591);
    EXPECT_EQ(form.ClientWidth(), 809);
    EXPECT_EQ(form.ClientHeight(), 591);
    EXPECT_TRUE(form.widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(form.widget()->minimumSize(), form.widget()->maximumSize());
    EXPECT_FALSE(form.Showing());
}

TEST(Form, creationHandlerRunsThroughTheDispatcher) {
    TForm form(nullptr);
    int created = 0;
    form.SetOnCreate([&](TObject* sender) {
        EXPECT_EQ(sender, &form);
        // Counted before Abort() cuts the handler short, so the test can tell a handler that ran
        // from one that was never called, while nothing raised in it may leave DoCreate.
        ++created;
        Abort();
    });
    EXPECT_NO_THROW(form.DoCreate());
    EXPECT_EQ(created, 1);
}

TEST(Form, showModalRunsUntilAPostedCloseAndCentresTheForm) {
    TForm form(nullptr);
    form.SetClientSize(300, 200);
    bool showingWhileModal = false;
    // A delay of 0 fires as soon as an event loop runs, which here is the one inside ShowModal.
    QTimer::singleShot(0, [&] {
        showingWhileModal = form.Showing();
        form.Close();
    });
    EXPECT_EQ(form.ShowModal(), TModalResult::mrCancel);
    EXPECT_TRUE(showingWhileModal);
    EXPECT_FALSE(form.Showing());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred in the available area, which need not start at 0: with a left edge of 0 and a width
    // of 800, Left would be (800 - 300) / 2 = 250.
    EXPECT_EQ(form.Left(), screen.left() + (screen.width() - 300) / 2);
    EXPECT_EQ(form.Top(), screen.top() + (screen.height() - 200) / 2);
}

TEST(Form, keysSentDuringTheModalRunAreHandledAndCanClose) {
    TForm form(nullptr);
    form.SetKeyPreview(true);
    form.SetOnKeyDown([&](TObject*, WORD& key, TShiftState) {
        // Nothing else in this test closes the form, so ShowModal returning at all shows that the
        // key reached this handler.
        if (key == VK_ESCAPE) form.Close();
    });
    QTimer::singleShot(0, [&] { SendMessageA(&form, WM_KEYDOWN, VK_ESCAPE, 0); });
    form.ShowModal();
    EXPECT_FALSE(form.Showing());
}

// The first control in tab order that takes the focus gets it when the form is shown: controls
// that cannot take it (a panel here) are passed over.
TEST(Form, showModalFocusesTheFirstControlThatTakesTheFocus) {
    TForm form(nullptr);
    form.SetClientSize(300, 200);
    auto* passive = new TPanel(&form);
    passive->SetParent(&form);
    passive->SetBounds(0, 0, 100, 100);
    auto* focusable = new TPanel(&form);
    focusable->SetParent(&form);
    focusable->SetBounds(100, 0, 100, 100);
    // The policy is what sets the two panels apart; the passive one comes first and would win if
    // order alone decided.
    focusable->widget()->setFocusPolicy(Qt::StrongFocus);
    TWinControl* focusedWhenShown = nullptr;
    QTimer::singleShot(0, [&] {
        // Read while the form is still shown, since the test is about the focus during the run and
        // not after it.
        focusedWhenShown = form.ActiveControl();
        form.Close();
    });
    form.ShowModal();
    EXPECT_EQ(focusedWhenShown, focusable);
}

// The window system's close request reaches the form's window as a close event, and is refused:
// a form has no close of its own, so the run goes on, shown, until the form's own Close().
TEST(Form, closeRequestOfTheWindowSystemIsRefusedAndTheModalRunGoesOn) {
    TForm form(nullptr);
    form.SetClientSize(300, 200);
    // Both flags start at the value that fails the test, so a timer that never ran cannot pass for
    // a refused request.
    bool accepted = true;
    bool showingAfterRequest = false;
    QTimer::singleShot(0, [&] {
        QCloseEvent request;
        // sendEvent delivers before it returns, so the event can live on the stack and its answer
        // be read on the next line. The window handle exists by now because the form is being
        // shown.
        QCoreApplication::sendEvent(form.widget()->windowHandle(), &request);
        accepted = request.isAccepted();
        // The wait lets the modal loop go round again, so a run that the request had ended would
        // show up here as no longer showing.
        QTimer::singleShot(50, [&] {
            showingAfterRequest = form.Showing();
            form.Close();
        });
    });
    // Never hangs the suite: a run that Close() did not end is ended by the guard.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { form.Close(); });
    guard.start(10000);
    EXPECT_EQ(form.ShowModal(), TModalResult::mrCancel);
    EXPECT_FALSE(accepted) << "the close request was taken";
    EXPECT_TRUE(showingAfterRequest) << "the run ended on the close request";
    // A single-shot timer stops being active once it fires, so one still active means that the
    // inner Close() ended the run before the 10 seconds were up.
    EXPECT_TRUE(guard.isActive()) << "Close() did not end the run";
    EXPECT_FALSE(form.Showing());
}

TEST(KeyState, sourceReplacesTheKeyboardUntilCleared) {
    {
        // The low bit of a key state is the toggle, so 1 means Caps Lock is on. The replacement
        // lasts as long as this object, hence the inner block: the check after it sees the real
        // source again.
        testsupport::ScopedKeyState capsLock{[](int key) -> short { return key == VK_CAPITAL ? 1 : 0; }};
        EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    }
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);  // no X display under the offscreen platform
}

}  // namespace

// The typed code at its widest (30 characters, the size of the bar code field): the label keeps
// every character but draws them no further than the list panel's right edge, and it lies below
// the buttons, so the Remove button beside it stays in sight and takes its own clicks.

#include <QImage>
#include <QTest>
#include <QWidget>

#include <string>

#include "client/Cli_tav52817.h"
#include "host/TBlendedBitBtn.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

constexpr int kPanelRight = 9 + 642;
const std::string kWidestCode(30, 'W');

class CodeLabel : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        m_parameters.chargeType = "M";
        Start();
        TypeAndEnter("P1");  // a line, so that Remove is enabled
        m_screen->PostText(kWidestCode, false, true);
    }
};

TEST_F(CodeLabel, keepsEveryCharacterButDrawsNoFurtherThanThePanel) {
    TLabel& code = *m_screen->lblCod;
    EXPECT_EQ(code.Caption(), kWidestCode);
    EXPECT_LE(code.Left() + code.Width(), kPanelRight);
    const QImage shown = m_screen->widget()->grab().toImage();
    for (int x = kPanelRight; x < 809 - 2; ++x) {
        for (int y = code.Top(); y < code.Top() + code.Height(); ++y) {
            ASSERT_NE(shown.pixelColor(x, y), QColor(0x000080)) << "the code is drawn at " << x << ", " << y;
        }
    }
}

TEST_F(CodeLabel, liesBelowEveryButton) {
    const QObjectList stacking = m_screen->widget()->children();  // lowest first
    const auto label = stacking.indexOf(m_screen->lblCod->widget());
    ASSERT_GE(label, 0);
    for (int i = 0; i < m_screen->ComponentCount(); ++i) {
        auto* button = dynamic_cast<TBlendedBitBtn*>(m_screen->Components(i));
        if (button == nullptr || button->Parent() != m_screen.get()) continue;
        EXPECT_LT(label, stacking.indexOf(button->widget())) << button->Name();
    }
}

TEST_F(CodeLabel, removeTakesAClickOnTheCodesRow) {
    TBlendedBitBtn& remove = *m_screen->sbtRetorna;
    const QPoint onTheCodesRow(remove.Left() + 4, m_screen->lblCod->Top() + 12);
    QWidget* target = m_screen->widget()->childAt(onTheCodesRow);
    ASSERT_EQ(target, remove.widget());
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(m_screen->widget(), onTheCodesRow));
    EXPECT_TRUE(m_screen->cdsListaDest.IsEmpty()) << "the click did not reach Remove";
}

}  // namespace
}  // namespace screentest

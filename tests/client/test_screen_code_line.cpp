// The code line shared by "Código ", the typed code and the combination's price: a long scanned
// code stops before the price, an absurd price stays clear of "Código ", and both bold captions
// read bold.

#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <string>

#include "client/Cli_tav52817.h"
#include "platform/ui/QtConvert.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

constexpr int kPanelRight = 9 + 642;
// A GS1 bar code as a scanner types it: 43 characters of the code set.
const std::string kScannedCode = "0107891000100101172512311OLOTE2024ABCDEFGHJ";

QRect boundsOf(const TControl& control) { return {control.Left(), control.Top(), control.Width(), control.Height()}; }

// The dark pixels of an area of a picture: what reads as ink.
int inkIn(const QImage& picture, const QRect& area) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

class CodeLine : public ScreenFixture {
protected:
    QImage Shown() { return m_screen->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    TLabel& Code() { return *m_screen->lblCod; }
    TLabel& Price() { return *m_screen->lblPreco; }
};

TEST_F(CodeLine, aScannedCodeStopsBeforeThePriceAndKeepsEveryCharacter) {
    ASSERT_EQ(kScannedCode.size(), 43u);
    m_prices["P1"] = "30";
    Start();
    TypeAndEnter("P1");
    ASSERT_FALSE(Price().Caption().empty());
    const QImage priceAlone = Shown().copy(boundsOf(Price()));
    m_screen->PostText(kScannedCode, false, true);
    EXPECT_EQ(Code().Caption(), kScannedCode);
    EXPECT_LT(Code().Left() + Code().Width(), Price().Left());
    EXPECT_EQ(Shown().copy(boundsOf(Price())), priceAlone) << "the code is drawn over the price";
}

TEST_F(CodeLine, withoutAPriceTheCodeHasTheWholeLineAgainUpToThePanel) {
    m_prices["P1"] = "30";
    Start();
    TypeAndEnter("P1");
    m_refusals["P1"] = "BLOQUEADO";
    m_screen->PostText(kScannedCode, false, true);
    const int besideThePrice = Code().Width();
    m_screen->SetTypedCode("");
    TypeAndEnter("P1");  // the second line's recalculation is refused: no price
    ASSERT_TRUE(Price().Caption().empty());
    m_screen->PostText(kScannedCode, false, true);
    EXPECT_EQ(Code().Width(), QFontMetrics(toQFont(Code().Font())).horizontalAdvance(toQString(kScannedCode)))
        << "cut although the line has room for it";
    EXPECT_GT(Code().Width(), besideThePrice);
}

TEST_F(CodeLine, anAbsurdPriceStaysClearOfCodigoAndLeavesTheCodeHalfTheLine) {
    m_prices["P1"] = "1e300";
    Start();
    const QImage before = Shown();
    TypeAndEnter("P1");
    ASSERT_GT(Price().Caption().size(), 300u) << "every digit of the price is kept";
    const TLabel& label = *m_screen->Label1;
    EXPECT_GT(Price().Left(), label.Left() + label.Width());
    EXPECT_EQ(Price().Left() + Price().Width(), kPanelRight);
    EXPECT_EQ(Shown().copy(boundsOf(label)), before.copy(boundsOf(label))) << "the price is drawn over \"Código \"";
    m_screen->PostText(kScannedCode, false, true);
    EXPECT_GE(Code().Width(), (kPanelRight - Code().Left()) / 2 - 8);
}

// Debian's Tahoma draws its bold face as thin as its regular one at these sizes: the captions are
// drawn so that they read bold, and keep the metrics the layout is made of.
TEST_F(CodeLine, boldCaptionsReadBoldAndKeepTheirMetrics) {
    Start();
    m_screen->SetTypedCode("CALG");
    TForm regular(nullptr);
    regular.SetClientSize(809, 591);
    regular.SetColor(clWhite);
    for (TLabel* bold : {m_screen->Label1, m_screen->lblCod}) {
        SCOPED_TRACE(bold->Name());
        auto* plain = new TLabel(&regular);
        plain->SetParent(&regular);
        plain->SetAutoSize(false);
        plain->SetBounds(bold->Left(), bold->Top(), bold->Width(), bold->Height());
        TFont font = bold->Font();
        font.Bold = false;
        plain->SetFont(font);
        plain->SetCaption(bold->Caption());
        const int plainInk = inkIn(regular.widget()->grab().toImage(), boundsOf(*plain));
        const int boldInk = inkIn(Shown(), boundsOf(*bold));
        EXPECT_GT(boldInk * 100, plainInk * 130) << "bold " << boldInk << ", regular " << plainInk;
    }
    EXPECT_EQ(Code().Width(), QFontMetrics(toQFont(Code().Font())).horizontalAdvance("CALG"));
}

}  // namespace
}  // namespace screentest

// The keyboard focus and the highlighted line at a till: the grid is the one control that takes
// the focus, so its highlighted row is always the line Remove would delete, and that row always
// lies in the part of the grid its panel shows.

#include <QApplication>
#include <QPointingDevice>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "client/Cli_tav52817.h"
#include "host/TBlendedBitBtn.h"
#include "host/TDBSortGrid.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

class Focus : public ScreenFixture {
protected:
    // Runs the steps while the screen is shown modally, then closes it.
    void WhileShown(const std::function<void()>& steps) {
        QTimer::singleShot(0, [&] {
            steps();
            m_screen->Close();
        });
        m_screen->ShowModal();
    }
    // Where the window system delivers a key: the window's focused widget.
    QWidget* KeyTarget() const {
        QWidget* window = m_screen->widget();
        return window->focusWidget() ? window->focusWidget() : window;
    }
    void Click(TControl* control) { QTest::mouseClick(control->widget(), Qt::LeftButton); }
    void Touch(TControl* control) {
        const QPoint centre = control->widget()->rect().center();
        QTest::touchEvent(control->widget(), m_touchScreen).press(0, centre);
        QTest::touchEvent(control->widget(), m_touchScreen).release(0, centre);
    }
    void TypePhysical(const std::string& text) { QTest::keyClicks(KeyTarget(), QString::fromStdString(text)); }
    void PressPhysical(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(KeyTarget(), key, modifiers);
    }

    // The grid keeps the focus and highlights the list's current line, the one Remove deletes.
    void ExpectHighlightOnCurrentLine(const std::string& after) {
        TDBSortGrid& grid = *m_screen->dbgListDest;
        EXPECT_TRUE(grid.Focused()) << "the grid lost the focus after " << after;
        const int current = m_screen->cdsListaDest.IsEmpty() ? -1 : m_screen->cdsListaDest.RecNo() - 1;
        EXPECT_EQ(grid.HighlightedRow(), current) << "after " << after;
    }

    QPointingDevice* m_touchScreen = QTest::createTouchDevice();
};

TEST_F(Focus, gridKeepsTheFocusAndHighlightsTheCurrentLineWhateverTheOperatorPresses) {
    m_parameters.chargeType = "M";
    Start();  // the screen's Caps Lock is on: letters are typed as capitals
    WhileShown([&] {
        ExpectHighlightOnCurrentLine("the screen was shown");
        TypePhysical("p1");
        PressPhysical(Qt::Key_Return);
        ExpectHighlightOnCurrentLine("a code typed on the keyboard");
        ASSERT_EQ(m_screen->cdsListaDest.RecordCount(), 1);

        Click(m_screen->BlendedBitBtn37);  // "p"
        Click(m_screen->sbt2);
        Click(m_screen->sbtEnter);
        ExpectHighlightOnCurrentLine("a code clicked on the screen's keys");
        ASSERT_EQ(m_screen->cdsListaDest.RecordCount(), 2);

        m_searchChoice = "P3";
        Click(m_screen->tcb1);
        ExpectHighlightOnCurrentLine("a group button and its search");
        ASSERT_EQ(m_screen->cdsListaDest.RecordCount(), 3);

        Click(m_screen->sbtPrimeiro);
        ExpectHighlightOnCurrentLine("the first-line button");
        Touch(m_screen->sbtRolarBaixo);
        ExpectHighlightOnCurrentLine("the next-line button touched");
        EXPECT_EQ(m_screen->cdsListaDest.RecNo(), 2);
        Click(m_screen->sbt5);
        Touch(m_screen->spdBackSpace);
        ExpectHighlightOnCurrentLine("a character key and Backspace");

        const std::string highlighted = m_screen->cdsListaDest.FieldByName("CDPRODUTO").AsString();
        PressPhysical(Qt::Key_R, Qt::AltModifier);
        ExpectHighlightOnCurrentLine("Alt+R");
        ASSERT_EQ(m_screen->cdsListaDest.RecordCount(), 2);
        EXPECT_FALSE(m_screen->cdsListaDest.Locate("CDPRODUTO", Variant(highlighted)))
            << "Remove deleted a line other than the highlighted one";
        Click(m_screen->sbtRetorna);
        ExpectHighlightOnCurrentLine("the Remove button");
    });
    EXPECT_TRUE(m_errorDialogs.empty());
}

// The current row's rectangle, in the coordinates of the panel that clips the grid.
QRect CurrentRowInPanel(TfrmProdCombinado& screen) {
    auto* view = static_cast<QTableView*>(screen.dbgListDest->widget());
    const int row = screen.dbgListDest->CurrentRow();
    QRect rect;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        rect |= view->visualRect(view->model()->index(row, column));
    }
    return QRect(view->viewport()->mapTo(screen.Panel2->widget(), rect.topLeft()), rect.size());
}

TEST_F(Focus, currentLineStaysInThePartOfTheGridThePanelShows) {
    m_parameters.chargeType = "M";
    m_candidates.clear();
    for (int i = 1; i <= 15; ++i) {
        const std::string code = "P" + std::to_string(i);
        m_candidates.push_back({"1." + std::to_string(i), "Sabor " + std::to_string(i), code, "1"});
    }
    m_menu[0].limit = 0;
    Start();
    WhileShown([&] {
        for (int i = 1; i <= 15; ++i) TypeAndEnter("P" + std::to_string(i));
        ASSERT_EQ(m_screen->cdsListaDest.RecordCount(), 15);
        const QRect panel = m_screen->Panel2->widget()->rect();

        Click(m_screen->sbtUltimo);
        EXPECT_TRUE(panel.contains(CurrentRowInPanel(*m_screen))) << "after the last-line button";
        while (m_screen->cdsListaDest.RecordCount() > 1) {
            Click(m_screen->sbtRetorna);
            EXPECT_TRUE(panel.contains(CurrentRowInPanel(*m_screen)))
                << "with " << m_screen->cdsListaDest.RecordCount() << " lines left";
        }
        Click(m_screen->sbtPrimeiro);
        EXPECT_TRUE(panel.contains(CurrentRowInPanel(*m_screen))) << "after the first-line button";
    });
}

}  // namespace
}  // namespace screentest

/*
 * Checks a TDBSortGrid bound through a TDataSource to a list held in memory. Position flows both
 * ways: moving the list's cursor moves the grid's highlight, while clicks, taps and arrow keys on
 * the grid move the list. Tests act on one side and read the other, counting rows from 0 in the
 * grid and records from 1 in the list, so record 3 is row 2. The highlight also depends on the
 * focus, which the fixture gives to the grid last. The closing tests delete lists and sources
 * while a grid is still bound to them.
 */
#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QTableView>
#include <QTest>

#include "host/TDBSortGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WindowMessages.h"

namespace {

constexpr int kRowHeight = 20;

class Grid : public testing::Test {
protected:
    Grid() : form(nullptr) {
        list.SetFieldDefs(
            {{"CDARVPROD", TFieldType::ftString, 10, "Código"}, {"NMPRODUTO", TFieldType::ftString, 40, "Nome"}});
        list.CreateDataSet();
        for (const char* code : {"101", "202", "303"}) {
            list.Append();
            list.FieldByName("CDARVPROD").SetAsString(code);
            list.FieldByName("NMPRODUTO").SetAsString(std::string("Pizza ") + code);
            list.Post();
        }
        // Appending leaves the cursor at the end of the list; the tests count on starting at
        // record 1, row 0.
        list.First();
        source = new TDataSource(&form);
        source->SetDataSet(&list);

        form.SetClientSize(400, 230);
        grid = new TDBSortGrid(&form);
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 400, 200);
        grid->SetRowHeight(kRowHeight);
        grid->AddColumn("CDARVPROD", 100);
        // This column has a title of its own, while the one before it has none and falls back on
        // its field's label.
        grid->AddColumn("NMPRODUTO", 250, "Produto");
        grid->SetDataSource(source);
        // Somewhere for the focus to go when a test needs to take it from the grid.
        other = new TPanel(&form);
        other->SetParent(&form);
        other->SetBounds(0, 210, 400, 20);  // clear of the grid
        form.SetVisible(true);
        // Without the focus no row is highlighted, and keys sent to the form would not reach the
        // grid.
        grid->SetFocus();
    }

    // A Qt table view receives mouse and touch input on its viewport, which starts below the
    // header, so row 0 is at y = 0 here.
    QWidget* viewport() const { return static_cast<QTableView*>(grid->widget())->viewport(); }
    // Row 2 gives (50, 2 * 20 + 10) = (50, 50), inside the first column.
    QPoint rowCentre(int row) const { return QPoint(50, row * kRowHeight + kRowHeight / 2); }
    // Reads the row's fill at x = 90, near the right edge of the first column, which is 100 wide,
    // away from its short code.
    QColor shownAt(int row) const { return viewport()->grab().toImage().pixelColor(rowCentre(row) + QPoint(40, 0)); }

    // Members are destroyed in reverse order, so the form goes before the list that its source and
    // grid are bound to.
    TClientDataSet list;
    TForm form;
    TDataSource* source;
    TDBSortGrid* grid;
    TPanel* other;
    QPointingDevice* touchScreen = QTest::createTouchDevice();
};

TEST_F(Grid, highlightFollowsTheListsCursor) {
    EXPECT_EQ(grid->HighlightedRow(), 0);
    list.Last();
    EXPECT_EQ(grid->HighlightedRow(), 2);
    // Navy marks the highlighted row; the others stay white.
    EXPECT_EQ(shownAt(2), QColor(0x000080));
    EXPECT_EQ(shownAt(0), QColor(0xFFFFFF));
    list.Prior();
    EXPECT_EQ(grid->HighlightedRow(), 1);
    EXPECT_EQ(shownAt(1), QColor(0x000080));
}

TEST_F(Grid, clickingARowMovesTheListThere) {
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(2));
    EXPECT_EQ(list.RecNo(), 3);
    EXPECT_EQ(list.FieldByName("CDARVPROD").AsString(), "303");
}

TEST_F(Grid, tappingARowMovesTheListThereAndFocusesTheGrid) {
    // The focus is moved away first, so that finding it on the grid afterwards proves the tap
    // brought it back.
    other->SetFocus();
    QTest::touchEvent(viewport(), touchScreen).press(0, rowCentre(1));
    QTest::touchEvent(viewport(), touchScreen).release(0, rowCentre(1));
    EXPECT_EQ(list.RecNo(), 2);
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(grid->HighlightedRow(), 1);
}

TEST_F(Grid, tappingBelowTheLastRowKeepsTheCursor) {
    list.SetRecNo(2);
    // The centre of row 6 is at y = 130, while three records of 20 end at y = 60.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(6));
    EXPECT_EQ(list.RecNo(), 2);
}

TEST_F(Grid, noHighlightWithoutTheFocus) {
    other->SetFocus();
    // Losing the focus hides the highlight but not the position: CurrentRow still gives row 0.
    EXPECT_EQ(grid->HighlightedRow(), -1);
    EXPECT_EQ(grid->CurrentRow(), 0);
    EXPECT_EQ(shownAt(0), QColor(0xFFFFFF));
}

TEST_F(Grid, arrowKeysMoveTheListAndStopAtItsEnds) {
    // Each pair is a key and the record expected after it. The third VK_DOWN stays on 3 and the
    // last VK_UP on 1, so the cursor neither wraps nor runs off the list.
    const std::vector<std::pair<WORD, int>> steps = {{VK_DOWN, 2}, {VK_DOWN, 3}, {VK_DOWN, 3},
                                                     {VK_UP, 2},   {VK_UP, 1},   {VK_UP, 1}};
    for (const auto& [key, recNo] : steps) {
        // The message goes to the form, which has to pass it on to the focused grid.
        SendMessageA(&form, WM_KEYDOWN, key, 0);
        EXPECT_EQ(list.RecNo(), recNo) << "key " << key;
    }
}

TEST_F(Grid, keyHandlerSeesTheKeyFirstAndMayDiscardIt) {
    grid->SetOnKeyDown([](TObject*, WORD& key, TShiftState) {
        // The handler receives the key by reference; setting it to 0 leaves the grid nothing to
        // act on.
        if (key == VK_DOWN) key = 0;
    });
    SendMessageA(&form, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.RecNo(), 1);
}

TEST_F(Grid, followsRecordsAddedAndRemoved) {
    auto* view = static_cast<QTableView*>(grid->widget());
    list.Append();
    list.FieldByName("CDARVPROD").SetAsString("404");
    list.Post();
    EXPECT_EQ(view->model()->rowCount(), 4);
    EXPECT_EQ(grid->HighlightedRow(), list.RecNo() - 1);
    EXPECT_EQ(view->model()->index(3, 0).data().toString(), "404");
    // Delete removes the current record, here the one just added, and the view drops back to three
    // rows.
    list.Delete();
    EXPECT_EQ(view->model()->rowCount(), 3);
    list.EmptyDataSet();
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(grid->HighlightedRow(), -1);
}

TEST_F(Grid, showsTheFieldsOfItsColumnsUnderTheirTitles) {
    auto* model = static_cast<QTableView*>(grid->widget())->model();
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(grid->ColumnTitle(0), "Código");  // the field's display label
    EXPECT_EQ(grid->ColumnTitle(1), "Produto");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Código"));
    EXPECT_EQ(model->index(1, 1).data().toString(), "Pizza 202");
    EXPECT_EQ(static_cast<QTableView*>(grid->widget())->columnWidth(1), 250);
}

TEST_F(Grid, rebindsWhenTheSourceIsGivenAnotherList) {
    TClientDataSet second;
    second.SetFieldDefs({{"CDARVPROD", TFieldType::ftString, 10, ""}});
    second.CreateDataSet();
    source->SetDataSet(&second);
    // The new list has no records, so there is no current row.
    EXPECT_EQ(grid->CurrentRow(), -1);
    list.Last();  // the old list no longer moves the grid
    EXPECT_EQ(grid->HighlightedRow(), -1);
    // Unbinds the source before the local list goes out of scope. With no list at all the view has
    // no rows.
    source->SetDataSet(nullptr);
    EXPECT_EQ(static_cast<QTableView*>(grid->widget())->model()->rowCount(), 0);
}

// A grid larger than its panel: whichever row is current lies wholly in the part the panel shows.
TEST_F(Grid, largerThanItsPanelScrollsTheCurrentRowIntoThePartShown) {
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    // The panel shows 100 pixels of a grid 200 high, so a row can be visible to the grid and still
    // be cut off by the panel.
    panel->SetBounds(0, 0, 400, 100);
    grid->SetParent(panel);
    grid->SetBounds(0, 1, 400, 200);
    // Twelve more records make fifteen, too many for even the whole grid to show at once.
    for (int i = 4; i <= 15; ++i) {
        list.Append();
        list.FieldByName("CDARVPROD").SetAsString(std::to_string(i));
        list.Post();
    }
    auto* view = static_cast<QTableView*>(grid->widget());
    // The jumps go up and down and touch both ends, so scrolling is needed in each direction.
    for (int recNo : {15, 1, 9, 14, 2, 15}) {
        list.SetRecNo(recNo);
        const QRect row = view->visualRect(view->model()->index(recNo - 1, 0));
        // The row's rectangle is in viewport coordinates and has to be mapped to the panel's
        // before it can be compared with the panel's area.
        const QRect inPanel(view->viewport()->mapTo(panel->widget(), row.topLeft()), row.size());
        EXPECT_TRUE(panel->widget()->rect().contains(inPanel)) << "row " << recNo << " at " << inPanel.y();
    }
}

TEST_F(Grid, survivesItsListGoingFirst) {
    auto* early = new TClientDataSet;
    early->SetFieldDefs({{"CDARVPROD", TFieldType::ftString, 10, ""}});
    early->CreateDataSet();
    auto* gridOfEarly = new TDBSortGrid(&form);
    auto* sourceOfEarly = new TDataSource(&form);
    sourceOfEarly->SetDataSet(early);
    gridOfEarly->SetDataSource(sourceOfEarly);
    // The list goes while source and grid are still bound to it; destroying the grid next must not
    // reach back into it.
    delete early;
    delete gridOfEarly;
}

}  // namespace

namespace {

// A grid that kept reading the deleted source or list would often still pass the checks below:
// the sanitizer build (AddressSanitizer) is what fails it, on the use after free.
TEST(GridLifetime, gridOutlivesItsSourceAndList) {
    TForm form(nullptr);
    auto* list = new TClientDataSet;
    list->SetFieldDefs({{"CDARVPROD", TFieldType::ftString, 10, ""}});
    list->CreateDataSet();
    auto* grid = new TDBSortGrid(&form);
    auto* source = new TDataSource(&form);
    source->SetDataSet(list);
    grid->SetDataSource(source);
    delete list;  // as a screen's member lists go before its components
    // The grid has to notice its source being destroyed and forget it, hence the null DataSource
    // expected next.
    delete source;
    EXPECT_EQ(grid->DataSource(), nullptr);
    EXPECT_EQ(grid->CurrentRow(), -1);
}

}  // namespace

// The reference Pesquisa: the real search dialog, run modally and driven with posted input events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

#include "host/CandidatePrices.h"
#include "host/Pesquisa.h"
#include "host/PriceFunction.h"
#include "host/SearchDialog.h"
#include "host/SearchPrices.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ResourceStrings.h"
#include "platform/ui/Forms.h"
#include "tests/support/HostSeams.h"
#include "tests/support/RtlSeams.h"

namespace {

// One candidate row. The bar and inner codes default to empty, so a product without them can leave
// them out.
struct Product {
    const char* tree;
    const char* name;
    const char* code;
    const char* group;
    const char* bar = "";
    const char* inner = "";
};

// The order matters: record numbers 1 to 6 and view rows 0 to 5 in the tests follow it, not the
// tree code (104 comes last). "1001" appears twice on purpose, as the first product's code and as
// the further code of Mussarela Broto.
const Product kProducts[] = {
    {"101", "Calabresa Grande", "1001", "1", "7891000100101", "CALG"},
    {"102", "Quatro Queijos Grande", "1002", "1", "7891000100102", "QQJG"},
    {"103", "Açaí Grande", "1003", "1"},
    {"201", "Calabresa Broto", "2001", "2", "7891000200201", "CALB"},
    {"202", "Mussarela Broto", "2002", "2", "", "1001"},
    {"104", "Portuguesa Grande", "1004", "1"},
};

// Holds the candidate list and drives the real dialog over it. Tests pass their checks to search()
// as steps, then look at the returned choice and at where the list's cursor ended.
class Search : public testing::Test {
protected:
    // Just the first two fields are visible and so become columns. The other four are hidden, yet
    // the search still matches some of them and the tests read the chosen record through them.
    void SetUp() override {
        TFieldDef tree{"CDARVPROD", TFieldType::ftString, 20, "Código", 15, true};
        TFieldDef name{"NMPRODUTO", TFieldType::ftString, 50, "Nome", 50, true};
        TFieldDef code{"CDPRODUTO", TFieldType::ftString, 10, "", 0, false};
        TFieldDef group{"IDTIPOPROD", TFieldType::ftString, 1, "", 0, false};
        TFieldDef bar{"CDBARPRODUTO", TFieldType::ftString, 20, "", 0, false};
        TFieldDef inner{"CDPRODINTE", TFieldType::ftString, 20, "", 0, false};
        list.SetFieldDefs({tree, name, code, group, bar, inner});
        list.CreateDataSet();
        for (const Product& product : kProducts) {
            list.Append();
            list.FieldByName("CDARVPROD").SetAsString(product.tree);
            list.FieldByName("NMPRODUTO").SetAsString(product.name);
            list.FieldByName("CDPRODUTO").SetAsString(product.code);
            list.FieldByName("IDTIPOPROD").SetAsString(product.group);
            list.FieldByName("CDBARPRODUTO").SetAsString(product.bar);
            list.FieldByName("CDPRODINTE").SetAsString(product.inner);
            list.Post();
        }
        // Appending leaves the cursor on the last record; the dialog starts its highlight on the
        // current one, so the tests need it back on the first.
        list.First();
    }

    // Runs Pesquisa with the reference dialog; steps act on the dialog once its modal loop runs.
    // A dialog the steps leave open is cancelled, so that a failing test cannot hang.
    bool search(const std::function<void(SearchDialog&)>& steps) { return search(list, steps); }
    // The timer is queued first because Pesquisa blocks in its modal loop, and the steps run
    // inside that loop. The lambda uses this function's locals by reference, so it has to run
    // before Pesquisa returns. The result is Pesquisa's own answer: true when a record was chosen.
    bool search(TClientDataSet& over, const std::function<void(SearchDialog&)>& steps) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SearchDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no search dialog was shown";
                return;
            }
            // Set before the steps run, so a failed assertion inside them is not also reported as
            // a dialog that never opened.
            ran = true;
            steps(*dialog);
            // A failed ASSERT returns from the steps alone, so control still arrives here and the
            // dialog is closed.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the steps left the dialog open";
                dialog->reject();
            }
        });
        const bool chosen = Pesquisa(&over, "", "N", 0, 0, 0, 0, 0);
        // Catches a Pesquisa that returned without entering a modal loop, in which case none of
        // the checks in the steps were made.
        EXPECT_TRUE(ran);
        return chosen;
    }

    static void type(SearchDialog& dialog, const char* text) { QTest::keyClicks(dialog.searchText(), text); }
    // Arrows, Return and Escape are also sent to the text box, as from an operator who never
    // leaves it; the dialog has to act on them from there.
    static void key(SearchDialog& dialog, Qt::Key key) { QTest::keyClick(dialog.searchText(), key); }
    // Finds the button by its object name, not its caption, so it works in whatever language is in
    // use. The ASSERT leaves this helper only; the calling steps carry on.
    static void tap(SearchDialog& dialog, const char* button) {
        auto* found = dialog.findChild<QPushButton*>(button);
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }

    // Reads at the list's cursor, so after a search that chose something it gives the chosen
    // record's value.
    std::string current(const char* field) { return list.FieldByName(field).AsString(); }

    TClientDataSet list;
};

TEST_F(Search, showsTheVisibleFieldsUnderTheirDisplayLabels) {
    search([](SearchDialog& dialog) {
        QAbstractItemModel* model = dialog.results()->model();
        // Six fields are defined and two are visible, hence two columns.
        ASSERT_EQ(model->columnCount(), 2);
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Código");
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Nome");
        EXPECT_EQ(model->rowCount(), 6);
        // Model rows count from 0, so row 2 is the third record, and its accented name must come
        // through intact.
        EXPECT_EQ(model->index(2, 1).data().toString(), "Açaí Grande");
        dialog.reject();
    });
}

TEST_F(Search, typingNarrowsByEveryWordAndEnterChoosesTheHighlightedRecord) {
    const bool chosen = search([](SearchDialog& dialog) {
        // "cala" is in the names of products 1001 and 2001. Adding " BRO" makes the text "cala
        // BRO", and both words must be found in a row, which leaves Calabresa Broto alone and
        // highlighted for Return.
        type(dialog, "cala");
        EXPECT_EQ(dialog.shownCount(), 2);
        type(dialog, " BRO");
        EXPECT_EQ(dialog.shownCount(), 1);
        key(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(current("CDPRODUTO"), "2001");
}

TEST_F(Search, ignoresCaseAndAccentsAndMatchesTheCodeColumnToo) {
    search([](SearchDialog& dialog) {
        type(dialog, "acai");
        EXPECT_EQ(dialog.shownCount(), 1);
        dialog.searchText()->clear();
        // "20" is part of the shown codes 201 and 202. The hidden codes 2001 and 2002 contain it
        // too, but those count only when typed whole.
        type(dialog, "20");
        EXPECT_EQ(dialog.shownCount(), 2) << "201 and 202";
        // The text is now "20x", which matches nothing, so there is no highlight for Return or OK
        // to choose.
        type(dialog, "x");
        EXPECT_EQ(dialog.shownCount(), 0);
        key(dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "nothing to choose: Enter does nothing";
        EXPECT_FALSE(dialog.findChild<QPushButton*>("okButton")->isEnabled());
        key(dialog, Qt::Key_Escape);
    });
}

// A scanner used on the search types a bar code: the product is found by it, and by its other
// codes, each typed whole (case ignored), although the dialog shows none of them.
TEST_F(Search, findsAProductByAnyOfItsCodesTypedWhole) {
    // The second case shows that blanks around a code are ignored. The third is twelve digits that
    // begin three of the bar codes, and finds none. "101" also ends the first bar code, but it
    // matches through the visible column, where part of the text is enough.
    const struct {
        const char* typed;
        std::vector<std::string> shown;  // CDPRODUTO of each row shown
    } cases[] = {
        {"7891000100102", {"1002"}}, {" 7891000200201 ", {"2001"}},
        {"789100010010", {}},  // a code not yet typed whole
        {"qqjg", {"1002"}},          {"1003", {"1003"}},
        {"1001", {"1001", "2002"}},  // one product's code, another's further code
        {"101", {"1001"}},           // the code the dialog shows, as before: part of its text
    };
    for (const auto& c : cases) {
        search([&](SearchDialog& dialog) {
            type(dialog, c.typed);
            std::vector<std::string> shown;
            for (int row = 0; row < dialog.shownCount(); ++row) {
                dialog.results()->selectRow(row);
                // highlightedViewRow() gives the row in the list's own view, not among the
                // narrowed results, so ViewText can read the hidden code there without moving the
                // list's cursor.
                shown.push_back(list.ViewText(dialog.highlightedViewRow(), list.FieldByName("CDPRODUTO").Index()));
            }
            EXPECT_EQ(shown, c.shown) << c.typed;
            dialog.reject();
        });
    }
    // The way a scanner works: the whole bar code, then Return. The one match is already
    // highlighted, so no arrow key is needed.
    const bool chosen = search([](SearchDialog& dialog) {
        type(dialog, "7891000200201");
        key(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(current("NMPRODUTO"), "Calabresa Broto");
}

// What the first search folded is kept with the list's content for the next over the same view;
// another view, or the content changed, is read anew.
TEST_F(Search, typedTextsFindTheRecordsOfTheViewShownNow) {
    // Opens a fresh dialog per call and returns how many rows the text leaves. The count starts at
    // -1, which no expected value equals, so steps that never ran cannot pass as zero matches.
    const auto shownFor = [this](const char* typed) {
        int shown = -1;
        search([&](SearchDialog& dialog) {
            type(dialog, typed);
            shown = dialog.shownCount();
            dialog.reject();
        });
        return shown;
    };
    list.SetFilter("IDTIPOPROD='1'");
    list.SetFiltered(true);
    EXPECT_EQ(shownFor("calabresa"), 1);
    // The same text over the same unchanged view: a repeated search must give the same answer as
    // the first.
    EXPECT_EQ(shownFor("calabresa"), 1);
    list.SetFilter("IDTIPOPROD='2'");
    // Group 2 also has one Calabresa, so this count alone could not reveal texts kept from group
    // 1. The next one can: "broto" is in both records of group 2 and in none of group 1.
    EXPECT_EQ(shownFor("calabresa"), 1);
    EXPECT_EQ(shownFor("broto"), 2);
    // Changing the order keeps the same two records but moves them to other rows, so texts held by
    // row have to be read again.
    list.SetIndexFieldNames("NMPRODUTO");
    EXPECT_EQ(shownFor("broto"), 2);
    // Ordered by name within group 2, the first record is Calabresa Broto. Renaming it puts
    // "brotinho" into the content, and the search must see it although filter and order are
    // unchanged.
    list.First();
    list.Edit();
    list.FieldByName("NMPRODUTO").SetAsString("Calabresa Brotinho");
    list.Post();
    EXPECT_EQ(shownFor("brotinho"), 1);
    list.SetFiltered(false);
    // Without the filter all six records return, and "calabresa" finds Calabresa Grande and the
    // renamed Calabresa Brotinho.
    EXPECT_EQ(shownFor("calabresa"), 2);
}

TEST_F(Search, escLeavesWithoutAChoiceAndTheCursorWhereItWas) {
    list.SetRecNo(3);
    const bool chosen = search([](SearchDialog& dialog) {
        // Moving the highlight must not move the list's cursor. Without this key the cursor would
        // stay on record 3 even if the dialog did move it.
        key(dialog, Qt::Key_Down);
        key(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(list.RecNo(), 3);
}

TEST_F(Search, startsOnTheListsCurrentRecordAndArrowKeysMoveTheHighlight) {
    // Record numbers count from 1 and view rows from 0: record 2 is row 1, two downs reach row 3,
    // and one up gives row 2, which is record 3 with tree code 103.
    list.SetRecNo(2);
    search([](SearchDialog& dialog) {
        EXPECT_EQ(dialog.highlightedViewRow(), 1);
        key(dialog, Qt::Key_Down);
        key(dialog, Qt::Key_Down);
        EXPECT_EQ(dialog.highlightedViewRow(), 3);
        key(dialog, Qt::Key_Up);
        key(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(current("CDARVPROD"), "103");
}

TEST_F(Search, theOnScreenKeysTypeAndTheOkButtonChooses) {
    const bool chosen = search([](SearchDialog& dialog) {
        // M, U, X and then backspace leave "MU", found in Mussarela Broto alone. Clear brings back
        // all six rows.
        tap(dialog, "key_M");
        tap(dialog, "key_U");
        tap(dialog, "key_X");
        tap(dialog, "key_backspace");
        EXPECT_EQ(dialog.searchText()->text(), "MU");
        EXPECT_EQ(dialog.shownCount(), 1);
        tap(dialog, "key_clear");
        EXPECT_EQ(dialog.shownCount(), 6);
        // "Q G" is two words of one letter. Quatro Queijos Grande is the one product with a Q, so
        // OK has a single highlighted row to choose.
        tap(dialog, "key_Q");
        tap(dialog, "key_space");
        tap(dialog, "key_G");
        EXPECT_EQ(dialog.searchText()->text(), "Q G");
        tap(dialog, "okButton");
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(current("NMPRODUTO"), "Quatro Queijos Grande");
}

TEST_F(Search, theCancelButtonLeavesWithoutAChoice) {
    EXPECT_FALSE(search([](SearchDialog& dialog) { tap(dialog, "cancelButton"); }));
}

// The caller's filter stays as it was, and the cursor rests on the chosen record of the
// filtered view.
TEST_F(Search, aDoubleTapChoosesWithinTheCallersFilteredView) {
    list.SetFilter("IDTIPOPROD='2'");
    list.SetFiltered(true);
    const bool chosen = search([](SearchDialog& dialog) {
        EXPECT_EQ(dialog.shownCount(), 2);
        QTableView* results = dialog.results();
        // The position is taken from the cell's rectangle in the viewport, and the clicks go to
        // the viewport because that is the widget of a table view that receives mouse events.
        const QRect second = results->visualRect(results->model()->index(1, 1));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_EQ(dialog.highlightedViewRow(), 1) << "a tap highlights";
        EXPECT_TRUE(dialog.isVisible()) << "a single tap does not choose";
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, second.center());
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(list.Filter(), "IDTIPOPROD='2'");
    EXPECT_TRUE(list.Filtered());
    EXPECT_EQ(list.RecordCount(), 2);
    // Record numbers count within the filtered view: 2002 is the second record of group 2, though
    // it is the fifth of the whole list.
    EXPECT_EQ(list.RecNo(), 2);
    EXPECT_EQ(current("CDPRODUTO"), "2002");
}

// The module's screen is active when its search opens: typing must reach the dialog, not the
// screen's own key handling.
TEST_F(Search, typingReachesTheDialogOpenedOverAnActiveForm) {
    TForm screen(nullptr);
    int screenKeys = 0;
    // With key preview on, the form handles key presses ahead of its controls, so any key sent to
    // the screen instead of the dialog would raise the counter.
    screen.SetKeyPreview(true);
    screen.SetOnKeyPress([&screenKeys](TObject*, unsigned char&) { ++screenKeys; });
    screen.widget()->show();
    // Activated explicitly, and then asserted, because the test means nothing unless the screen
    // really is the active window when the search opens.
    QApplication::setActiveWindow(screen.widget());
    ASSERT_EQ(QApplication::activeWindow(), screen.widget());
    const bool chosen = search([](SearchDialog& dialog) {
        type(dialog, "mus");
        EXPECT_EQ(dialog.shownCount(), 1);
        key(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(current("CDPRODUTO"), "2002");
    EXPECT_EQ(screenKeys, 0);
}

// A till that opens the screen with a group chosen asks for the search as soon as the screen
// shows, before the window system has made it the active window: the dialog still belongs over
// the modal screen, not over the till's window that was active until then.
TEST_F(Search, opensCentredOverTheModalScreenEvenWhileAnotherWindowIsStillActive) {
    // The two windows have clearly different centres, about (500, 350) for this one and (804, 595)
    // for the screen, so the dialog's centre shows which it was placed over.
    QWidget till;
    till.setGeometry(0, 0, 1000, 700);
    till.show();
    TForm screen(nullptr);
    screen.widget()->setWindowModality(Qt::ApplicationModal);
    screen.widget()->setGeometry(400, 300, 809, 591);
    screen.widget()->show();
    // Makes the window behind the active one again, although the modal screen is already showing
    // on top of it.
    QApplication::setActiveWindow(&till);
    ASSERT_EQ(QApplication::activeWindow(), &till);
    QPoint dialogCentre;
    search([&](SearchDialog& dialog) {
        // Read while the dialog is open and compared after it has closed, when the screen is still
        // in place.
        dialogCentre = dialog.frameGeometry().center();
        dialog.reject();
    });
    EXPECT_EQ(dialogCentre, screen.widget()->frameGeometry().center());
}

// Searches follow one another at a till all day: each starts as the first did, whatever the last
// one left (typed text, its undo steps, a moved highlight, another list, another language).
TEST_F(Search, eachSearchStartsAfreshWhateverTheLastOneLeft) {
    // Leaves traces for the next search to get rid of: typed text, a narrowed list and a moved
    // highlight.
    search([](SearchDialog& dialog) {
        type(dialog, "cala");
        key(dialog, Qt::Key_Down);
        key(dialog, Qt::Key_Escape);
    });
    // Record 4 is view row 3, product 2001. The new search must start there, not where the last
    // highlight was.
    list.SetRecNo(4);
    search([](SearchDialog& dialog) {
        EXPECT_EQ(dialog.searchText()->text(), "");
        EXPECT_EQ(dialog.shownCount(), 6);
        EXPECT_EQ(dialog.findChild<QLabel*>("searchCount")->text(), "6 of 6");
        EXPECT_EQ(dialog.highlightedViewRow(), 3) << "the list's current record";
        // Ctrl+Z would bring back "cala" if clearing the box had left its undo steps in place.
        QTest::keyClick(dialog.searchText(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(dialog.searchText()->text(), "") << "the last search's typing came back";
        key(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(current("CDPRODUTO"), "2001");
}

TEST_F(Search, aSearchOverAnotherListShowsThatListsFieldsAndRecords) {
    // A search over the first list comes first, so that its two columns and six rows are what the
    // second must replace.
    search([](SearchDialog& dialog) { dialog.reject(); });
    TClientDataSet other;
    other.SetFieldDefs({{"CDPRODUTO", TFieldType::ftString, 10, "Produto", 10, true},
                        {"NMPRODUTO", TFieldType::ftString, 50, "Descrição", 50, true},
                        {"IDTIPOPROD", TFieldType::ftString, 1, "Tipo", 4, true}});
    other.CreateDataSet();
    for (const char* name : {"Margherita", "Napolitana"}) {
        other.Append();
        // Builds the code from the name's first letter: "9M" for Margherita and "9N" for
        // Napolitana, so the chosen record can be told by its code.
        other.FieldByName("CDPRODUTO").SetAsString(std::string("9") + name[0]);
        other.FieldByName("NMPRODUTO").SetAsString(name);
        other.FieldByName("IDTIPOPROD").SetAsString("3");
        other.Post();
    }
    other.First();
    const bool chosen = search(other, [](SearchDialog& dialog) {
        QAbstractItemModel* model = dialog.results()->model();
        ASSERT_EQ(model->columnCount(), 3);
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Descrição");
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Tipo");
        EXPECT_EQ(dialog.shownCount(), 2);
        type(dialog, "napo");
        key(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(other.FieldByName("CDPRODUTO").AsString(), "9N");
    EXPECT_EQ(list.RecNo(), 1) << "the list of the last search was moved";
}

TEST_F(Search, theTextsAreThoseOfTheLanguageInUseWhenTheSearchOpens) {
    // Opens the dialog once before the change of language, so that texts set at this first opening
    // would show up as stale in the next.
    search([](SearchDialog& dialog) { dialog.reject(); });
    // The catalogue names four texts. The OK button's is not among them, so the button must still
    // read "OK".
    UseResourceCatalogue(TLanguageResource::FromText(
        "SSearchTitle=Search\nSSearchPlaceholder=Type to search\nSButtonCancel=Cancel\nSKeyClear=Clear\n"));
    search([](SearchDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("searchTitle")->text(), "Search");
        EXPECT_EQ(dialog.searchText()->placeholderText(), "Type to search");
        EXPECT_EQ(dialog.findChild<QPushButton*>("cancelButton")->text(), "Cancel");
        EXPECT_EQ(dialog.findChild<QPushButton*>("key_clear")->text(), "Clear");
        EXPECT_EQ(dialog.findChild<QPushButton*>("okButton")->text(), "OK");
        dialog.reject();
    });
    // The catalogue would stay in use after this test, and later ones compare texts, so it is
    // replaced here.
    ReloadUserLanguage();
}

TEST_F(Search, offersNothingForAnEmptyOrClosedList) {
    // No product has group 9, so the open list has an empty view. These calls go straight to
    // Pesquisa because no dialog is expected, and search() counts a missing dialog as a failure.
    list.SetFilter("IDTIPOPROD='9'");
    list.SetFiltered(true);
    EXPECT_FALSE(Pesquisa(&list, "", "N", 0, 0, 0, 0, 0));
    list.Close();
    EXPECT_FALSE(Pesquisa(&list, "", "N", 0, 0, 0, 0, 0));
    EXPECT_FALSE(Pesquisa(nullptr, "", "N", 0, 0, 0, 0, 0));
}

}  // namespace

namespace {

// The search with a price context: every row the operator sees shows its candidate's current
// price, or greyed out the reason the price function refuses it.
class PricedSearch : public Search {
protected:
    void SetUp() override {
        Search::SetUp();
        // The context stays set until it is cleared; left in place, it would add a price column to
        // the tests that expect two.
        SetSearchPriceContext(TSearchPriceContext{"0001", "C1", "01", "T2"});
    }
    void TearDown() override {
        SetSearchPriceContext(std::nullopt);
        Search::TearDown();
    }

    // The rows the operator sees are painted: only they ask for their prices.
    static void paint(SearchDialog& dialog) { dialog.results()->viewport()->grab(); }
    static QString cellText(SearchDialog& dialog, int row, int column) {
        return dialog.results()->model()->index(row, column).data().toString();
    }
    // A refused row is told by its text colour: the model gives a foreground only for those, and
    // an ordinary row returns an invalid value.
    static bool greyed(SearchDialog& dialog, int row) {
        return dialog.results()->model()->index(row, 1).data(Qt::ForegroundRole).isValid();
    }
    // count flavours "Sabor i" coded P<i>, with a product type when one is given.
    void appendFlavours(int count, const std::string& type = "") {
        for (int i = 0; i < count; ++i) {
            list.Append();
            list.FieldByName("CDARVPROD").SetAsString("9" + std::to_string(1000 + i));
            list.FieldByName("NMPRODUTO").SetAsString("Sabor " + std::to_string(i));
            list.FieldByName("CDPRODUTO").SetAsString("P" + std::to_string(i));
            if (!type.empty()) list.FieldByName("IDTIPOPROD").SetAsString(type);
            list.Post();
        }
    }
    // Position 2 of a request is the candidate's product code, the same key that prices and
    // refusals use.
    std::vector<std::string> askedCodes() const {
        std::vector<std::string> codes;
        for (const TPriceRequestValues& values : requests) codes.push_back(values[2]);
        return codes;
    }

    // A code missing from here costs 10, and a refusal for the same code wins over its price.
    std::map<std::string, double> prices;
    std::map<std::string, std::string> refusals;
    std::vector<TPriceRequestValues> requests;

private:
    // Fixes the time at 14:05:09, which a request carries as "1405", without the seconds.
    testsupport::ScopedClock m_clock{[] { return EncodeTime(14, 5, 9, 0); }};
    // Declared after the maps and the request log that its function uses, so it is built after
    // them and removed before them.
    testsupport::ScopedPriceFunction m_price{
        [this](const TPriceRequestValues& values, TClientDataSet& reply, Variant&, Variant& result) {
            requests.push_back(values);
            if (const auto refusal = refusals.find(values[2]); refusal != refusals.end()) {
                // A refusal is text in the result, with the reply left unopened; acceptance is
                // true in the result, with the price in one reply record.
                result = Variant(refusal->second);
                return;
            }
            reply.CreateDataSet();
            reply.Append();
            reply.FieldByName("VRPRECO").SetAsFloat(prices.count(values[2]) ? prices[values[2]] : 10);
            reply.Post();
            result = Variant(true);
        }};
};

TEST_F(PricedSearch, eachRowShowsItsCurrentPriceOrGreyedOutWhyItIsRefused) {
    // Sets how money is written and which language the reasons are in, so it has to be in place
    // before the dialog opens.
    const testsupport::ScopedLocaleEnvironment brazilianTill("pt_BR.UTF-8");
    prices = {{"1001", 30}, {"1002", 45.5}};
    refusals = {{"1003", "BLOQUEADO"}, {"2001", "PRECNCAD"}, {"2002", "PRECZERO"}, {"1004", "bloqueado"}};
    search([&](SearchDialog& dialog) {
        paint(dialog);
        QAbstractItemModel* model = dialog.results()->model();
        ASSERT_EQ(model->columnCount(), 3);
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Preço");
        // Rows follow kProducts, so row 3 is 2001, refused with PRECNCAD and shown as "Sem preço".
        // Row 5 gets the code in lower case, which is not a known code and is shown unchanged. The
        // amounts have a no-break space after the currency sign.
        const struct {
            int row;
            const char* shown;
            bool greyed;
        } cases[] = {{0, "R$\u00A030,00", false}, {1, "R$\u00A045,50", false}, {2, "Bloqueado", true},
                     {3, "Sem preço", true},      {4, "Preço zero", true},     {5, "bloqueado", true}};
        for (const auto& c : cases) {
            EXPECT_EQ(cellText(dialog, c.row, 2), QString::fromUtf8(c.shown)) << c.row;
            EXPECT_EQ(greyed(dialog, c.row), c.greyed) << c.row;
        }
        dialog.reject();
    });
}

TEST_F(PricedSearch, asksWithTheContextTheCandidatesCodeAndTheTimeOncePerRow) {
    search([&](SearchDialog& dialog) {
        paint(dialog);
        // The second paint finds the prices already there: six candidates, six requests, not
        // twelve.
        paint(dialog);
        EXPECT_EQ(dialog.priceRequests(), 6) << "painted twice, asked once";
        dialog.reject();
    });
    ASSERT_FALSE(requests.empty());
    // The first request is for the first row. The candidate's code stands third, between values
    // from the context, and the time is next to last.
    EXPECT_EQ(requests.front(), (TPriceRequestValues{"0001", "C1", "1001", "01", "T2", "1405", "S"}));
}

TEST_F(PricedSearch, asksOnlyForTheRowsOnScreenAsTheOperatorScrolls) {
    appendFlavours(200, "1");
    list.First();
    search([&](SearchDialog& dialog) {
        paint(dialog);
        // An upper bound that follows the dialog's size: a viewport 400 pixels high allows 400 /
        // 40 + 2 = 12 requests, far fewer than the 206 candidates.
        const int onScreen = dialog.results()->viewport()->height() / 40 + 2;
        const int firstPage = dialog.priceRequests();
        EXPECT_GT(firstPage, 0);
        EXPECT_LE(firstPage, onScreen) << "of 206 candidates";
        key(dialog, Qt::Key_End);
        // Sixty page-downs pass 206 rows even at four rows a page. Nothing is painted between
        // them, so the rows in the middle, such as P100, are never asked for.
        for (int i = 0; i < 60; ++i) key(dialog, Qt::Key_PageDown);
        paint(dialog);
        const std::vector<std::string> codes = askedCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), "P199"), 1) << "the last row, now on screen";
        EXPECT_EQ(std::count(codes.begin(), codes.end(), "P100"), 0) << "never on screen";
        dialog.reject();
    });
}

// A price is the price when the search opens: the next search asks again, for the rows it
// shows from the top, whatever the last one had scrolled to.
TEST_F(PricedSearch, eachSearchAsksThePricesOfItsOwnRowsOnScreen) {
    appendFlavours(200);
    list.First();
    int firstPage = 0;
    search([&](SearchDialog& dialog) {
        paint(dialog);
        // The first page's count is kept for the second search, whose own count must start from
        // zero and come to the same number.
        firstPage = dialog.priceRequests();
        for (int i = 0; i < 60; ++i) key(dialog, Qt::Key_PageDown);
        paint(dialog);
        dialog.reject();
    });
    // Empties the log, so the codes read at the end belong to the second search alone.
    requests.clear();
    // In the first search this product cost the default 10. The new price appears only if the
    // second search asks again instead of keeping the old answer.
    prices["1001"] = 31;
    search([&](SearchDialog& dialog) {
        paint(dialog);
        EXPECT_EQ(dialog.priceRequests(), firstPage);
        EXPECT_EQ(cellText(dialog, 0, 2), "$31.00");
        dialog.reject();
    });
    const std::vector<std::string> codes = askedCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "1001"), 1);
    // P199 was on screen when the last search closed. A request for it here would mean the scroll
    // position had carried over.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "P199"), 0) << "the last search's last row";
}

TEST_F(PricedSearch, aGreyedRowCanStillBeChosenForTheCallersOwnCheck) {
    refusals = {{"1003", "BLOQUEADO"}};
    const bool chosen = search([&](SearchDialog& dialog) {
        // Açaí is the one match and it is refused, so the highlight rests on it for want of an
        // accepted row, and Return must still choose it.
        type(dialog, "acai");
        paint(dialog);
        ASSERT_TRUE(greyed(dialog, 0));
        key(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(current("CDPRODUTO"), "1003");
}

// OK on what the dialog offers adds a product: the highlight starts on the first row the price
// function accepts, from the list's current record on, and after narrowing on the first match
// accepted; with none accepted it rests on the first.
TEST_F(PricedSearch, highlightsTheFirstRowThePriceFunctionAccepts) {
    // View rows 0, 1 and 3 are refused. "calabresa" leaves rows 0 and 3, both refused, so the
    // highlight falls back to the first. "broto" leaves rows 3 and 4, and it skips to 4.
    refusals = {{"1001", "BLOQUEADO"}, {"1002", "PRECNCAD"}, {"2001", "BLOQUEADO"}};
    search([&](SearchDialog& dialog) {
        EXPECT_EQ(dialog.highlightedViewRow(), 2) << "Açaí, after two refused";
        type(dialog, "calabresa");
        EXPECT_EQ(dialog.highlightedViewRow(), 0) << "both refused: the first";
        dialog.searchText()->clear();
        type(dialog, "broto");
        EXPECT_EQ(dialog.highlightedViewRow(), 4) << "Mussarela Broto, after the refused Calabresa";
        dialog.reject();
    });
    // Record 4 is view row 3, which is refused, so the highlight starts on row 4 and Return alone
    // chooses 2002. Rows 2 and 5 are accepted as well, but one lies before the current record and
    // the other further on.
    list.SetRecNo(4);
    const bool chosen = search([&](SearchDialog& dialog) { key(dialog, Qt::Key_Return); });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(current("CDPRODUTO"), "2002");
}

TEST_F(PricedSearch, withoutAContextNoPriceIsShownOrAsked) {
    // Undoes the context set in SetUp. The price function is still installed, so any request made
    // without a context would be logged.
    SetSearchPriceContext(std::nullopt);
    search([&](SearchDialog& dialog) {
        paint(dialog);
        EXPECT_EQ(dialog.results()->model()->columnCount(), 2);
        dialog.reject();
    });
    EXPECT_TRUE(requests.empty());
}

// Calls the translation directly, with no dialog. Known codes become readable reasons in the
// language in use, other text passes through unchanged, and an empty error still yields a general
// reason, so a refused row is never left blank.
TEST(CandidatePriceReasons, hostCodesReadAsTheirMeaningAnythingElseAsItIs) {
    const testsupport::ScopedLocaleEnvironment brazilianTill("pt_BR.UTF-8");
    const struct {
        const char* error;
        const char* reason;
    } cases[] = {
        {"BLOQUEADO", "Bloqueado"},
        {"PRECNCAD", "Sem preço"},
        {"PRECZERO", "Preço zero"},
        {"TABENCAD", "Sem tabela de preço"},
        {"DTCLI", "Tabela do cliente fora da vigência"},
        {"DTLOJ", "Tabela da loja fora da vigência"},
        {"DTPAR", "Tabela padrão fora da vigência"},
        {"The price function has no open database session", "The price function has no open database session"},
        {"", "Preço recusado"},
    };
    for (const auto& c : cases) EXPECT_EQ(CandidatePrices::Reason(c.error), c.reason) << c.error;
}

}  // namespace

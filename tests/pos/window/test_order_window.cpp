// The demo's order window, built on the real module library (loaded as the till loads it) and
// driven as the operator drives it: confirmed combinations become order lines with their
// flavours, items sold alone plain lines, lines are removed, and a new order or leaving asks
// before an order is discarded. The till is a Brazilian one (pt_BR) unless a test says otherwise.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>

#include "host/Mensagem.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "pos/CombinationModule.h"
#include "pos/OrderWindow.h"
#include "records/Records.h"
#include "tests/support/HostSeams.h"
#include "tests/support/RtlSeams.h"

namespace {

// One product of a packet. The price stays text with a decimal comma until ResultPacket parses it,
// so these rows can be built before the fixture has set the Brazilian locale.
struct Row {
    const char* product;
    const char* name;
    double share;
    const char* price;  // "" leaves VRPRECO empty
};

// Packs the rows as the packet addCombination takes: a list in the ListaDestFields layout, with
// the same group number in IDTIPOPROD on every row. The group ties the combination to its menu
// button, so "1" becomes "Pizza Grande". Call it while a decimal-comma locale is in force, because
// StrToFloat has to read "45,5".
Variant ResultPacket(const std::string& group, const std::vector<Row>& rows) {
    TClientDataSet list;
    list.SetFieldDefs(ListaDestFields());
    list.CreateDataSet();
    for (const Row& row : rows) {
        list.Append();
        list.FieldByName("CDPRODUTO").SetAsString(row.product);
        list.FieldByName("NMPRODUTO").SetAsString(row.name);
        list.FieldByName("IDTIPOPROD").SetAsString(group);
        list.FieldByName("VRQUANT").SetAsFloat(row.share);
        // An empty price skips the assignment, since StrToFloat has no number to read in "" and
        // the field must stay unset rather than become zero.
        if (*row.price) list.FieldByName("VRPRECO").SetAsFloat(StrToFloat(row.price));
        list.Post();
    }
    return Variant(list.Data());
}

// The shares add up to exactly 1, with the odd thousandth on the first flavour. At 45,50 that
// gives 15,197, 15,1515 and 15,1515, which round to 15,20, 15,15 and 15,15 and still add up to
// 45,50.
const std::vector<Row> kThreeFlavours{{"1001", "Calabresa Grande", 0.334, "45,5"},
                                      {"1002", "Quatro Queijos Grande", 0.333, "45,5"},
                                      {"1003", "Portuguesa Grande", 0.333, "45,5"}};
const std::vector<Row> kTwoFlavours{{"2001", "Calabresa Broto", 0.5, "22"}, {"2002", "Mussarela Broto", 0.5, "22"}};

// Fixture with a small catalogue of two groups and two items sold alone, a window built on demand,
// and a record of the messages raised. Members are destroyed in reverse order, so the window goes
// before the catalogue and the module it was built on, and the locale is restored last.
class OrderEntry : public testing::Test {
protected:
    void SetUp() override {
        emptyCatalogue(m_catalogue);
        addMenuRow("01", "Pizza Grande", 2907084);
        addMenuRow("02", "Pizza Broto", 8421504);
        addItem("3001", "Esfiha de Carne", "ESF");
        addItem("5001", "Refrigerante 2 L", "BEB");
    }

    void addItem(const char* code, const char* name, const char* family) {
        TClientDataSet& items = m_catalogue.items;
        items.Append();
        items.FieldByName("CDPRODUTO").SetAsString(code);
        items.FieldByName("NMPRODUTO").SetAsString(name);
        items.FieldByName("CDFAMILISALD").SetAsString(family);
        items.Post();
    }

    // Colours are whole numbers with red in the lowest byte: 2907084 is 0x2C5BCC, so red 0xCC,
    // green 0x5B, blue 0x2C. The caption colour 16777215 is 0xFFFFFF, white.
    void addMenuRow(const char* number, const char* caption, int colour) {
        TClientDataSet& menu = m_catalogue.menu;
        menu.Append();
        menu.FieldByName("NRBUTTON").SetAsString(number);
        menu.FieldByName("DSBUTTON").SetAsString(caption);
        menu.FieldByName("NRCOLORBACK").SetAsFloat(colour);
        menu.FieldByName("NRCOLORTEXT").SetAsFloat(16777215);
        menu.FieldByName("NRLIMPRODCOM").SetAsFloat(3);
        menu.Post();
    }

    // Builds and shows a fresh window from the catalogue as it stands, so extra groups and items
    // must be added before the call. A second call destroys the earlier window, and references to
    // it no longer hold. The default pricing carries no price function: combinations then use the
    // prices in their packet, and a touched item is refused.
    OrderWindow& window(OrderPricing pricing = {}) {
        m_window = std::make_unique<OrderWindow>(m_module, m_catalogue, std::move(pricing));
        m_window->show();
        return *m_window;
    }

    // The order as the operator reads it: one "text | amount" per table row, the no-break spaces
    // of the amounts written as blanks.
    std::vector<std::string> shown() const {
        // Widgets are found by object name, and findChild gives null for an unknown one, so
        // renaming a widget in the window breaks these helpers.
        auto* table = m_window->findChild<QTableWidget*>("orderLines");
        std::vector<std::string> rows;
        // Column 0 holds the text and column 1 the amount. Both cells must exist in every row, as
        // item() is null for an unset one; trimmed() drops any indentation of the flavours.
        for (int r = 0; r < table->rowCount(); ++r)
            rows.push_back(read(table->item(r, 0)->text().trimmed() + " | " + table->item(r, 1)->text()));
        return rows;
    }
    std::string total() const { return read(m_window->findChild<QLabel*>("orderTotal")->text()); }
    // This hides the difference between the two kinds of space, so a test about the no-break space
    // itself must compare the widget's raw text.
    static std::string read(QString text) { return text.replace(QChar(0x00A0), ' ').toStdString(); }
    QPushButton* button(const char* name) const { return m_window->findChild<QPushButton*>(name); }

    // Clicks a button of the order window; the question it asks, if any, is answered by
    // clicking answer ("" records that none was asked and clicks nothing).
    bool clickAndAnswer(const char* name, const char* answer) {
        bool asked = false;
        // Queued before the click because a modal question keeps mouseClick from returning until
        // it is answered. The timer then fires inside the question's own event loop and finds it
        // as the active modal widget.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) return;
            asked = true;
            EXPECT_EQ(box->objectName(), "discardQuestion");
            EXPECT_EQ(box->parentWidget(), m_window.get()) << "centred over the order window";
            // If a question appears where none was expected, it is still closed through keepOrder.
            // The click can then return, and the test fails on the result instead of waiting for
            // an answer.
            auto* chosen = box->findChild<QPushButton*>(*answer ? answer : "keepOrder");
            ASSERT_NE(chosen, nullptr) << answer;
            chosen->click();
        });
        QTest::mouseClick(button(name), Qt::LeftButton);
        // Without a question the timer has not fired yet. It must run here, while asked, which the
        // lambda holds by reference, still exists.
        QApplication::processEvents();
        return asked;
    }

    // Declared first so that the locale is in place before the module is loaded and until
    // everything else is gone.
    testsupport::ScopedLocaleEnvironment m_brazilianTill{"pt_BR.UTF-8"};
    // The module is given the folder that holds the library, not the path of the library itself.
    CombinationModule m_module{std::filesystem::path(TAV_MODULE_FILE).parent_path().string()};
    Catalogue m_catalogue;
    std::unique_ptr<OrderWindow> m_window;
    std::vector<std::string> m_notices;
    // Declared after m_notices, which its callback fills, so the callback is removed before the
    // list is destroyed.
    testsupport::ScopedMensagem m_mensagem{[this](const TMensagemCall& call) { m_notices.push_back(call.text); }};
};

TEST_F(OrderEntry, aConfirmedCombinationIsOneLineAtTheKeptPriceWithItsFlavoursUnderIt) {
    OrderWindow& order = window();
    // No price function is set, so the 45,5 in the packet is the price of the line.
    order.addCombination(ResultPacket("1", kThreeFlavours));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Pizza Grande \u2014 3 sabores | R$ 45,50", "1/3 Calabresa | R$ 15,20",
                                                 "1/3 Quatro Queijos | R$ 15,15", "1/3 Portuguesa | R$ 15,15"}));
    // Truncating would give 15,19 + 15,15 + 15,15 = 45,49.
    EXPECT_EQ(total(), "Total: R$ 45,50") << "not the sum of truncated shares, 45,49";
}

TEST_F(OrderEntry, underTheShareOnlyRuleTheLineIsEachFlavoursOwnPriceTimesItsShareRoundedOnce) {
    std::vector<std::string> asked;
    // The function gets the product codes and answers with one price for each, in the same order.
    // Because asked is overwritten by a call, finding all three codes in it shows that they came
    // in a single request.
    OrderPricing pricing{ChargeRule::ShareOnly, [&](const std::vector<std::string>& codes) {
                             asked = codes;
                             return std::vector<double>{30, 45.5, 40};
                         }};
    OrderWindow& order = window(pricing);
    // The packet carries no prices, so the amounts can come from nowhere but the price function.
    order.addCombination(ResultPacket("1", {{"1001", "Calabresa Grande", 0.334, ""},
                                            {"1002", "Quatro Queijos Grande", 0.333, ""},
                                            {"1003", "Portuguesa Grande", 0.333, ""}}));
    EXPECT_EQ(asked, (std::vector<std::string>{"1001", "1002", "1003"}));
    // 30 x 0,334 = 10,02, 45,5 x 0,333 = 15,1515 and 40 x 0,333 = 13,32. The line is their
    // unrounded sum, 38,4915, rounded once to 38,49.
    EXPECT_EQ(shown(), (std::vector<std::string>{"Pizza Grande \u2014 3 sabores | R$ 38,49", "1/3 Calabresa | R$ 10,02",
                                                 "1/3 Quatro Queijos | R$ 15,15", "1/3 Portuguesa | R$ 13,32"}));
}

TEST_F(OrderEntry, aFlavourWhosePriceIsRefusedKeepsTheCombinationOutOfTheOrderAndSaysWhy) {
    OrderPricing pricing{ChargeRule::ShareOnly,
                         [](const std::vector<std::string>&) -> std::vector<double> { throw Exception("BLOQUEADO"); }};
    OrderWindow& order = window(pricing);
    // The exception from the price function must not escape addCombination: it ends as one message
    // carrying the exception's text, and no part of the combination is added.
    order.addCombination(ResultPacket("1", kThreeFlavours));
    EXPECT_TRUE(order.order().empty());
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_NE(m_notices[0].find("BLOQUEADO"), std::string::npos) << m_notices[0];
    EXPECT_EQ(total(), "Total: R$ 0,00");
}

TEST_F(OrderEntry, aCallLeftOrEndedByAnErrorAddsNothing) {
    OrderWindow& order = window();
    // A Null and an unassigned Variant both hold no packet, and both must be accepted without
    // adding a line.
    order.addCombination(Variant::Null());
    order.addCombination(Variant());
    EXPECT_TRUE(shown().empty());
}

TEST_F(OrderEntry, anyRowOfALineSelectsTheWholeLineWhichRemoveTakesAway) {
    OrderWindow& order = window();
    order.addCombination(ResultPacket("1", kThreeFlavours));
    order.addCombination(ResultPacket("2", kTwoFlavours));
    // 45,50 + 22,00. The first combination fills table rows 0 to 3 and the second rows 4 to 6.
    EXPECT_EQ(total(), "Total: R$ 67,50");
    EXPECT_FALSE(button("removeLine")->isEnabled()) << "nothing chosen yet";
    auto* table = m_window->findChild<QTableWidget*>("orderLines");
    table->setCurrentCell(2, 0);  // a flavour of the first line
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 4) << "the combination and its three flavours";
    ASSERT_TRUE(button("removeLine")->isEnabled());
    QTest::mouseClick(button("removeLine"), Qt::LeftButton);
    // The second line moves up to row 0 unchanged, and the button is disabled again because the
    // removal leaves nothing selected.
    EXPECT_EQ(shown(), (std::vector<std::string>{"Pizza Broto \u2014 2 sabores | R$ 22,00", "1/2 Calabresa | R$ 11,00",
                                                 "1/2 Mussarela | R$ 11,00"}));
    EXPECT_EQ(total(), "Total: R$ 22,00");
    EXPECT_FALSE(button("removeLine")->isEnabled());
}

// One press of a button with the answer given and the state expected afterwards. The entries are
// filled by position, so the order of these fields matters. orderKept tells whether the window's
// order still holds lines, which is false for an order that was empty from the start.
struct DiscardCase {
    const char* name;
    const char* button;  // "newOrder" or "leave"
    bool withLine;
    const char* answer;  // "discardOrder", "keepOrder"; "" when no question is expected
    bool asked;
    bool orderKept;
    bool windowOpen;
};

class Discard : public OrderEntry, public testing::WithParamInterface<DiscardCase> {};

TEST_P(Discard, aNonEmptyOrderIsDiscardedOnlyWhenTheOperatorAgrees) {
    const DiscardCase& c = GetParam();
    OrderWindow& order = window();
    if (c.withLine) order.addCombination(ResultPacket("1", kThreeFlavours));
    // This must come first, as the checks below read the state the click and its answer leave
    // behind.
    EXPECT_EQ(clickAndAnswer(c.button, c.answer), c.asked);
    EXPECT_EQ(!order.order().empty(), c.orderKept);
    EXPECT_EQ(order.isVisible(), c.windowOpen);
}

// The last argument names the tests after their case; GoogleTest needs those names unique and made
// of letters, digits and underscores. In the last case the window closes with its lines still in
// the order: leaving does not empty it, whereas a new order does.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Discard,
    testing::Values(DiscardCase{"NewOrderOnAnEmptyOrderAsksNothing", "newOrder", false, "", false, false, true},
                    DiscardCase{"NewOrderKeptByTheOperator", "newOrder", true, "keepOrder", true, true, true},
                    DiscardCase{"NewOrderDiscarded", "newOrder", true, "discardOrder", true, false, true},
                    DiscardCase{"LeavingAnEmptyOrderAsksNothing", "leave", false, "", false, false, false},
                    DiscardCase{"LeavingKeptByTheOperator", "leave", true, "keepOrder", true, true, true},
                    DiscardCase{"LeavingDiscards", "leave", true, "discardOrder", true, true, false}),
    [](const testing::TestParamInfo<DiscardCase>& info) { return std::string(info.param.name); });

TEST_F(OrderEntry, removeLooksUnavailableUntilALineIsChosen) {
    OrderWindow& order = window();
    order.addCombination(ResultPacket("2", kTwoFlavours));
    // Lets pending layout and paint events run, so that the button has its final size before it is
    // grabbed.
    QApplication::processEvents();
    // Reads the fill 8 pixels in from the left edge at half height, clear of the caption.
    const auto fill = [this] {
        const QImage image = button("removeLine")->grab().toImage();
        return image.pixel(8, image.height() / 2);
    };
    EXPECT_EQ(fill(), qRgb(0xCC, 0xCC, 0xCC));
    m_window->findChild<QTableWidget*>("orderLines")->setCurrentCell(0, 0);
    EXPECT_EQ(fill(), qRgb(0xCC, 0x5B, 0x2C));
}

TEST_F(OrderEntry, groupButtonsShowTheirGroupsColour) {
    // The returned reference is not needed, but button() searches m_window, which is null until
    // this call.
    window();
    QApplication::processEvents();
    // The catalogue's button numbers "01" and "02" become the object names group1 and group2.
    // 2907084 is 0x2C5BCC with red lowest, hence CC 5B 2C, and 8421504 is 0x808080, the same grey
    // either way round.
    const std::map<std::string, QRgb> expected{{"group1", qRgb(0xCC, 0x5B, 0x2C)}, {"group2", qRgb(0x80, 0x80, 0x80)}};
    for (const auto& [name, colour] : expected) {
        QPushButton* group = button(name.c_str());
        ASSERT_NE(group, nullptr) << name;
        const QImage image = group->grab().toImage();
        EXPECT_EQ(image.pixel(8, image.height() / 2), colour) << name;
    }
}

// Items sold alone: each touch of an item's button is one more of it, at the till's price now.
TEST_F(OrderEntry, anItemsButtonAddsAPlainLineWhoseQuantityGrowsWithEachTouch) {
    std::vector<std::string> asked;
    OrderPricing pricing{ChargeRule::HighestPrice, [&](const std::vector<std::string>& codes) {
                             // Codes are appended rather than replaced, so the list shows the
                             // price being asked again at every touch. The combination's codes are
                             // absent: under HighestPrice its price comes from the packet.
                             asked.insert(asked.end(), codes.begin(), codes.end());
                             return std::vector<double>(codes.size(), codes.front() == "3001" ? 6.5 : 12.0);
                         }};
    OrderWindow& order = window(pricing);
    order.addCombination(ResultPacket("2", kTwoFlavours));
    QTest::mouseClick(button("item3001"), Qt::LeftButton);
    QTest::mouseClick(button("item5001"), Qt::LeftButton);
    QTest::mouseClick(button("item3001"), Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<std::string>{"3001", "5001", "3001"}));
    // The second touch of 3001 raises the quantity on its existing line, 2 x 6,50 = 13,00, and the
    // line keeps its place before the drink. The total is 22 + 13 + 12 = 47.
    EXPECT_EQ(shown(), (std::vector<std::string>{"Pizza Broto \u2014 2 sabores | R$ 22,00", "1/2 Calabresa | R$ 11,00",
                                                 "1/2 Mussarela | R$ 11,00", "2 \u00D7 Esfiha de Carne | R$ 13,00",
                                                 "Refrigerante 2 L | R$ 12,00"}));
    EXPECT_EQ(total(), "Total: R$ 47,00");
    auto* table = m_window->findChild<QTableWidget*>("orderLines");
    // Rows 0 to 2 belong to the combination, so row 3 is the esfiha line; removing it takes 13
    // from 47.
    table->setCurrentCell(3, 0);
    QTest::mouseClick(button("removeLine"), Qt::LeftButton);
    EXPECT_EQ(total(), "Total: R$ 34,00") << "both esfihas go with their line";
}

TEST_F(OrderEntry, anItemWhosePriceIsRefusedStaysOutOfTheOrderAndSaysWhy) {
    OrderWindow& order = window({ChargeRule::HighestPrice, [](const std::vector<std::string>&) -> std::vector<double> {
                                     throw Exception("PRECNCAD");
                                 }});
    QTest::mouseClick(button("item3001"), Qt::LeftButton);
    EXPECT_TRUE(order.order().empty());
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0], "O item não entrou no pedido: o preço foi recusado (PRECNCAD).");
    // This replaces the window, so order no longer refers to a living one and the check below goes
    // through m_window.
    window();  // a till without its own price function
    QTest::mouseClick(button("item5001"), Qt::LeftButton);
    EXPECT_TRUE(m_window->order().empty());
    // The messages belong to the fixture, not to a window: one from the first window and one from
    // the second.
    EXPECT_EQ(m_notices.size(), 2u);
}

// An amount is one word to the line breaker: "R$" and "52,00" never part.
TEST_F(OrderEntry, amountsAreJoinedByANoBreakSpace) {
    OrderWindow& order = window();
    order.addCombination(ResultPacket("1", kThreeFlavours));
    auto* table = m_window->findChild<QTableWidget*>("orderLines");
    // Compared without read(), which would turn the no-break space into a blank.
    EXPECT_EQ(table->item(0, 1)->text(), QString::fromUtf8("R$\u00A045,50"));
    EXPECT_TRUE(m_window->findChild<QLabel*>("orderTotal")->text().endsWith(QString::fromUtf8("R$\u00A045,50")));
}

// The question before an order is discarded is one of the till's boxes: its answers are large
// touch buttons in the till's colours, not a desktop's small text buttons.
TEST_F(OrderEntry, theDiscardQuestionAnswersWithTouchButtons) {
    OrderWindow& order = window();
    order.addCombination(ResultPacket("1", kThreeFlavours));
    struct Seen {
        int height = 0;
        QRgb fill = 0;
    };
    std::map<std::string, Seen> seen;
    QString text;
    // As in clickAndAnswer, the timer must be queued before the click. It copies what the test
    // needs, because the box is closed by the time mouseClick returns.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        // The box has only just opened; its layout must be settled before heights and pixels are
        // read.
        QApplication::processEvents();
        for (const char* name : {"discardOrder", "keepOrder"}) {
            auto* answer = box->findChild<QPushButton*>(name);
            ASSERT_NE(answer, nullptr) << name;
            const QImage image = answer->grab().toImage();
            seen[name] = {answer->height(), image.pixel(12, image.height() / 2)};
        }
        text = box->findChild<QLabel*>("discardText")->text();
        // Must come last, since it closes the box. Keeping the order also leaves it non-empty for
        // the final check.
        box->findChild<QPushButton*>("keepOrder")->click();
    });
    QTest::mouseClick(button("newOrder"), Qt::LeftButton);
    EXPECT_EQ(read(text), "Descartar o pedido em andamento? Total: R$ 45,50");
    EXPECT_GE(seen["discardOrder"].height, button("newOrder")->height()) << "as tall as the till's own buttons";
    EXPECT_GE(seen["keepOrder"].height, button("newOrder")->height());
    EXPECT_EQ(seen["discardOrder"].fill, qRgb(0xCC, 0x5B, 0x2C));
    EXPECT_EQ(seen["keepOrder"].fill, qRgb(0x22, 0xDD, 0x64));
    EXPECT_FALSE(order.order().empty());
}

// The smallest the window can be laid out fits a 1920 x 1080 display at a scale factor of 2
// (960 x 540 logical pixels), in each language, with three groups and four items as seeded.
TEST_F(OrderEntry, fitsAFullHdDisplayAtTwiceTheScale) {
    // Added before the first window() call, because the window is built from the catalogue as it
    // is then.
    addMenuRow("03", "Pizza Doce", 11355278);
    addItem("3002", "Esfiha de Queijo", "ESF");
    addItem("5002", "Suco de Laranja", "BEB");
    // Built once, before the loop changes the locale, as "45,5" needs the decimal comma.
    const Variant pizza = ResultPacket("1", kThreeFlavours);
    for (const char* locale : {"pt_BR.UTF-8", "en_US.UTF-8", "es_ES.UTF-8"}) {
        // Set before the window is built so that its captions are in this language, and restored
        // at the end of the pass.
        const testsupport::ScopedLocaleEnvironment language(locale);
        OrderWindow& order = window();
        order.addCombination(pizza);
        // The larger of the layout's own minimum and any explicit minimum, taken separately for
        // width and height.
        const QSize smallest = order.minimumSizeHint().expandedTo(order.minimumSize());
        EXPECT_LE(smallest.width(), 960) << locale;
        EXPECT_LE(smallest.height(), 540) << locale;
    }
}

TEST_F(OrderEntry, fillsTheAvailableAreaOfItsDisplay) {
    // Built here and not through window(), which would already have shown it at its ordinary size.
    OrderWindow order(m_module, m_catalogue, {});
    order.showFillingTheDisplay();
    QApplication::processEvents();
    // frameGeometry includes the window frame, and availableGeometry leaves out space the desktop
    // reserves, such as a task bar.
    EXPECT_EQ(order.frameGeometry(), order.screen()->availableGeometry());
}

}  // namespace

// The view: order by index or sort fields, the filter, and searches through them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "DataSetSupport.h"
#include "platform/rtl/Conversions.h"

namespace {

using namespace dataset_test;

// Names that differ in case and accent and repeat; quantities that repeat or are missing.
const std::vector<Item> kSixItems = {{"P1", "pizza", 0.5, "1"},  {"P2", "Pizza", std::nullopt, "2"},
                                     {"P3", "calzone", 10, "1"}, {"P4", "pizza", 2, "2"},
                                     {"P5", "água", 0.5, "1"},   {"P6", "bauru", 0.25, "1"}};

// Gives each test a new list with the six items, in natural order and without a filter, so that
// the expected codes can be worked out from the table above.
class DataSetView : public ::testing::Test {
protected:
    void SetUp() override { MakeItemList(list, kSixItems); }
    TClientDataSet list{"cdsItens"};
};

TEST_F(DataSetView, sortsByTypeStablyAndRestoresNaturalOrder) {
    // With GRP;QTY, group 1 comes first as 0.25, 0.5, 0.5, 10, which is P6, P1, P5, P3: the tie
    // between P1 and P5 keeps their natural order. Group 2 follows with P2, which has no quantity,
    // before P4.
    const struct {
        const char* fields;
        Codes order;
    } cases[] = {
        // numbers numerically, no value first, equal keys in natural order
        {"QTY", {"P2", "P6", "P1", "P5", "P4", "P3"}},
        // text bytewise and case-sensitive: capitals first, accented letters last
        {"NAME", {"P2", "P6", "P3", "P1", "P4", "P5"}},
        {"GRP;QTY", {"P6", "P1", "P5", "P3", "P2", "P4"}},
        {"", {"P1", "P2", "P3", "P4", "P5", "P6"}},
    };
    // The cases run on one list, so each order replaces the one before, and the empty one at the
    // end has to bring back the natural order after three sorts.
    for (const auto& c : cases) {
        list.SetIndexFieldNames(c.fields);
        EXPECT_EQ(ViewColumn(list, "CODE"), c.order) << c.fields;
    }
}

TEST_F(DataSetView, changingTheOrderKeepsTheCurrentRecord) {
    ASSERT_TRUE(list.Locate("CODE", "P3"));
    list.SetIndexFieldNames("NAME");
    EXPECT_EQ(Current(list), "P3");
    // Only Pizza and bauru come before calzone in this order, so P3 is the third record.
    EXPECT_EQ(list.RecNo(), 3);
}

// A new order is made when a record is first read in it: whatever comes first (a move, a read,
// a write, another order) finds the records in that order and the cursor on the record it kept.
TEST(DataSetNewOrder, theFirstActionSeesTheOrderAndTheKeptRecord) {
    // Each case starts on P1, the fourth record in name order. Next therefore reaches P4, and
    // deleting P1 leaves the cursor on P4, which moves up into its place. Renaming P1 to "a" puts
    // it between Pizza and bauru, and the cursor goes with it.
    const struct {
        const char* action;
        std::function<void(TClientDataSet&)> act;
        Codes order;
        std::string current;
    } cases[] = {
        {"read", [](TClientDataSet&) {}, {"P2", "P6", "P3", "P1", "P4", "P5"}, "P1"},
        {"next", [](TClientDataSet& l) { l.Next(); }, {"P2", "P6", "P3", "P1", "P4", "P5"}, "P4"},
        {"first", [](TClientDataSet& l) { l.First(); }, {"P2", "P6", "P3", "P1", "P4", "P5"}, "P2"},
        {"last", [](TClientDataSet& l) { l.Last(); }, {"P2", "P6", "P3", "P1", "P4", "P5"}, "P5"},
        {"append",
         [](TClientDataSet& l) {
             AddItems(l, {{"P0", "aaa"}});
         },
         {"P2", "P0", "P6", "P3", "P1", "P4", "P5"},
         "P0"},
        {"delete", [](TClientDataSet& l) { l.Delete(); }, {"P2", "P6", "P3", "P4", "P5"}, "P4"},
        {"edit",
         [](TClientDataSet& l) {
             l.Edit();
             l.FieldByName("NAME").SetAsString("a");
             l.Post();
         },
         {"P2", "P1", "P6", "P3", "P4", "P5"},
         "P1"},
        {"another order",
         [](TClientDataSet& l) { l.SetIndexFieldNames("QTY"); },
         {"P2", "P6", "P1", "P5", "P4", "P3"},
         "P1"},
    };
    for (const auto& c : cases) {
        // A new list for each case, so that no order made by an earlier action is there to be
        // used.
        TClientDataSet list;
        MakeItemList(list, kSixItems);
        list.SetIndexFieldNames("NAME");  // on P1, the first record
        // The number of records does not depend on their order, so it must be right before a
        // record is read in the new one.
        EXPECT_EQ(list.RecordCount(), 6) << c.action;
        c.act(list);
        // The cursor is checked before the whole column is read, so that the record is found by
        // this read and not with the help of the next check.
        EXPECT_EQ(Current(list), c.current) << c.action;
        EXPECT_EQ(ViewColumn(list, "CODE"), c.order) << c.action;
        // RecNo counts from 1: P1 at index 3 of the expected order is record 4.
        EXPECT_EQ(list.RecNo(), std::find(c.order.begin(), c.order.end(), c.current) - c.order.begin() + 1) << c.action;
    }
}

// The same random actions on two lists, one of which reads its current record after every action
// (so its orders are always made at once): whenever an order is made, both agree on the records
// shown, their order and the cursor.
TEST(DataSetNewOrder, actionsAgreeWhetherAnOrderIsMadeAtOnceOrLater) {
    // The names are one of four letters and the quantities one of three numbers or none, so most
    // orders have many ties, which both lists must break in the same way.
    const char* const orders[] = {"", "NAME", "QTY", "GRP;NAME", "NAME;QTY"};
    // The groups run from 1 to 3, so the last filter accepts all records: it is a filter in effect
    // that hides nothing.
    const char* const filters[] = {"GRP='1'", "GRP='2'", "GRP='1' OR GRP='2' OR GRP='3'"};
    // The fixed seed repeats the same actions in each run, so the step number in a failure is
    // enough to find it again.
    std::mt19937 random(20261219u);
    int code = 0;
    const auto item = [&] {
        ++code;
        // Values inside braces are worked out from left to right, so the random numbers are drawn
        // in a fixed order. As arguments of an ordinary call they could be drawn in any order, and
        // the run would depend on the compiler.
        return Item{"C" + std::to_string(code), std::string(1, static_cast<char>('a' + random() % 4)),
                    random() % 5 == 0 ? std::nullopt : std::optional<double>(random() % 3),
                    std::to_string(1 + random() % 3)};
    };
    TClientDataSet lazy;
    TClientDataSet eager;
    std::vector<Item> start;
    for (int i = 0; i < 30; ++i) start.push_back(item());
    MakeItemList(lazy, start);
    MakeItemList(eager, start);
    for (int step = 0; step < 3000; ++step) {
        // The action and its choice are drawn once, outside the function that acts, so that both
        // lists do the same. A draw inside it would give each list a different one.
        const unsigned action = random() % 10;
        const unsigned pick = random();
        const auto act = [&](TClientDataSet& list, const Item& added) {
            switch (action) {
                case 0:
                    list.SetIndexFieldNames(orders[pick % std::size(orders)]);
                    break;
                case 1:
                    list.SetFilter(filters[pick % std::size(filters)]);
                    break;
                case 2:
                    list.SetFiltered(!list.Filtered());
                    break;
                case 3:
                    AddItems(list, {added});
                    break;
                case 4:
                    // The view can be empty, by deletes or by the filter, and then there is no
                    // current record to delete or, in the next case, to edit.
                    if (!list.IsEmpty()) list.Delete();
                    break;
                case 5:
                    if (list.IsEmpty()) break;
                    list.Edit();
                    // Writes a field that most of the orders sort by, so the record may have to
                    // move, and with a filter in effect it moves within the filtered view.
                    list.FieldByName("NAME").SetAsString(std::string(1, static_cast<char>('a' + pick % 4)));
                    list.Post();
                    break;
                case 6:
                    list.Next();
                    break;
                case 7:
                    list.Prior();
                    break;
                case 8:
                    (pick % 2 ? list.First() : list.Last());
                    break;
                default:
                    // The code can belong to a record that was deleted, is hidden by the filter or
                    // was never added, so failed searches are compared too. At least 30 codes
                    // exist by now, so the remainder never divides by zero.
                    list.Locate("CODE", "C" + std::to_string(1 + pick % code));
                    break;
            }
        };
        // An item is made in each step, though only the add action stores it; one value is passed
        // to both lists, so they store the same record.
        const Item added = item();
        act(lazy, added);
        act(eager, added);
        // Only the reading matters here, not its result: it makes the order of this list at once,
        // after each action.
        if (!eager.IsEmpty()) Current(eager);
        // About three steps in four end here, so several actions can meet in the lazy list before
        // its order is made, such as a new order followed by a delete and an edit.
        if (random() % 4 != 0) continue;  // reading the lazy list makes its order too
        // Stops at the first difference, since the lists would go on differing in the steps after
        // it.
        ASSERT_EQ(ViewColumn(lazy, "CODE"), ViewColumn(eager, "CODE")) << "step " << step;
        ASSERT_EQ(lazy.RecNo(), eager.RecNo()) << "step " << step;
        // The columns were just found equal, so when this list has a current record the other one
        // has too.
        if (!lazy.IsEmpty()) {
            ASSERT_EQ(Current(lazy), Current(eager)) << "step " << step;
        }
        ASSERT_EQ(lazy.Eof(), eager.Eof()) << "step " << step;
        ASSERT_EQ(lazy.Bof(), eager.Bof()) << "step " << step;
    }
}

TEST_F(DataSetView, indexDefinitionsSelectTheOrderByName) {
    TIndexDefs& defs = list.IndexDefs();
    // Makes two indexes, CODE and NAME, each with the name of the field it sorts by.
    for (int i = 0; i < 2; ++i) defs.Add(list.Fields(i).FieldName(), list.Fields(i).FieldName());
    ASSERT_EQ(defs.Count(), 2);
    EXPECT_EQ(defs.Items(1).Name, "NAME");
    EXPECT_EQ(defs.Items(1).Fields, "NAME");
    list.SetIndexName(defs.Items(1).Name);
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"P2", "P6", "P3", "P1", "P4", "P5"}));
    // An index and sort fields replace each other: selecting the index leaves no sort fields, and
    // setting sort fields below clears the index name.
    EXPECT_EQ(list.IndexFieldNames(), "");

    list.SetIndexFieldNames("QTY");  // the sort fields replace the index
    EXPECT_EQ(list.IndexName(), "");
    list.SetIndexName("NAME");
    defs.Delete(1);  // deleting the active index returns to natural order
    EXPECT_EQ(list.IndexName(), "");
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"P1", "P2", "P3", "P4", "P5", "P6"}));
    // The index in front of the deleted one keeps its position.
    EXPECT_EQ(defs.IndexOf("CODE"), 0);

    // An index name can be used only once, and positions past the end and unknown names are
    // refused rather than ignored.
    EXPECT_THROW(defs.Add("CODE", "CODE"), EDatabaseError);
    EXPECT_THROW(defs.Items(5), EDatabaseError);
    EXPECT_THROW(defs.Delete(5), EDatabaseError);
    EXPECT_THROW(list.SetIndexName("NOPE"), EDatabaseError);
    defs.Clear();
    EXPECT_EQ(defs.Count(), 0);
}

TEST_F(DataSetView, badOrdersLeaveTheViewAsItWas) {
    list.SetIndexFieldNames("QTY");
    list.Last();
    // The first field exists, but one unknown field refuses the whole order, so the list stays
    // sorted by QTY with the cursor on P3, the largest quantity.
    EXPECT_THROW(list.SetIndexFieldNames("QTY;NOPE"), EDatabaseError);
    EXPECT_EQ(list.IndexFieldNames(), "QTY");
    EXPECT_EQ(Current(list), "P3");
    // The definition is accepted with an unknown field; the error comes when the index is
    // selected, and the order in effect then stays.
    list.IndexDefs().Add("BAD", "NOPE");
    EXPECT_THROW(list.SetIndexName("BAD"), EDatabaseError);
    EXPECT_EQ(list.IndexFieldNames(), "QTY");
}

TEST_F(DataSetView, filtersSelectExactlyTheNamedRecordsInTheCurrentOrder) {
    list.SetIndexFieldNames("QTY");
    // The order by QTY is P2, P6, P1, P5, P4, P3, and each view is what the filter leaves of it.
    // P2 has no quantity, so QTY >= 0.5 does not accept it; P6 is too small and P4 is in group 2,
    // which leaves P1, P5 and P3.
    const struct {
        const char* filter;
        Codes view;
    } cases[] = {
        {"GRP='1'", {"P6", "P1", "P5", "P3"}},
        {"(CODE='P4' OR NAME='P4' OR CODE='P44') AND (GRP='2' )", {"P4"}},
        {"(CODE='pizza' OR NAME='pizza') AND (GRP='1' )", {"P1"}},  // case-sensitive: not P2
        {"NAME = 'Pizza'", {"P2"}},
        {"QTY IS NULL", {"P2"}},
        {"QTY >= 0.5 AND NOT GRP = '2'", {"P1", "P5", "P3"}},
        {"CODE = 'nothing'", {}},
    };
    // Set before there is a filter text, so that each SetFilter in the loop takes effect at once
    // and replaces the view of the filter before.
    list.SetFiltered(true);
    for (const auto& c : cases) {
        list.SetFilter(c.filter);
        EXPECT_EQ(ViewColumn(list, "CODE"), c.view) << c.filter;
        EXPECT_EQ(list.RecordCount(), static_cast<int>(c.view.size()));
    }
    list.SetFiltered(false);
    EXPECT_EQ(list.RecordCount(), 6);
}

TEST_F(DataSetView, filterTakesEffectOnlyWhenFiltered) {
    list.SetFilter("GRP='2'");
    EXPECT_EQ(list.RecordCount(), 6);
    list.SetFiltered(true);
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"P2", "P4"}));
    EXPECT_EQ(Current(list), "P2");  // a new filter starts at the first record
    EXPECT_TRUE(list.Bof());
}

TEST_F(DataSetView, badFiltersLeaveTheViewAsItWas) {
    list.SetFilter("GRP='2'");
    list.SetFiltered(true);
    list.Last();
    // A comparison without a value, a quote left open, an unknown field, a parenthesis left open,
    // and a word too many at the end. The unknown field fails here already, because the list is
    // filtered.
    const char* bad[] = {"GRP=", "GRP='2", "NOPE='1'", "(GRP='1'", "GRP='1' GRP"};
    for (const char* filter : bad) {
        EXPECT_THROW(list.SetFilter(filter), EDatabaseError) << filter;
        EXPECT_EQ(list.Filter(), "GRP='2'");
        EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"P2", "P4"}));
        // The cursor was on the last record shown; a refused filter must not send it back to the
        // first, as a new one does.
        EXPECT_EQ(Current(list), "P4");
    }
    list.SetFiltered(false);
    list.SetFilter("NOPE='1'");  // parses; the field is checked when the filter takes effect
    EXPECT_THROW(list.SetFiltered(true), EDatabaseError);
    // The switch itself must go back too, or the list would say it is filtered while it shows all
    // six records.
    EXPECT_FALSE(list.Filtered());
    EXPECT_EQ(list.RecordCount(), 6);
}

TEST_F(DataSetView, postedRecordsJoinOrLeaveTheFilteredView) {
    list.SetFilter("GRP='2'");
    list.SetFiltered(true);
    list.SetIndexFieldNames("CODE");
    AddItems(list, {{"P0", "new", 1, "2"}});
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"P0", "P2", "P4"}));
    EXPECT_EQ(Current(list), "P0");
    // The cursor cannot stay on a record that the filter hides, so only the view is checked here.
    AddItems(list, {{"P9", "elsewhere", 1, "1"}});  // stored, but not shown
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"P0", "P2", "P4"}));
    list.First();
    list.Next();
    list.Edit();
    // The cursor is on P2, the second of P0, P2, P4. In group 1 it leaves the view, and P4 becomes
    // the second record.
    list.FieldByName("GRP").SetAsString("1");
    list.Post();
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"P0", "P4"}));
    EXPECT_EQ(Current(list), "P4");  // the cursor stays at the position it had
    list.SetFiltered(false);
    // The six items and the two added ones: P9 and the changed P2 were hidden, not lost.
    EXPECT_EQ(list.RecordCount(), 8);
}

TEST_F(DataSetView, switchingTheFilterAfterWritesShowsTheWrittenOrder) {
    list.SetIndexFieldNames("NAME");
    list.SetFilter("GRP='2'");
    // Switching the filter on and off has both views in use before the writes, so records kept
    // from either would show up as a wrong order below.
    list.SetFiltered(true);
    list.SetFiltered(false);
    ASSERT_TRUE(list.Locate("CODE", "P3"));
    list.Edit();
    // Written while all records are shown: "zz" puts P3 after both pizzas but before água, whose
    // first byte is above ASCII.
    list.FieldByName("NAME").SetAsString("zz");
    list.Post();
    list.SetFiltered(true);
    // Written while only group 2 is shown. Capitals sort first and AAA comes before Pizza, so P7
    // has to lead the full order as well.
    AddItems(list, {{"P7", "AAA", 1, "2"}});
    list.SetFiltered(false);
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"P7", "P2", "P6", "P1", "P4", "P3", "P5"}));
    list.SetFiltered(true);
    list.First();
    // Removes P7, the first of the filtered view, and it has to be gone from the full order too.
    list.Delete();
    list.SetFiltered(false);
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"P2", "P6", "P1", "P4", "P3", "P5"}));
}

TEST_F(DataSetView, locateFindsTheFirstExactMatchOfTheView) {
    list.SetIndexFieldNames("QTY");
    // In QTY order P1 comes before P4 and P5, so it is the one found for "pizza" and for 0.5. The
    // text "10" is converted for the number field, a text that is no number is simply not found,
    // and null finds the record without a quantity.
    const struct {
        const char* field;
        Variant value;
        const char* found;  // nullptr: not found
    } cases[] = {
        {"NAME", "pizza", "P1"}, {"NAME", "Pizza", "P2"}, {"NAME", "pizz", nullptr}, {"NAME", "pizza ", nullptr},
        {"QTY", 0.5, "P1"},      {"QTY", "10", "P3"},     {"QTY", 3, nullptr},       {"QTY", Variant::Null(), "P2"},
        {"CODE", "P6", "P6"},    {"CODE", "p6", nullptr}, {"QTY", "abc", nullptr},
    };
    for (int round = 0; round < 2; ++round) {  // the second round answers from the search cache
        for (const auto& c : cases) {
            // Starts each search on P3, the last record: finding P1 shows that the search begins
            // at the top of the view and not at the cursor, and a failed search has to leave P3
            // current.
            list.Last();
            const bool found = list.Locate(c.field, c.value);
            EXPECT_EQ(found, c.found != nullptr) << c.field << " " << c.value.AsString();
            EXPECT_EQ(Current(list), c.found ? c.found : "P3") << c.field << " " << c.value.AsString();
        }
    }
    // An unknown field is an error, unlike a value that is not there.
    EXPECT_THROW(list.Locate("NOPE", "x"), EDatabaseError);
}

TEST_F(DataSetView, locateSeesChangesMadeBetweenSearches) {
    ASSERT_TRUE(list.Locate("NAME", "pizza"));
    // Searches a second time so that what was kept for repeated searches is in use before the
    // record changes.
    ASSERT_TRUE(list.Locate("NAME", "pizza"));
    list.Edit();
    list.FieldByName("NAME").SetAsString("margherita");
    list.Post();
    ASSERT_TRUE(list.Locate("NAME", "pizza"));
    // P1 was the first match and no longer has the name, so the next pizza, P4, is found. P4 is in
    // group 2, so the filter below hides it and the same search fails.
    EXPECT_EQ(Current(list), "P4");
    list.SetFilter("GRP='1'");
    list.SetFiltered(true);
    EXPECT_FALSE(list.Locate("NAME", "pizza"));
    EXPECT_TRUE(list.Locate("NAME", "margherita"));
}

TEST_F(DataSetView, viewReadsAnyRecordWithoutMovingTheCursor) {
    list.SetIndexFieldNames("QTY");
    list.First();
    // Rows count from 0 in the current order and fields from 0 in the list's order: row 5 is P3
    // with the largest quantity, and row 0 is P2, whose missing quantity reads as empty text.
    EXPECT_EQ(list.ViewText(5, 0), "P3");
    EXPECT_EQ(list.ViewText(0, 2), "");
    EXPECT_EQ(std::get<double>(list.ViewValue(1, 2)), 0.25);
    EXPECT_EQ(Current(list), "P2");
    // Six records end at row 5, so row 6 is the first one refused.
    EXPECT_THROW(list.ViewText(6, 0), EDatabaseError);
    EXPECT_THROW(list.ViewText(0, 9), EDatabaseError);
}

}  // namespace

namespace {

using namespace dataset_test;

// The fast sort against the plain rule it must follow: a stable sort on the compared values.
TEST(DataSetSort, matchesAStableSortOfTheValues) {
    // Each record's ID is its position in natural order, so the IDs read in the sorted view can be
    // compared directly with sorted row numbers.
    TClientDataSet list;
    list.SetFieldDefs({Def("ID", TFieldType::ftInteger), Def("TXT", TFieldType::ftString, 30),
                       Def("NUM", TFieldType::ftFloat), Def("INT", TFieldType::ftLargeint),
                       Def("TX2", TFieldType::ftString, 40), Def("BOO", TFieldType::ftBoolean)});
    list.CreateDataSet();
    // Texts that all share a long start, and differ before, at and after eight bytes past it.
    const char* shared[] = {
        "Pizza Calabresa 10",        "Pizza Calabresa 9", "Pizza Calabresa 10 grande",      "Pizza Calabresa ",
        "Pizza Calabresa 10 grandf", "Pizza Calabresa 1", "Pizza Calabresa 10 grande e boa"};
    const char* texts[] = {"Produto 10", "Produto 9", "Produto 10 grande", "Produto ",
                           "Produto 1",  "",          "produto",           "Produto ç"};
    // Zero and minus zero compare equal, so they must count as a tie and keep their natural order.
    const double numbers[] = {-1.5, 0.0, -0.0, 2.25, 1e300, -1e-300, 2.25};
    // The first two differ by one but become the same number as a double, so a sort that went
    // through floating point would take them for a tie.
    const std::int64_t integers[] = {(1LL << 60) + 1, (1LL << 60), -7, 0, 9007199254740993LL};
    unsigned seed = 12345;
    // Steps the seed, which wraps round as unsigned numbers do, and returns 15 of its bits, from 0
    // to 32767. The same values come out on each platform, so the data never changes.
    const auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 400; ++i) {
        list.Append();
        list.FieldByName("ID").SetAsInteger(i);
        // About one value in six is left out, so that records without a value take part in the
        // sort.
        if (next() % 6) list.FieldByName("TXT").SetAsString(texts[next() % std::size(texts)]);
        if (next() % 6) list.FieldByName("NUM").SetAsFloat(numbers[next() % std::size(numbers)]);
        if (next() % 6) list.FieldByName("INT").SetAsString(IntToStr(integers[next() % std::size(integers)]));
        list.FieldByName("TX2").SetAsString(shared[next() % std::size(shared)]);
        if (next() % 4) list.FieldByName("BOO").SetAsBoolean(next() % 2 == 0);
        list.Post();
    }
    // The reference does not keep the packet alive, the list does, so the list must not be written
    // while the loop below uses it. Changing the order is no write.
    const TDataPacket& packet = *list.Data();
    for (const char* fields : {"TXT", "NUM", "INT", "TX2", "BOO", "TXT;NUM", "NUM;INT;TXT", "TX2;INT", "BOO;NUM"}) {
        std::vector<int> columns;
        std::string names = fields;
        // Splits the names at the semicolons. For "TXT;NUM" it takes 0 to 3 and then 4 to 7; with
        // no semicolon left the end is the length, 7, so the start becomes 8 and the loop stops.
        for (std::size_t start = 0; start <= names.size();) {
            const std::size_t end = std::min(names.find(';', start), names.size());
            columns.push_back(packet.FieldIndex(names.substr(start, end - start)));
            start = end + 1;
        }
        std::vector<int> expected(packet.rows.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            for (const int c : columns) {
                const TFieldValue& x = packet.rows[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)];
                const TFieldValue& y = packet.rows[static_cast<std::size_t>(b)][static_cast<std::size_t>(c)];
                const bool xNull = std::holds_alternative<std::monostate>(x),
                           yNull = std::holds_alternative<std::monostate>(y);
                // A record without a value comes before one that has it; when both lack it, the
                // next column decides.
                if (xNull || yNull) {
                    if (xNull != yNull) return xNull;
                    continue;
                }
                if (x != y) {
                    if (const auto* s = std::get_if<std::string>(&x)) return *s < std::get<std::string>(y);
                    if (const auto* n = std::get_if<double>(&x)) {
                        if (*n == std::get<double>(y)) continue;  // -0 equals 0
                        return *n < std::get<double>(y);
                    }
                    // The two values differ here, so the record with false comes first.
                    if (const auto* b = std::get_if<bool>(&x)) return !*b;
                    return std::get<std::int64_t>(x) < std::get<std::int64_t>(y);
                }
            }
            // All columns tie, so neither record comes first and the stable sort keeps them in
            // natural order.
            return false;
        });
        list.SetIndexFieldNames(fields);
        std::vector<int> actual;
        for (int row = 0; row < list.RecordCount(); ++row) actual.push_back(StrToInt(list.ViewText(row, 0)));
        EXPECT_EQ(actual, expected) << fields;
    }
}

// Texts alone in the first column, many of them: long shared starts, ends at and past every key
// width, zero bytes and bytes past ASCII, equal texts, no value; against a stable sort on the
// plain comparison, alone and with a second column.
TEST(DataSetSort, SortsManyTextsAsAStableSortDoes) {
    // Zero bytes are part of some texts, so they are built with a length. A key filled up with
    // zeros would make "Z" and "Z" followed by a zero byte look equal, though the shorter one has
    // to come first.
    const std::string parts[] = {"Pizza ",
                                 "Pizza Calabresa ",
                                 "Calzone ",
                                 "",
                                 std::string("a\0", 2),
                                 std::string(1, '\0'),
                                 "\xC3\xA7",
                                 "Z",
                                 "0123456789",
                                 "Pizza Calabresa Grande Especial "};
    const auto field = [](const char* name, TFieldType type) {
        TPacketField f;
        f.name = name;
        f.type = type;
        return f;
    };
    TDataPacket packet;
    packet.fields = {field("TXT", TFieldType::ftString), field("NUM", TFieldType::ftFloat),
                     field("ID", TFieldType::ftInteger)};
    unsigned seed = 777;
    const auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 3000; ++i) {
        TFieldValue text;
        // One text in ten has no value. The others join up to four parts, and with no part the
        // text is empty, which must still sort after no value.
        if (next() % 10) {
            std::string built;
            for (unsigned k = next() % 5; k > 0; --k) built += parts[next() % std::size(parts)];
            text = built;
        }
        // Only three numbers occur, so equal texts often tie on the second column as well, and
        // then the row number kept in ID shows whether natural order was kept.
        packet.rows.push_back({text, static_cast<double>(next() % 3), std::int64_t{i}});
    }
    const TDataPacketPtr shared = MakePacket(std::move(packet));
    for (const bool byNumber : {false, true}) {
        std::vector<int> expected(shared->rows.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
        const auto value = [&](int row, std::size_t column) {
            return shared->rows[static_cast<std::size_t>(row)][column];
        };
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const TFieldValue x = value(a, 0), y = value(b, 0);
            if (x != y) {
                if (std::holds_alternative<std::monostate>(x) || std::holds_alternative<std::monostate>(y))
                    return std::holds_alternative<std::monostate>(x);
                return std::get<std::string>(x) < std::get<std::string>(y);
            }
            // The texts are equal: without the second column this returns false, which leaves the
            // records in natural order.
            return byNumber && std::get<double>(value(a, 1)) < std::get<double>(value(b, 1));
        });
        TClientDataSet list;
        list.SetData(shared);
        list.SetIndexFieldNames(byNumber ? "TXT;NUM" : "TXT");
        std::vector<int> actual;
        for (int row = 0; row < list.RecordCount(); ++row) actual.push_back(StrToInt(list.ViewText(row, 2)));
        EXPECT_EQ(actual, expected) << byNumber;
    }
}

// A few texts that agree on a long start: the sort goes on through it a key at a time without
// growing the stack with it, and orders them by what follows.
TEST(DataSetSort, TextsWithALongSharedStartSortByWhatFollows) {
    std::string start;
    // Adds seven bytes at a time until the start has 200,004, and the changing digit keeps it from
    // being one short text repeated.
    for (int i = 0; start.size() < 200000; ++i) start += "Pizza " + std::to_string(i % 10);
    const std::vector<std::string> ends = {"b", "a", "", "ab", "a", "c", "ba", std::string(1, '\0'), "b"};
    // One text that differs at once, so that the shared start is not skipped as common to all.
    const std::string other = "Calzone";
    TClientDataSet list;
    // A memo is defined without a size, so a text of this length can be stored.
    list.SetFieldDefs({Def("ID", TFieldType::ftInteger), Def("TXT", TFieldType::ftMemo)});
    list.CreateDataSet();
    for (std::size_t i = 0; i < ends.size(); ++i) {
        list.Append();
        list.FieldByName("ID").SetAsInteger(static_cast<int>(i));
        list.FieldByName("TXT").SetAsString(start + ends[i]);
        list.Post();
    }
    list.Append();
    // The nine endings took the IDs 0 to 8.
    list.FieldByName("ID").SetAsInteger(9);
    list.FieldByName("TXT").SetAsString(other);
    list.Post();
    list.SetIndexFieldNames("TXT");
    std::vector<int> actual;
    for (int row = 0; row < list.RecordCount(); ++row) actual.push_back(StrToInt(list.ViewText(row, 0)));
    // Calzone comes before the Pizza texts. Then follow the ending that is empty, the zero byte,
    // both a in natural order (1, 4), ab, both b (0, 8), ba and c.
    EXPECT_EQ(actual, (std::vector<int>{9, 2, 7, 1, 4, 3, 0, 8, 6, 5}));
}

}  // namespace

// The cursor: moving through the view and where it rests after each editing step.

#include <gtest/gtest.h>

#include "DataSetSupport.h"

namespace {

using namespace dataset_test;

// With no records Bof and Eof hold together and RecNo is 0, a number no record has. Moving is
// accepted and changes nothing, and a field reads as empty text instead of raising.
TEST(DataSetCursor, emptyListIsAtBothEnds) {
    TClientDataSet list;
    MakeItemList(list, {});
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.Bof());
    EXPECT_TRUE(list.Eof());
    EXPECT_EQ(list.RecordCount(), 0);
    EXPECT_EQ(list.RecNo(), 0);
    list.Next();
    list.Prior();
    list.Last();
    EXPECT_TRUE(list.Eof());
    EXPECT_EQ(list.FieldByName("CODE").AsString(), "");
}

// Eof and Bof tell that a move ran into the end, not that the cursor stands on the last or first
// record. First and Last are the exceptions: they raise their flag at once.
TEST(DataSetCursor, movesAndReportsTheEnds) {
    TClientDataSet list;
    MakeItemList(list, {{"A", "a"}, {"B", "b"}, {"C", "c"}});
    struct Step {
        void (TClientDataSet::*move)();
        const char* current;
        bool bof, eof;
    };
    // From A, two Next calls reach C with Eof still false; the third stays on C and sets Eof.
    // Prior from there goes to B and clears it. Likewise Bof stays false on reaching A and is set
    // by the Prior that cannot go further.
    const Step steps[] = {
        {&TClientDataSet::First, "A", true, false},  {&TClientDataSet::Next, "B", false, false},
        {&TClientDataSet::Next, "C", false, false},  {&TClientDataSet::Next, "C", false, true},
        {&TClientDataSet::Prior, "B", false, false}, {&TClientDataSet::Prior, "A", false, false},
        {&TClientDataSet::Prior, "A", true, false},  {&TClientDataSet::Last, "C", false, true},
    };
    int n = 0;
    for (const Step& step : steps) {
        (list.*step.move)();
        EXPECT_EQ(Current(list), step.current) << "step " << n;
        EXPECT_EQ(list.Bof(), step.bof) << "step " << n;
        EXPECT_EQ(list.Eof(), step.eof) << "step " << n;
        ++n;
    }
    // Record numbers start at 1, so 2 is B. With three records 4 is out of range: it raises, and
    // the cursor stays where it was.
    list.SetRecNo(2);
    EXPECT_EQ(Current(list), "B");
    EXPECT_EQ(list.RecNo(), 2);
    EXPECT_THROW(list.SetRecNo(4), EDatabaseError);
    EXPECT_EQ(list.RecNo(), 2);
}

// The usual loop depends on Eof staying false on arrival at the last record. If it rose there, the
// loop would end before C was read.
TEST(DataSetCursor, walkingToEofVisitsEveryRecordOnce) {
    TClientDataSet list;
    MakeItemList(list, {{"A", "a"}, {"B", "b"}, {"C", "c"}});
    Codes seen;
    for (list.First(); !list.Eof(); list.Next()) seen.push_back(Current(list));
    EXPECT_EQ(seen, (Codes{"A", "B", "C"}));
}

// After each step: the records in view order and the current one.
struct EditStep {
    const char* what;
    std::function<void(TClientDataSet&)> act;
    Codes view;
    // Code of the record under the cursor, or empty text when the list has none.
    const char* current;
};

// The steps share one list, and each starts from what the previous one left, so adding or moving a
// step changes what the later ones must expect. The dsBrowse check makes sure no step leaves an
// edit or insert pending.
void RunSteps(TClientDataSet& list, const std::vector<EditStep>& steps) {
    for (const EditStep& step : steps) {
        step.act(list);
        EXPECT_EQ(ViewColumn(list, "CODE"), step.view) << step.what;
        EXPECT_EQ(Current(list), step.current) << step.what;
        EXPECT_EQ(list.State(), TDataSetState::dsBrowse) << step.what;
    }
}

// The code serves as the name too. AddItems posts the record, so the step ends in browse state
// with the cursor on it.
auto Append(const char* code, double qty) {
    return [=](TClientDataSet& l) { AddItems(l, {{code, code, qty}}); };
}
// A failed ASSERT_TRUE returns from this lambda alone; the calling step goes on with the cursor
// wherever it was.
auto Go(const char* code) {
    return [=](TClientDataSet& l) { ASSERT_TRUE(l.Locate("CODE", code)); };
}
// When the list is sorted by QTY, the Post is what moves the record to its new place.
auto SetQty(double qty) {
    return [=](TClientDataSet& l) {
        l.Edit();
        l.FieldByName("QTY").SetAsFloat(qty);
        l.Post();
    };
}
void Remove(TClientDataSet& l) { l.Delete(); }

// Without an index the view shows the records in the order they were added, whatever the cursor
// position was.
TEST(DataSetCursor, naturalOrderEditing) {
    TClientDataSet list;
    MakeItemList(list, {});
    RunSteps(list, {
                       {"append A", Append("A", 1), {"A"}, "A"},
                       {"append B", Append("B", 2), {"A", "B"}, "B"},
                       {"append C", Append("C", 3), {"A", "B", "C"}, "C"},
                       {"insert goes to the end too",
                        [](TClientDataSet& l) {
                            // The cursor is put on A first to show that Insert does not place D
                            // before the current record: D still lands after C.
                            l.First();
                            l.Insert();
                            l.FieldByName("CODE").SetAsString("D");
                            l.Post();
                        },
                        {"A", "B", "C", "D"},
                        "D"},
                       {"edit keeps place",
                        [](TClientDataSet& l) {
                            Go("B")(l);
                            SetQty(9)(l);
                        },
                        {"A", "B", "C", "D"},
                        "B"},
                       {"delete rests on the following", Remove, {"A", "C", "D"}, "C"},
                       {"delete the last rests on the new last",
                        [](TClientDataSet& l) {
                            // Nothing follows D, so the cursor falls back to the record before it,
                            // C.
                            l.Last();
                            l.Delete();
                        },
                        {"A", "C"},
                        "C"},
                       {"delete first",
                        [](TClientDataSet& l) {
                            l.First();
                            l.Delete();
                        },
                        {"C"},
                        "C"},
                       {"delete the only one", Remove, {}, ""},
                   });
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.Eof());
}

// Sorted by QTY, ascending. Records with equal quantities keep the order in which they were added,
// and after a Post the cursor stays with the record, not with the row number.
TEST(DataSetCursor, sortedEditingFollowsTheRecord) {
    TClientDataSet list;
    MakeItemList(list, {});
    list.SetIndexFieldNames("QTY");
    RunSteps(list, {
                       {"append A 5", Append("A", 5), {"A"}, "A"},
                       {"append B 3 goes before", Append("B", 3), {"B", "A"}, "B"},
                       {"append C 5 goes after the equal A", Append("C", 5), {"B", "A", "C"}, "C"},
                       {"append D 4", Append("D", 4), {"B", "D", "A", "C"}, "D"},
                       {"B moves to the end",
                        [](TClientDataSet& l) {
                            // B goes from 3 to 9, past D (4), A (5) and C (5), and is still the
                            // current record in the last row.
                            Go("B")(l);
                            SetQty(9)(l);
                        },
                        {"D", "A", "C", "B"},
                        "B"},
                       {"C moves to the front",
                        [](TClientDataSet& l) {
                            Go("C")(l);
                            SetQty(1)(l);
                        },
                        {"C", "D", "A", "B"},
                        "C"},
                       {"equal key keeps natural order: A before B",
                        [](TClientDataSet& l) {
                            // B now ties with A at 5. A was added first, so B stays behind it and
                            // the view does not change.
                            Go("B")(l);
                            SetQty(5)(l);
                        },
                        {"C", "D", "A", "B"},
                        "B"},
                       {"delete rests on the following",
                        [](TClientDataSet& l) {
                            // The following record is taken from the sorted view. D was the last
                            // one added, yet the cursor rests on A, the next by quantity.
                            Go("D")(l);
                            l.Delete();
                        },
                        {"C", "A", "B"},
                        "A"},
                       {"a record without value sorts first",
                        [](TClientDataSet& l) {
                            // QTY is never set here, so it stays null and sorts before C, whose
                            // quantity is 1.
                            l.Append();
                            l.FieldByName("CODE").SetAsString("E");
                            l.Post();
                        },
                        {"E", "C", "A", "B"},
                        "E"},
                   });
}

TEST(DataSetCursor, cancelAndStateRules) {
    TClientDataSet list;
    MakeItemList(list, {{"A", "a", 1}, {"B", "b", 2}});
    list.Next();
    list.Edit();
    list.FieldByName("NAME").SetAsString("changed");
    EXPECT_EQ(list.FieldByName("NAME").AsString(), "changed");
    // Cancel drops the typed text and brings back the stored "b" without moving the cursor.
    list.Cancel();
    EXPECT_EQ(list.FieldByName("NAME").AsString(), "b");
    EXPECT_EQ(Current(list), "B");

    // A cancelled insert leaves no record behind, so the count is still 2.
    list.Insert();
    list.FieldByName("CODE").SetAsString("X");
    list.Cancel();
    EXPECT_EQ(list.RecordCount(), 2);

    // The Cancel returned the list to browse state, where both writing a field and posting are
    // refused.
    EXPECT_THROW(list.FieldByName("NAME").SetAsString("no edit"), EDatabaseError);
    EXPECT_THROW(list.Post(), EDatabaseError);

    list.Edit();
    list.FieldByName("NAME").SetAsString("posted by moving");
    list.First();  // a move posts the pending edit
    // Rows and columns count from 0 here: row 1 is B, column 1 is NAME. The cursor is on A by now,
    // so B is read through the view. It also shows that the cancelled insert had put the cursor
    // back on B.
    EXPECT_EQ(list.ViewText(1, 1), "posted by moving");
}

// With no record to edit, Edit starts a new one, and Post then adds it.
TEST(DataSetCursor, editOnAnEmptyListInserts) {
    TClientDataSet list;
    MakeItemList(list, {});
    list.Edit();
    EXPECT_EQ(list.State(), TDataSetState::dsInsert);
    list.FieldByName("CODE").SetAsString("A");
    list.Post();
    EXPECT_EQ(list.RecordCount(), 1);
}

// Unlike the moves, which an empty list accepts, Delete needs a current record.
TEST(DataSetCursor, deleteOnAnEmptyListRaises) {
    TClientDataSet list;
    MakeItemList(list, {});
    EXPECT_THROW(list.Delete(), EDatabaseError);
}

// The loop needs no Next, since Delete already rests on the following record; a Next would skip
// one each time. Once the last record is gone the list is at Eof, and the chosen index outlives
// its records.
TEST(DataSetCursor, emptyingLoopDeletesEverything) {
    TClientDataSet list;
    MakeItemList(list, {{"A", "a"}, {"B", "b"}, {"C", "c"}});
    list.SetIndexFieldNames("NAME");
    // Starting at the first record matters: each Delete then leaves the cursor on the new first
    // one until none is left.
    list.First();
    while (!list.Eof()) list.Delete();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.IndexFieldNames(), "NAME");
}

// Before CreateDataSet, asking whether the list is active or empty is allowed, while moving,
// inserting and taking the data raise.
TEST(DataSetCursor, closedListRefusesCursorWork) {
    TClientDataSet list("cdsX");
    list.SetFieldDefs(ItemDefs());
    EXPECT_FALSE(list.Active());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.First(), EDatabaseError);
    EXPECT_THROW(list.Insert(), EDatabaseError);
    EXPECT_THROW(list.Data(), EDatabaseError);
    try {
        // Even the count raises on a closed list instead of giving 0. FAIL catches the case where
        // it does not.
        list.RecordCount();
        FAIL();
    } catch (const EDatabaseError& e) {
        // rfind from position 0 matches at the start alone, so this checks that the message begins
        // with the list's name.
        EXPECT_EQ(e.Message().rfind("cdsX: ", 0), 0u) << e.Message();
    }
}

}  // namespace

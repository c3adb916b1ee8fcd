// Notifications a data source and a grid follow.

#include <gtest/gtest.h>

#include "DataSetSupport.h"

namespace {

using namespace dataset_test;

// The listener reads the count while being told, which proves the change is already made: 3 at the
// insert, 2 at the delete. Edit and SetAsFloat tell nothing; the one RecordChanged comes with
// Post. A new index and a new column title both arrive as ViewChanged.
TEST(DataSetEvents, eachChangeIsToldAfterItHappened) {
    TClientDataSet list;
    MakeItemList(list, {{"A", "a", 1}, {"B", "b", 2}});
    std::vector<TDataEvent> events;
    std::vector<int> countSeen;
    list.Subscribe([&](TDataEvent e) {
        events.push_back(e);
        countSeen.push_back(list.RecordCount());
    });
    list.Next();
    AddItems(list, {{"C", "c", 3}});
    list.Edit();
    list.FieldByName("QTY").SetAsFloat(9);
    list.Post();
    list.Delete();
    list.SetIndexFieldNames("NAME");
    list.FieldByName("NAME").SetDisplayLabel("Nome");
    EXPECT_EQ(events,
              (std::vector<TDataEvent>{TDataEvent::CursorMoved, TDataEvent::RecordInserted, TDataEvent::RecordChanged,
                                       TDataEvent::RecordDeleted, TDataEvent::ViewChanged, TDataEvent::ViewChanged}));
    EXPECT_EQ(countSeen, (std::vector<int>{2, 3, 3, 2, 2, 2}));
}

TEST(DataSetEvents, listenersMayUnsubscribeWhileBeingTold) {
    TClientDataSet list;
    MakeItemList(list, {{"A", "a"}, {"B", "b"}});
    int first = 0, second = 0, third = 0;
    int idSecond = 0;
    // The lambda holds idSecond by reference, because its value is known only after the next
    // Subscribe.
    const int idFirst = list.Subscribe([&](TDataEvent) {
        ++first;
        list.Unsubscribe(idSecond);  // the second is not told any more, even this time
    });
    idSecond = list.Subscribe([&](TDataEvent) { ++second; });
    int idThird = 0;
    idThird = list.Subscribe([&](TDataEvent) {
        ++third;
        list.Unsubscribe(idThird);  // itself
    });
    // Next reaches the first and third listeners, and both unsubscriptions happen during it. Prior
    // then reaches the first alone, which gives 2, 0 and 1.
    list.Next();
    list.Prior();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
    list.Unsubscribe(idFirst);
    list.Unsubscribe(12345);  // unknown: nothing happens
    list.Next();
    EXPECT_EQ(first, 2);
}

}  // namespace

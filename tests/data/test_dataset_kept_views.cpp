// What a list keeps with its content for the next filter, its own or another list's: the records
// of the filtered views made, and column hashes that find the records holding a text. Whatever
// was kept, a filter shows what testing every record shows, and a write is seen at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/TClientDataSet.h"

using namespace dataset_test;

namespace {

// Enough records for a list to keep what its filters made (fewer are always tested one by one):
// codes unique but for a few repeated and empty ones, a second code column naming some of them,
// names out of order, five groups and quantities with gaps.
constexpr int kRecords = 3000;
// Enough for the hashes to be made aside, on a thread of their own, while filters scan.
constexpr int kManyRecords = 40000;

std::vector<TFieldDef> KeptDefs() {
    std::vector<TFieldDef> defs = ItemDefs();
    defs.push_back(Def("ALT", TFieldType::ftString, 10));
    return defs;
}

void MakeKeptList(TClientDataSet& list, int records = kRecords) {
    list.SetFieldDefs(KeptDefs());
    list.CreateDataSet();
    for (int i = 0; i < records; ++i) {
        list.Append();
        const std::string code = i % 500 == 7 ? "DUP" : i % 700 == 3 ? "" : "C" + std::to_string(i);
        list.FieldByName("CODE").SetAsString(code);
        list.FieldByName("NAME").SetAsString("N" + std::to_string((i * 7919) % 1009));
        if (i % 4 != 0) list.FieldByName("QTY").SetAsFloat(i % 10);
        list.FieldByName("GRP").SetAsString(std::to_string(1 + i % 5));
        if (i % 3 == 0) list.FieldByName("ALT").SetAsString("C" + std::to_string(i + 1));
        list.Post();
    }
    list.First();
}

// The codes of the records the filter accepts, tested one by one, in natural order or, with
// byName, in name order (stable).
Codes Expected(const TClientDataSet& list, const std::string& filter, bool byName) {
    const TDataPacket& packet = *list.Data();
    const TBoundFilter bound = TFilterExpression::Parse(filter).Bind(packet.fields);
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < packet.rows.size(); ++row)
        if (bound.Matches(packet.rows[row])) rows.push_back(row);
    const auto text = [&](std::size_t row, const char* field) {
        const TPacketValue value = packet.rows.Value(row, static_cast<std::size_t>(packet.FieldIndex(field)));
        return value.IsText() ? std::string(value.TextView()) : std::string();
    };
    if (byName)
        std::stable_sort(rows.begin(), rows.end(),
                         [&](std::size_t a, std::size_t b) { return text(a, "NAME") < text(b, "NAME"); });
    Codes codes;
    for (const std::size_t row : rows) codes.push_back(text(row, "CODE"));
    return codes;
}

void Refilter(TClientDataSet& list, const std::string& filter) {
    list.SetFiltered(false);
    list.SetFilter(filter);
    list.SetFiltered(true);
}

class KeptFilter : public ::testing::TestWithParam<const char*> {};

// The first filter tests every record, the second makes the hashes, the third and later use what
// was kept; lists sharing the content, with and without an order, see the same records.
TEST_P(KeptFilter, showsWhatTestingEveryRecordShows) {
    TClientDataSet first("first");
    MakeKeptList(first);
    for (const bool byName : {false, true}) {
        for (int round = 0; round < 4; ++round) {
            TClientDataSet list(round % 2 ? "shared" : "again");
            list.SetFieldDefs(KeptDefs());
            list.SetData(first.Data());
            if (byName) list.SetIndexFieldNames("NAME");
            Refilter(list, GetParam());
            EXPECT_EQ(ViewColumn(list, "CODE"), Expected(first, GetParam(), byName))
                << GetParam() << (byName ? " by name" : "") << ", round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Filters, KeptFilter,
                         ::testing::Values("CODE='C10'", "CODE='C10' OR ALT='C10'", "CODE='DUP'", "CODE=''",
                                           "CODE='nothing'", "(CODE='C13' OR ALT='C13') AND (GRP='4' )",
                                           "(CODE='C13' OR ALT='C13') AND (GRP='3' )", "GRP='2'", "GRP='2' AND QTY>4",
                                           "CODE='C10' OR QTY>8", "NOT GRP='1'", "CODE=ALT", "QTY=3", "CODE=10",
                                           "ALT IS NULL"));

// While the hashes of a large content are made aside the filters scan, and once made they look
// up: either way they show the same records. A content that goes while its hashes are made
// stops the making.
TEST(KeptViews, aLargeContentShowsTheSameRecordsWhileAndAfterItsHashesAreMade) {
    TClientDataSet list("large");
    MakeKeptList(list, kManyRecords);
    const char* const filters[] = {"CODE='C10' OR ALT='C10'", "(CODE='C13' OR ALT='C13') AND (GRP='4' )", "CODE='DUP'",
                                   "CODE='C39999'"};
    for (int round = 0; round < 200; ++round) {
        const char* filter = filters[round % std::size(filters)];
        Refilter(list, filter);
        ASSERT_EQ(ViewColumn(list, "CODE"), Expected(list, filter, false)) << filter << ", round " << round;
    }
    for (int again = 0; again < 3; ++again) {
        TClientDataSet other("other");
        MakeKeptList(other, kManyRecords);
        Refilter(other, filters[0]);  // the making starts
        other.Close();                // and the content goes at once
    }
}

// The only list that holds its content writes it in place: what was kept of it goes.
TEST(KeptViews, aWriteInPlaceIsSeenByTheNextFilters) {
    TClientDataSet list("alone");
    MakeKeptList(list);
    for (int round = 0; round < 3; ++round) {
        Refilter(list, "CODE='C10'");
        Refilter(list, "GRP='2'");
    }
    Refilter(list, "CODE='C10'");
    ASSERT_EQ(list.RecordCount(), 1);
    list.Edit();
    list.FieldByName("CODE").SetAsString("C10X");
    list.FieldByName("GRP").SetAsString("2");
    list.Post();
    for (const char* filter : {"CODE='C10'", "CODE='C10X'", "GRP='2'", "CODE='C10X'", "GRP='2'"}) {
        Refilter(list, filter);
        EXPECT_EQ(ViewColumn(list, "CODE"), Expected(list, filter, false)) << filter;
    }
}

// Another list that shares the content writes to its own copy: the first list's filters, and
// what was kept for them, still show the content it holds.
TEST(KeptViews, aWriteToASharedContentLeavesTheOthersAsTheyWere) {
    TClientDataSet first("first");
    MakeKeptList(first);
    TClientDataSet second("second");
    second.SetFieldDefs(KeptDefs());
    second.SetData(first.Data());
    for (int round = 0; round < 3; ++round) Refilter(first, "GRP='2'");
    const Codes before = ViewColumn(first, "CODE");
    Refilter(second, "GRP='1'");
    second.Edit();
    second.FieldByName("GRP").SetAsString("2");
    second.Post();
    Refilter(second, "GRP='2'");
    EXPECT_EQ(second.RecordCount(), static_cast<int>(before.size()) + 1);
    Refilter(first, "GRP='1'");
    Refilter(first, "GRP='2'");
    EXPECT_EQ(ViewColumn(first, "CODE"), before);
}

}  // namespace

// Filter expressions: the combination screen's exact forms, precedence, literals, kinds of
// comparison and the errors with their positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PacketSupport.h"
#include "platform/data/FilterExpression.h"
#include "platform/rtl/Exception.h"

using packettest::Field;

namespace {

// The combination item record; the tests name rows by NMPRODUTO.
std::vector<TPacketField> ItemFields() {
    // Item fills its rows by position, so the order here is a contract: CDARVPROD is column 0,
    // NMPRODUTO 1, CDPRODUTO 3 and VRPRECO 12. Moving or inserting a field means renumbering Item
    // and its row size as well, or values end up under another field's name.
    return {Field("CDARVPROD", TFieldType::ftString, "string", 20),
            Field("NMPRODUTO", TFieldType::ftString, "string", 50),
            Field("VRQUANT", TFieldType::ftFloat, "r8"),
            Field("CDPRODUTO", TFieldType::ftString, "string", 10),
            Field("CDBARPRODUTO", TFieldType::ftString, "string", 30),
            Field("CDPRODINTE", TFieldType::ftString, "string", 20),
            Field("IDTIPOPROD", TFieldType::ftString, "string", 1),
            Field("VRCOMISVENDE", TFieldType::ftFloat, "r8"),
            Field("NRSEQPRODCOM", TFieldType::ftString, "string", 3),
            Field("IDPESAPROD", TFieldType::ftString, "string", 1),
            Field("CDFAMILISALD", TFieldType::ftString, "string", 3),
            Field("SGUNIDADE", TFieldType::ftString, "string", 10),
            Field("VRPRECO", TFieldType::ftFloat, "r8")};
}

// A null pointer becomes a default-constructed value, which the tests treat as null, while ""
// becomes an empty text. The IS NULL cases rely on the two staying distinct.
TFieldValue T(const char* text) { return text ? TFieldValue(std::string(text)) : TFieldValue(); }

// The arguments are not in column order: the name comes first but goes to column 1, and the tree
// code goes to column 0. Quantity and price left out stay null, so such a row fails comparisons on
// VRQUANT or VRPRECO.
TDataPacket::Row Item(const char* name, const char* code, const char* bar, const char* tree, const char* inner,
                      const char* group, TFieldValue quantity = {}, TFieldValue price = {}) {
    // Thirteen is the number of fields in ItemFields. Columns 7 to 11 are not assigned below and
    // keep their default value, so a case that filters on one of them needs a new parameter here
    // first.
    TDataPacket::Row row(13);
    row[0] = T(tree);
    row[1] = T(name);
    row[2] = quantity;
    row[3] = T(code);
    row[4] = T(bar);
    row[5] = T(inner);
    row[6] = T(group);
    row[12] = price;
    return row;
}

// The list is built on the first call and then shared by the selection cases. Its order matters,
// because Selected returns names in this order and the expected lists are compared element by
// element. A row added here must also be added to the cases it satisfies, the blank expression
// among them.
const std::vector<TDataPacket::Row>& Items() {
    // The text 123 sits in a different column in each of the first four rows, so each term of the
    // screen's OR has a row of its own to find. The codes "1234" and "123 " are near misses that a
    // prefix match or a trimming comparison would wrongly accept. "nothing" is null everywhere but
    // in its name, whereas other rows hold empty texts in the same columns.
    static const std::vector<TDataPacket::Row> items = {
        Item("by code", "123", "789", "A1", "", "2", 0.5, 30.0),
        Item("by bar code", "555", "123", "A2", nullptr, "2", 0.25),
        Item("by tree code, group 1", "556", "", "123", "", "1", 1.0, 10.0),
        Item("by inner code", "557", "", "", "123", "2", 0.333),
        Item("longer code", "1234", "", "", "", "2"),
        Item("code with a blank", "123 ", "", "", "", "2"),
        Item("nothing", nullptr, nullptr, nullptr, nullptr, nullptr),
        Item("O'Brien", "abc", "", "", "", "3", 2.0),
        Item("by tree code, group 2", "558", "", "123", "", "2"),
    };
    return items;
}

// Parses and binds the expression once, then runs the bound filter over the rows of Items. An
// error in parsing or binding leaves as an exception and so fails the calling test.
std::vector<std::string> Selected(const std::string& expression) {
    const TBoundFilter filter = TFilterExpression::Parse(expression).Bind(ItemFields());
    std::vector<std::string> names;
    // std::get throws when column 1 holds no string, so each row of Items needs a name, even the
    // one that is otherwise null.
    for (const auto& row : Items())
        if (filter.Matches(row)) names.push_back(std::get<std::string>(row[1]));
    return names;
}

struct SelectCase {
    const char* expression;
    // Complete and in the order of Items; an empty list means that the expression is valid but
    // selects nothing.
    std::vector<std::string> rows;
};

class FilterSelection : public ::testing::TestWithParam<SelectCase> {};

TEST_P(FilterSelection, selectsExactlyTheRowsNamed) { EXPECT_EQ(Selected(GetParam().expression), GetParam().rows); }

// In the first case four columns are searched for 123 and the group then narrows the result: "by
// tree code, group 1" holds 123 in CDARVPROD but is dropped because its group is 1. The
// parentheses around the ORs matter, since AND would otherwise bind to the last comparison alone.
INSTANTIATE_TEST_SUITE_P(
    ScreenForms, FilterSelection,
    ::testing::Values(
        SelectCase{
            "(CDPRODUTO='123' OR CDBARPRODUTO='123' OR CDARVPROD='123' OR CDPRODINTE='123') AND (IDTIPOPROD='2' )",
            {"by code", "by bar code", "by inner code", "by tree code, group 2"}},
        SelectCase{
            "IDTIPOPROD='2'",
            {"by code", "by bar code", "by inner code", "longer code", "code with a blank", "by tree code, group 2"}},
        SelectCase{"IDTIPOPROD='1'", {"by tree code, group 1"}}, SelectCase{"IDTIPOPROD='9'", {}}));

// The first case reads as abc OR (123 AND group 1): O'Brien passes on abc alone, while grouping
// from the left would select nothing, as his group is 3. A comparison with null is plainly false,
// so NOT turns it true: "nothing" passes NOT (IDTIPOPROD='2' OR IDTIPOPROD='1'), yet fails
// CDPRODUTO<>'123'. Rows without a quantity are likewise missing from VRQUANT<>0.5. CDPRODUTO=123
// compares texts, so "123 " is not selected even though it would read as the same number.
INSTANTIATE_TEST_SUITE_P(
    Rules, FilterSelection,
    ::testing::Values(
        // OR < AND < NOT < comparison
        SelectCase{"CDPRODUTO='abc' OR CDPRODUTO='123' AND IDTIPOPROD='1'", {"O'Brien"}},
        SelectCase{"(CDPRODUTO='abc' OR CDPRODUTO='123') AND IDTIPOPROD='2'", {"by code"}},
        SelectCase{"NOT IDTIPOPROD='2' AND CDPRODUTO<>'abc'", {"by tree code, group 1"}},
        SelectCase{"NOT (IDTIPOPROD='2' OR IDTIPOPROD='1')", {"nothing", "O'Brien"}},
        SelectCase{"NOT NOT IDTIPOPROD='3'", {"O'Brien"}},
        // keywords and field names in any case, blanks anywhere
        SelectCase{"idtipoprod = '3'  or  CdProduto='556'", {"by tree code, group 1", "O'Brien"}},
        // texts: exact and case-sensitive, '' for an apostrophe
        SelectCase{"NMPRODUTO='O''Brien'", {"O'Brien"}}, SelectCase{"NMPRODUTO='o''brien'", {}},
        SelectCase{"CDPRODUTO='ABC'", {}},
        SelectCase{"CDPRODUTO>'556' AND CDPRODUTO<'abc'", {"by inner code", "by tree code, group 2"}},
        // null satisfies no comparison, not even <>
        SelectCase{"CDPRODUTO<>'123'",
                   {"by bar code", "by tree code, group 1", "by inner code", "longer code", "code with a blank",
                    "O'Brien", "by tree code, group 2"}},
        SelectCase{"CDPRODINTE IS NULL", {"by bar code", "nothing"}},
        SelectCase{"CDBARPRODUTO IS NOT NULL AND CDBARPRODUTO=''",
                   {"by tree code, group 1", "by inner code", "longer code", "code with a blank", "O'Brien",
                    "by tree code, group 2"}},
        SelectCase{"'x' IS NULL", {}},
        // number fields against numbers, or texts that read as numbers
        SelectCase{"VRQUANT>0.3 AND VRQUANT<=1", {"by code", "by tree code, group 1", "by inner code"}},
        SelectCase{"VRQUANT='0.25'", {"by bar code"}}, SelectCase{"VRQUANT>=2", {"O'Brien"}},
        SelectCase{"VRQUANT<>0.5", {"by bar code", "by tree code, group 1", "by inner code", "O'Brien"}},
        // a number against a text field compares as it is written
        SelectCase{"CDPRODUTO=123", {"by code"}},
        SelectCase{"-1 < VRQUANT AND VRQUANT < .4", {"by bar code", "by inner code"}},
        // two fields
        SelectCase{"VRPRECO>VRQUANT", {"by code", "by tree code, group 1"}},
        SelectCase{"[CDPRODUTO]='557'", {"by inner code"}},
        // a blank expression lets everything through
        SelectCase{"   ",
                   {"by code", "by bar code", "by tree code, group 1", "by inner code", "longer code",
                    "code with a blank", "nothing", "O'Brien", "by tree code, group 2"}}));

// The sets of texts of which every accepted record holds one in the named columns, which let a
// view look for its records through column hashes; none where a record can pass without any.
using Equalities = std::vector<std::vector<std::pair<std::string, std::string>>>;  // sets of (field, text)

struct RequiredCase {
    const char* expression;
    // The outer list is a conjunction and each inner set a choice: an accepted record satisfies
    // all the sets, each through at least one of its pairs. An empty outer list means that no such
    // demand can be made.
    Equalities required;
};

class FilterRequired : public ::testing::TestWithParam<RequiredCase> {};

// Bound equalities carry column numbers, which are turned back into field names so that the cases
// can be read without counting columns. The order of the sets and of the pairs within them is
// compared too.
TEST_P(FilterRequired, namesTheTextsEveryAcceptedRecordHolds) {
    const std::vector<TPacketField> fields = ItemFields();
    Equalities named;
    for (const auto& set : TFilterExpression::Parse(GetParam().expression).Bind(fields).RequiredEqualities()) {
        // Opens the set that the inner loop fills through back(), keeping the pairs of one set
        // apart from those of the next.
        named.emplace_back();
        for (const TTextEquality& equality : set)
            named.back().emplace_back(fields[static_cast<std::size_t>(equality.column)].name, equality.text);
    }
    EXPECT_EQ(named, GetParam().required);
}

// AND keeps the sets of both sides, and a side without any adds nothing: with NOT IDTIPOPROD='2'
// only the set for 7 or 8 remains. OR has to merge a set from each side, because a record may pass
// through either. So (CDPRODUTO='7' AND VRQUANT>0) OR CDBARPRODUTO='8' demands 8 or 7, while
// CDPRODUTO='1' OR VRQUANT>0 demands nothing, since a quantity alone lets a record through.
INSTANTIATE_TEST_SUITE_P(
    Forms, FilterRequired,
    ::testing::Values(
        RequiredCase{"CDPRODUTO='123'", {{{"CDPRODUTO", "123"}}}},
        RequiredCase{"'123'=CDPRODUTO", {{{"CDPRODUTO", "123"}}}},
        // The screen's code filter: its terms in the order they are evaluated, the group first.
        RequiredCase{"(CDPRODUTO='1''2' OR CDBARPRODUTO='1''2' OR CDARVPROD='1''2' OR CDPRODINTE='1''2') AND "
                     "(IDTIPOPROD='2' )",
                     {{{"IDTIPOPROD", "2"}},
                      {{"CDPRODUTO", "1'2"}, {"CDBARPRODUTO", "1'2"}, {"CDARVPROD", "1'2"}, {"CDPRODINTE", "1'2"}}}},
        RequiredCase{"(CDPRODUTO='7' OR CDBARPRODUTO='8') AND NOT IDTIPOPROD='2'",
                     {{{"CDPRODUTO", "7"}, {"CDBARPRODUTO", "8"}}}},
        // An OR's terms in the order they are evaluated: the cheaper first.
        RequiredCase{"(CDPRODUTO='7' AND VRQUANT>0) OR CDBARPRODUTO='8'",
                     {{{"CDBARPRODUTO", "8"}, {"CDPRODUTO", "7"}}}},
        RequiredCase{"CDPRODUTO=123", {{{"CDPRODUTO", "123"}}}},  // a number against a text: as written
        RequiredCase{"CDPRODUTO='1' OR VRQUANT>0", {}}, RequiredCase{"NOT CDPRODUTO='1'", {}},
        RequiredCase{"CDPRODUTO<>'1'", {}}, RequiredCase{"CDPRODUTO>='1'", {}},
        RequiredCase{"CDPRODUTO=CDBARPRODUTO", {}}, RequiredCase{"VRQUANT=1", {}},
        RequiredCase{"CDPRODUTO IS NULL", {}}, RequiredCase{"VRQUANT>0 AND IDTIPOPROD IS NOT NULL", {}}));

TEST(FilterMenu, menuFilterSelectsTheWidenedGroupCode) {
    const std::vector<TPacketField> fields = {Field("DSBUTTON", TFieldType::ftString, "string", 50),
                                              Field("NRBUTTON", TFieldType::ftString, "string", 5)};
    // The other rows are near misses of 02: "2" would match if the codes were compared as numbers,
    // "02 " if blanks were trimmed. Only exact text comparison leaves Calzones alone.
    const std::vector<TDataPacket::Row> menu = {{T("Pizzas"), T("01")},
                                                {T("Calzones"), T("02")},
                                                {T("Two"), T("2")},
                                                {T("Blank"), T("02 ")},
                                                {T("Twenty"), T("20")}};
    const TBoundFilter filter = TFilterExpression::Parse("NRBUTTON='02'").Bind(fields);
    std::vector<std::string> chosen;
    for (const auto& row : menu)
        if (filter.Matches(row)) chosen.push_back(std::get<std::string>(row[0]));
    EXPECT_EQ(chosen, std::vector<std::string>{"Calzones"});
}

TEST(FilterBinding, aParsedFilterBindsToEachListsOwnColumns) {
    // Parsing sees names only; columns and types come with Bind. The same parsed object is
    // therefore bound to both field lists below, with A in column 0 of one and column 1 of the
    // other.
    const TFilterExpression parsed = TFilterExpression::Parse("B='x' AND A=1");
    const std::vector<TPacketField> ab = {Field("A", TFieldType::ftInteger, "i4"),
                                          Field("B", TFieldType::ftString, "string", 1)};
    const std::vector<TPacketField> ba = {Field("B", TFieldType::ftString, "string", 1),
                                          Field("A", TFieldType::ftInteger, "i4")};
    EXPECT_TRUE(parsed.Bind(ab).Matches({std::int64_t{1}, T("x")}));
    EXPECT_TRUE(parsed.Bind(ba).Matches({T("x"), std::int64_t{1}}));
    // With A=2 the row must fail, which shows that the number is really read from column 1 and not
    // just the text from column 0.
    EXPECT_FALSE(parsed.Bind(ba).Matches({T("x"), std::int64_t{2}}));
}

// The words for truth values are given in differing case, and the number 0 stands for false.
TEST(FilterBinding, truthValuesCompareWithTrueAndFalse) {
    const std::vector<TPacketField> fields = {Field("PAID", TFieldType::ftBoolean, "boolean")};
    EXPECT_TRUE(TFilterExpression::Parse("PAID='True'").Bind(fields).Matches({true}));
    EXPECT_FALSE(TFilterExpression::Parse("PAID='FALSE'").Bind(fields).Matches({true}));
    EXPECT_TRUE(TFilterExpression::Parse("PAID=0").Bind(fields).Matches({false}));
}

struct ErrorCase {
    const char* expression;
    // Positions count from 1 and in characters, not bytes: the é in the caf\xC3\xA9 case takes two
    // bytes, yet the # after it is at 22. When something is missing at the end, the position is
    // one past the last character, as 11 for the ten characters of IDTIPOPROD.
    const char* message;  // the whole message, position first
};

class FilterError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FilterError, namesThePosition) {
    try {
        // Both steps are needed: an unknown field, or 'abc' against the number field VRQUANT, can
        // only be noticed once Bind supplies the fields. The message for NOFIELD carries no
        // position.
        TFilterExpression::Parse(GetParam().expression).Bind(ItemFields());
        // FAIL records the failure and returns from the test, so an accepted expression does not
        // reach the handler below.
        FAIL() << GetParam().expression << " was accepted";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, FilterError,
    ::testing::Values(
        ErrorCase{"IDTIPOPROD='2", "Filter expression error at position 12: the text is not closed with an apostrophe"},
        ErrorCase{"IDTIPOPROD=",
                  "Filter expression error at position 12: expected a field name, a text or a number but found end of "
                  "expression"},
        ErrorCase{"(IDTIPOPROD='2'",
                  "Filter expression error at position 16: expected ')' but found end of expression"},
        ErrorCase{"IDTIPOPROD '2'",
                  "Filter expression error at position 12: expected a comparison operator but found text '2'"},
        ErrorCase{"IDTIPOPROD",
                  "Filter expression error at position 11: expected a comparison operator but found end of expression"},
        ErrorCase{"IDTIPOPROD='2' AND",
                  "Filter expression error at position 19: expected a field name, a text or a number but found end of "
                  "expression"},
        ErrorCase{"IDTIPOPROD='2')", "Filter expression error at position 15: unexpected ')'"},
        ErrorCase{"IDTIPOPROD='2' IDTIPOPROD='3'", "Filter expression error at position 16: unexpected 'IDTIPOPROD'"},
        ErrorCase{"IDTIPOPROD=='2'",
                  "Filter expression error at position 12: expected a field name, a text or a number but found '='"},
        ErrorCase{"IDTIPOPROD='1'='2'", "Filter expression error at position 15: unexpected '='"},
        ErrorCase{"IDTIPOPROD IS '2'", "Filter expression error at position 15: expected NULL but found text '2'"},
        ErrorCase{"IDTIPOPROD=\"2\"", "Filter expression error at position 12: unexpected character '\"'"},
        ErrorCase{"NMPRODUTO='caf\xC3\xA9' AND #", "Filter expression error at position 22: unexpected character '#'"},
        ErrorCase{"VRQUANT=1.2.3", "Filter expression error at position 9: '1.2.3' is not a valid number"},
        ErrorCase{"VRQUANT=12abc", "Filter expression error at position 9: '12abc' is not a valid number"},
        ErrorCase{"()",
                  "Filter expression error at position 2: expected a field name, a text or a number but found ')'"},
        ErrorCase{"[CDPRODUTO='1'", "Filter expression error at position 1: the field name is not closed with ']'"},
        ErrorCase{"VRQUANT='abc'", "Filter expression error at position 9: 'abc' is not a valid number"},
        ErrorCase{"NOFIELD='1'", "Field 'NOFIELD' not found"}));

TEST(FilterError, nestingBeyondAnyRealFilterIsRefused) {
    // The parentheses balance and the inner comparison is valid, so depth is the only reason left
    // to refuse it. Parse is called without Bind, so the refusal has to come from parsing itself.
    const std::string deep = std::string(5000, '(') + "IDTIPOPROD='2'" + std::string(5000, ')');
    EXPECT_THROW(TFilterExpression::Parse(deep), EDatabaseError);
    // A chain of NOTs nests without any parentheses, so it must be limited as well; NOT NOT is
    // accepted in the selection cases, which leaves the length as the cause.
    const std::string nots = [] {
        std::string text;
        for (int i = 0; i < 5000; ++i) text += "NOT ";
        return text + "IDTIPOPROD='2'";
    }();
    EXPECT_THROW(TFilterExpression::Parse(nots), EDatabaseError);
    // A hundred levels must still parse, so the limit may lie anywhere from there up to below
    // 5000.
    const std::string fine = std::string(100, '(') + "IDTIPOPROD='2'" + std::string(100, ')');
    EXPECT_NO_THROW(TFilterExpression::Parse(fine));
}

}  // namespace

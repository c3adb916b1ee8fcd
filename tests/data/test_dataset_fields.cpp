// Field values: reading each kind as text, number and truth value; writing with the checks of
// type, width and code page, where a refused value leaves the record as it was.

#include <gtest/gtest.h>

#include "DataSetSupport.h"
#include "platform/rtl/FormatSettings.h"

namespace {

using namespace dataset_test;

// Leaves one list in the middle of an insert, so the tests can write fields without calling Edit.
// The widths matter to them: TXT holds 5 characters, and DEF has no size given.
class DataSetFields : public ::testing::Test {
protected:
    void SetUp() override {
        // The format settings are shared by the whole program, so a copy is kept before the
        // separator is changed.
        saved = FormatSettings();
        FormatSettings().DecimalSeparator = '.';
        list.SetFieldDefs({Def("TXT", TFieldType::ftString, 5), Def("NUM", TFieldType::ftFloat),
                           Def("INT", TFieldType::ftInteger), Def("FLAG", TFieldType::ftBoolean),
                           Def("DEF", TFieldType::ftString), Def("MEMO", TFieldType::ftMemo),
                           Def("DAY", TFieldType::ftDate)});
        list.CreateDataSet();
        list.Append();
    }
    // A test may switch the separator to a comma; without this the tests after it would parse and
    // print numbers differently.
    void TearDown() override { FormatSettings() = saved; }
    TField& F(const char* name) { return list.FieldByName(name); }

    TFormatSettings saved;
    TClientDataSet list{"cdsTest"};
};

// Null is still told apart from zero: IsNull holds while the typed reads give 0, false or empty
// text.
TEST_F(DataSetFields, emptyFieldsReadAsZeroAndEmptyText) {
    for (const char* name : {"TXT", "NUM", "INT", "FLAG", "DAY"}) {
        EXPECT_TRUE(F(name).IsNull()) << name;
        EXPECT_EQ(F(name).AsString(), "") << name;
        EXPECT_TRUE(F(name).Value().IsNull()) << name;
    }
    EXPECT_EQ(F("NUM").AsFloat(), 0.0);
    EXPECT_EQ(F("INT").AsInteger(), 0);
    EXPECT_FALSE(F("FLAG").AsBoolean());
}

TEST_F(DataSetFields, numbersReadAsTextInGeneralFormat) {
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"}, {45.5, "45.5"}, {1.0 / 3, "0.333333333333333"}, {0.333, "0.333"}};
    // Text carries up to 15 significant digits, so a third reads as 0.333333333333333, while
    // AsFloat gives back the exact double that was stored.
    for (const auto& [value, text] : cases) {
        F("NUM").SetAsFloat(value);
        EXPECT_EQ(F("NUM").AsString(), text);
        EXPECT_EQ(F("NUM").AsFloat(), value);
    }
    // AsInteger rounds: 2.6 gives 3, where cutting the decimals off would give 2.
    F("NUM").SetAsFloat(2.6);
    EXPECT_EQ(F("NUM").AsInteger(), 3);
}

TEST_F(DataSetFields, textWrittenToNumbersIsParsed) {
    F("NUM").SetAsString("0.25");
    EXPECT_EQ(F("NUM").AsFloat(), 0.25);
    // Empty text clears the field to null; it is not read as zero.
    F("NUM").SetAsString("");
    EXPECT_TRUE(F("NUM").IsNull());
    F("INT").SetAsString(" 42 ");
    EXPECT_EQ(F("INT").AsInteger(), 42);
    // The separator is looked up at each conversion, so the change takes effect at once for both
    // parsing and printing.
    FormatSettings().DecimalSeparator = ',';
    F("NUM").SetAsString("1,5");
    EXPECT_EQ(F("NUM").AsFloat(), 1.5);
    EXPECT_EQ(F("NUM").AsString(), "1,5");
}

TEST_F(DataSetFields, badNumbersAreRefusedAndTheOldValueStays) {
    F("NUM").SetAsFloat(7);
    try {
        F("NUM").SetAsString("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
    EXPECT_EQ(F("NUM").AsFloat(), 7);
    // An integer field does not round text with decimals, and it refuses 1e12, which lies beyond
    // the range of a 32-bit integer.
    EXPECT_THROW(F("INT").SetAsString("1.5"), EConvertError);
    EXPECT_THROW(F("INT").SetAsFloat(1e12), EConvertError);
    // Numbers and truth values do not convert into each other in either direction.
    EXPECT_THROW(F("FLAG").SetAsFloat(1), EConvertError);
    EXPECT_THROW(F("NUM").SetAsBoolean(true), EConvertError);
}

TEST_F(DataSetFields, truthValues) {
    F("FLAG").SetAsBoolean(true);
    EXPECT_TRUE(F("FLAG").AsBoolean());
    EXPECT_EQ(F("FLAG").AsString(), "True");
    F("FLAG").SetAsString("false");
    EXPECT_FALSE(F("FLAG").AsBoolean());
    EXPECT_THROW(F("FLAG").SetAsString("maybe"), EConvertError);
    F("TXT").SetAsString("TRUE");
    EXPECT_TRUE(F("TXT").AsBoolean());
    // A text field accepts any text that fits, so the write passes and the error comes when it is
    // read as a truth value.
    F("TXT").SetAsString("yes");
    EXPECT_THROW(F("TXT").AsBoolean(), EConvertError);
}

// English and Portuguese words and their initials are known, in upper or lower case, the accented
// letter included. Empty text counts as false.
TEST_F(DataSetFields, textReadAsATruthValue) {
    struct Case {
        const char* text;
        bool truth;
    };
    const Case cases[] = {{"T", true},      {"t", true},      {"Y", true},    {"y", true},    {"S", true},
                          {"s", true},      {"True", true},   {"TRUE", true}, {"Sim", true},  {"SIM", true},
                          {"sim", true},    {"F", false},     {"f", false},   {"N", false},   {"n", false},
                          {"False", false}, {"false", false}, {"Não", false}, {"NÃO", false}, {"não", false},
                          {"", false}};
    for (const Case& c : cases) {
        F("TXT").SetAsString(c.text);
        EXPECT_EQ(F("TXT").AsBoolean(), c.truth) << c.text;
    }
    // The match is on the whole text: " T" fails for its space, "Nao" for the missing accent, and
    // digits are not truth values.
    for (const char* other : {"yes", "1", "0", "Si", "x", " T", "Nao"}) {
        F("TXT").SetAsString(other);
        try {
            F("TXT").AsBoolean();
            ADD_FAILURE() << other;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), "Field 'TXT': '" + std::string(other) + "' is not a valid truth value");
        }
    }
}

TEST_F(DataSetFields, textWidthCountsCharacters) {
    // The accented letter takes two bytes in UTF-8, so a width counted in bytes would refuse this
    // text.
    F("TXT").SetAsString("Pão!!");  // five characters, six bytes
    EXPECT_EQ(F("TXT").AsString(), "Pão!!");
    F("DEF").SetAsString(std::string(20, 'x'));  // text without size holds 20
    EXPECT_THROW(F("DEF").SetAsString(std::string(21, 'x')), EDatabaseError);
}

// The field is checked after each refusal and must still read "old", so the value is tested before
// anything is stored. The base class Exception is caught, which leaves the kind of error open; the
// message must name the field and the cause.
TEST_F(DataSetFields, textThatDoesNotFitIsRefusedNamingTheField) {
    F("TXT").SetAsString("old");
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"123456", "5"},      // one character too many
        {"中", "U+4E2D"},     // not in code page 1252
        {"ok\xC3", "UTF-8"},  // malformed
    };
    for (const auto& c : cases) {
        try {
            F("TXT").SetAsString(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("'TXT'"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.mentions), std::string::npos) << e.Message();
        }
        EXPECT_EQ(F("TXT").AsString(), "old");
    }
    // A memo has no width limit, but its characters must still exist in the code page.
    EXPECT_THROW(F("MEMO").SetAsString("a memo with 中"), EDatabaseError);
    F("MEMO").SetAsString(std::string(5000, 'm'));  // memos have no width
}

TEST_F(DataSetFields, datesReadAndWriteAsText) {
    F("DAY").SetAsString("2024-02-29");
    EXPECT_EQ(F("DAY").AsString(), "2024-02-29");
    EXPECT_EQ(F("DAY").AsDateTime(), EncodeDate(2024, 2, 29));
    // 2024 is a leap year and 2023 is not, so the day is checked against the calendar and not just
    // against the form of the text.
    EXPECT_THROW(F("DAY").SetAsString("2023-02-29"), EConvertError);
}

TEST_F(DataSetFields, definitionsOfAField) {
    // The record is posted first: titles, widths and visibility belong to the field, and changing
    // them needs no edit state.
    list.Post();
    TField& txt = F("TXT");
    EXPECT_EQ(txt.FieldName(), "TXT");
    EXPECT_EQ(txt.Index(), 0);
    EXPECT_EQ(txt.DisplayLabel(), "TXT");
    txt.SetDisplayLabel("Texto");
    EXPECT_EQ(txt.DisplayLabel(), "Texto");
    EXPECT_EQ(txt.DisplayWidth(), 5);
    EXPECT_EQ(F("NUM").DisplayWidth(), 10);
    txt.SetVisible(false);
    EXPECT_FALSE(txt.Visible());
    EXPECT_EQ(&list.Fields(1), &F("NUM"));
    // Comparing addresses shows that both spellings lead to the same field object, not to an equal
    // copy.
    EXPECT_EQ(&F("num"), &F("NUM"));  // names match ignoring case
    EXPECT_EQ(list.FieldCount(), 7);
    // FindField answers an unknown name with a null pointer, while FieldByName raises and puts the
    // list's name before the message.
    EXPECT_EQ(list.FindField("NONE"), nullptr);
    try {
        list.FieldByName("NONE");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsTest: Field 'NONE' not found");
    }
    // Positions run from 0 to 6 for the seven fields, so 7 is the first one past the end.
    EXPECT_THROW(list.Fields(7), EDatabaseError);
    EXPECT_THROW(list.Fields(-1), EDatabaseError);
}

}  // namespace

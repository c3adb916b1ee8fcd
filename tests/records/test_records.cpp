/*
 * Pins the record layouts shared with the host: field names, their order, types, sizes, labels and
 * visibility. Small helpers reduce a layout to its names or pick out one field, and the tests
 * compare the results with literal lists. The two working lists are checked against the
 * combination item layout, from which they differ in what they show and not in their fields. The
 * last test builds a real dataset from a layout, to show that the sizes are enforced and reach the
 * data packet.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "records/Records.h"

namespace {

std::vector<std::string> Names(const std::vector<TFieldDef>& fields) {
    std::vector<std::string> names;
    for (const auto& f : fields) names.push_back(f.name);
    return names;
}

// Returns a reference into the vector passed in. With a temporary, as in Field(ItensFields(),
// ...), it is good only until the end of that expression. An unknown name throws, so a missing
// field fails the test by name.
const TFieldDef& Field(const std::vector<TFieldDef>& fields, const std::string& name) {
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const TFieldDef& f) { return f.name == name; });
    if (it == fields.end()) throw std::runtime_error("no field " + name);
    return *it;
}

std::vector<std::string> VisibleNames(const std::vector<TFieldDef>& fields) {
    std::vector<std::string> names;
    for (const auto& f : fields) {
        if (f.visible) names.push_back(f.name);
    }
    return names;
}

// The expected order as well as the names, because the vectors are compared element by element.
const std::vector<std::string> CombinationItemNames = {
    "CDARVPROD",    "NMPRODUTO",    "VRQUANT",    "CDPRODUTO",    "CDBARPRODUTO", "CDPRODINTE", "IDTIPOPROD",
    "VRCOMISVENDE", "NRSEQPRODCOM", "IDPESAPROD", "CDFAMILISALD", "SGUNIDADE",    "VRPRECO",
};

TEST(Records, combinationItemFieldsInOrderWithTypesAndSizes) {
    const auto fields = CombinationItemFields();
    EXPECT_EQ(Names(fields), CombinationItemNames);
    // Ten text fields here and three numeric ones below account for all thirteen names.
    const std::pair<const char*, int> textSizes[] = {
        {"CDARVPROD", 20}, {"NMPRODUTO", 50},   {"CDPRODUTO", 10}, {"CDBARPRODUTO", 30}, {"CDPRODINTE", 20},
        {"IDTIPOPROD", 1}, {"NRSEQPRODCOM", 3}, {"IDPESAPROD", 1}, {"CDFAMILISALD", 3},  {"SGUNIDADE", 10},
    };
    for (const auto& [name, size] : textSizes) {
        EXPECT_EQ(Field(fields, name).type, TFieldType::ftString) << name;
        EXPECT_EQ(Field(fields, name).size, size) << name;
    }
    for (const char* name : {"VRQUANT", "VRCOMISVENDE", "VRPRECO"})
        EXPECT_EQ(Field(fields, name).type, TFieldType::ftFloat) << name;
}

TEST(Records, combinationItemLabelsAndWidths) {
    const auto fields = CombinationItemFields();
    EXPECT_EQ(Field(fields, "CDARVPROD").displayLabel, "Código");
    EXPECT_EQ(Field(fields, "CDARVPROD").displayWidth, 15);
    EXPECT_EQ(Field(fields, "NMPRODUTO").displayLabel, "Nome");
    EXPECT_EQ(Field(fields, "NMPRODUTO").displayWidth, 20);
    EXPECT_EQ(Field(fields, "VRQUANT").displayLabel, "Quantidade");
    // CDARVPROD and CDPRODUTO share one label, so a label does not identify a field.
    EXPECT_EQ(Field(fields, "CDPRODUTO").displayLabel, "Código");
    EXPECT_EQ(Field(fields, "SGUNIDADE").displayLabel, "");
}

TEST(Records, eachWorkingListShowsItsOwnFields) {
    EXPECT_EQ(VisibleNames(ItensFields()), (std::vector<std::string>{"CDARVPROD", "NMPRODUTO"}));
    EXPECT_EQ(Field(ItensFields(), "NMPRODUTO").displayWidth, 50);
    // Derived from the full list, so a field added there is expected to be visible here too.
    // CDPRODUTO is hidden in both working lists.
    std::vector<std::string> allButCode = CombinationItemNames;
    allButCode.erase(std::find(allButCode.begin(), allButCode.end(), "CDPRODUTO"));
    EXPECT_EQ(VisibleNames(ListaDestFields()), allButCode);
    EXPECT_EQ(Field(ListaDestFields(), "NMPRODUTO").displayWidth, 20);
    // Hiding a field does not remove it: both lists keep all thirteen in the same order, so a
    // hidden CDPRODUTO can still be read by name.
    EXPECT_EQ(Names(ItensFields()), CombinationItemNames);
    EXPECT_EQ(Names(ListaDestFields()), CombinationItemNames);
}

TEST(Records, menuButtonAndPriceReplyLayouts) {
    EXPECT_EQ(Names(MenuButtonFields()),
              (std::vector<std::string>{"CDFILIAL", "NRCONFTELA", "IDTPBUTTON", "DSBUTTON", "NRBUTTON", "NRCOLORTEXT",
                                        "NRCOLORBACK", "NRLIMPRODCOM"}));
    EXPECT_EQ(Field(MenuButtonFields(), "DSBUTTON").size, 50);
    // Numeric, unlike NRBUTTON's text use in the order window tests, where this field is set as a
    // float.
    EXPECT_EQ(Field(MenuButtonFields(), "NRLIMPRODCOM").type, TFieldType::ftFloat);
    EXPECT_EQ(Names(PriceReplyFields()),
              (std::vector<std::string>{"VRPRECO", "VRDESCONTO", "VRACRESCIMO", "VRPRECOCLIE", "IDPRECVARIA",
                                        "IDPERCVALOR", "IDACREDESC", "VRPRECODIA"}));
    EXPECT_EQ(Field(PriceReplyFields(), "IDACREDESC").size, 1);
}

TEST(Records, listsMadeFromTheLayoutsAcceptTheirRecords) {
    TClientDataSet list("cdsListaDest");
    list.SetFieldDefs(ListaDestFields());
    list.CreateDataSet();
    list.Append();
    // Exactly the field's size of 50, the longest text it must accept.
    list.FieldByName("NMPRODUTO").SetAsString(std::string(50, 'x'));
    list.FieldByName("VRQUANT").SetAsFloat(0.333);
    // Two characters in a field of size 1 are refused at the assignment, before Post. The record
    // stays open for editing, so the Post below still succeeds.
    EXPECT_THROW(list.FieldByName("IDTIPOPROD").SetAsString("12"), EDatabaseError);
    list.Post();
    // Field 0 is CDARVPROD: the packet carries its size, 20, and not its display width, 15. Field
    // 2 is VRQUANT, a float, which the packet calls r8.
    EXPECT_EQ(list.Data()->fields[0].width, 20);
    EXPECT_EQ(list.Data()->fields[2].xmlType, "r8");
}

}  // namespace

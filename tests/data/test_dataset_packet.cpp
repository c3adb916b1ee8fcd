// The content as a packet: shared copy-on-write, bound to the list's own fields by name.

#include <gtest/gtest.h>

#include "DataSetSupport.h"

namespace {

using namespace dataset_test;

// A width of 0 stands for a field without one, as for numbers; text fields pass theirs.
TPacketField PacketField(std::string name, TFieldType type, std::string xmlType, int width = 0) {
    TPacketField field;
    field.name = std::move(name);
    field.type = type;
    field.xmlType = std::move(xmlType);
    field.width = width;
    return field;
}

// A packet with the item fields in another order, and one field the item list does not know.
TDataPacketPtr ForeignPacket() {
    TDataPacket packet;
    packet.fields = {PacketField("EXTRA", TFieldType::ftInteger, "i4"), PacketField("QTY", TFieldType::ftFloat, "r8"),
                     PacketField("NAME", TFieldType::ftString, "string", 20),
                     PacketField("GRP", TFieldType::ftString, "string", 1),
                     PacketField("CODE", TFieldType::ftString, "string", 10)};
    // The values of a row follow the order of the packet's fields, so CODE is at position 4 here,
    // while it is the first field of the item list. The second row has no QTY.
    packet.rows = {{std::int64_t{7}, 0.5, std::string("Beta"), std::string("2"), std::string("B")},
                   {std::int64_t{8}, TFieldValue{}, std::string("Alfa"), std::string("1"), std::string("A")}};
    packet.params = {{"LCID", "1033"}};
    return MakePacket(std::move(packet));
}

TEST(DataSetPacket, dataIsTheSamePacketUntilWritten) {
    TClientDataSet list;
    MakeItemList(list, {{"A", "a", 1}});
    // From here on the test holds the packet together with the list, so the Post below may not
    // write it in place: the list has to go on with another packet.
    const TDataPacketPtr first = list.Data();
    EXPECT_EQ(list.Data(), first);
    list.First();
    list.SetIndexFieldNames("NAME");  // views do not write
    EXPECT_EQ(list.Data(), first);
    list.Edit();
    list.FieldByName("NAME").SetAsString("b");
    list.Post();
    EXPECT_NE(list.Data(), first);
    EXPECT_EQ(std::get<std::string>(first->rows[0][1]), "a");  // what was taken stays as it was
}

TEST(DataSetPacket, copiesAreIndependentOnceEitherSideWrites) {
    TClientDataSet source, copy;
    MakeItemList(source, {{"A", "a", 1}, {"B", "b", 2}});
    copy.SetFieldDefs(ItemDefs());
    copy.SetData(source.Data());
    EXPECT_EQ(copy.Data(), source.Data());  // shared, nothing copied

    copy.First();
    // Deletes A from the copy only. The source still shows both records, and the append further
    // down checks the same in the other direction.
    copy.Delete();
    EXPECT_EQ(ViewColumn(copy, "CODE"), (Codes{"B"}));
    EXPECT_EQ(ViewColumn(source, "CODE"), (Codes{"A", "B"}));

    AddItems(source, {{"C", "c", 3}});
    EXPECT_EQ(ViewColumn(source, "CODE"), (Codes{"A", "B", "C"}));
    EXPECT_EQ(ViewColumn(copy, "CODE"), (Codes{"B"}));
}

TEST(DataSetPacket, ownFieldsBindByNameAndCarryTheRest) {
    TClientDataSet list;
    list.SetFieldDefs(ItemDefs());
    // The list keeps its own four fields in its own order and finds each in the packet by name, so
    // field 0 of the list is CODE, although the packet has EXTRA there.
    list.SetData(ForeignPacket());
    EXPECT_EQ(list.FieldCount(), 4);
    EXPECT_EQ(list.Fields(0).FieldName(), "CODE");
    EXPECT_EQ(list.FindField("EXTRA"), nullptr);
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"B", "A"}));
    EXPECT_EQ(ViewColumn(list, "NAME"), (Codes{"Beta", "Alfa"}));
    EXPECT_EQ(list.FieldByName("QTY").AsFloat(), 0.5);

    AddItems(list, {{"C", "Gama", 1}});
    const TDataPacketPtr data = list.Data();
    ASSERT_EQ(data->fields.size(), 5u);  // the packet's own layout and parameters are kept
    EXPECT_EQ(data->fields[0].name, "EXTRA");
    EXPECT_EQ(data->params, ForeignPacket()->params);
    // The list has no field for EXTRA, so the record it added has no value there, while its CODE
    // went to position 4, where the packet keeps it.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(data->rows[2][0]));
    EXPECT_EQ(std::get<std::string>(data->rows[2][4]), "C");
}

TEST(DataSetPacket, withoutOwnFieldsTheListTakesThePacketFields) {
    TClientDataSet list;
    list.SetData(ForeignPacket());
    ASSERT_EQ(list.FieldCount(), 5);
    EXPECT_EQ(list.Fields(0).FieldName(), "EXTRA");
    EXPECT_EQ(list.Fields(0).DataType(), TFieldType::ftInteger);
    EXPECT_EQ(list.FieldByName("NAME").Size(), 20);
    EXPECT_EQ(list.FieldByName("EXTRA").AsInteger(), 7);
    EXPECT_EQ(list.FieldDefs().size(), 5u);

    // Code that holds a field pointer can go on using it after a reload, as long as the new packet
    // has the same layout.
    TField* name = list.FindField("NAME");
    list.SetData(ForeignPacket());  // a packet of the same layout keeps the same fields
    EXPECT_EQ(list.FindField("NAME"), name);
}

TEST(DataSetPacket, packetsThatDoNotFitLeaveTheListAsItWas) {
    TClientDataSet list("cdsItens");
    MakeItemList(list, {{"A", "a", 1}, {"B", "b", 2}});
    list.SetIndexFieldNames("QTY");
    // In QTY order the last record is B, with 2 against 1. Being away from the first record shows
    // below whether a refused packet moved the cursor.
    list.Last();
    const TDataPacketPtr before = list.Data();

    TDataPacket missing = *ForeignPacket();
    // NAME is at position 2 of the fields, so the same position has to go from each row too, or
    // the values after it would fall under the wrong fields.
    missing.fields.erase(missing.fields.begin() + 2);  // no NAME
    std::vector<TDataPacket::Row> missingRows = missing.rows.Owned();
    for (auto& row : missingRows) row.erase(row.begin() + 2);
    missing.rows = missingRows;

    TDataPacket wrongType = *ForeignPacket();
    // Only the declared type changes and the rows still hold numbers, so it is the declaration
    // that has to be refused.
    wrongType.fields[1].type = TFieldType::ftString;  // QTY as text

    const struct {
        const char* what;
        TDataPacket packet;
        const char* message;
    } cases[] = {
        {"missing field", missing, "cdsItens: Field 'NAME' not found"},
        {"type mismatch", wrongType, "cdsItens: Type mismatch for field 'QTY', expecting: Float actual: String"},
    };
    for (const auto& c : cases) {
        try {
            list.SetData(MakePacket(c.packet));
            ADD_FAILURE() << c.what;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // A refused packet must leave the content, the cursor and the order together, so the
        // packet has to be checked before the list changes any of them.
        EXPECT_EQ(list.Data(), before) << c.what;
        EXPECT_EQ(Current(list), "B") << c.what;
        EXPECT_EQ(list.IndexFieldNames(), "QTY");
    }
    // Of the two foreign records only A is in group 1. The order by QTY is still set, and that
    // field is at another position in the new packet, so the order has to bind again as well.
    list.SetFiltered(true);
    list.SetFilter("GRP = '1'");
    EXPECT_NO_THROW(list.SetData(ForeignPacket()));  // the filter binds to the new packet
    EXPECT_EQ(ViewColumn(list, "CODE"), (Codes{"A"}));
}

TEST(DataSetPacket, createDataSetWritesTheFieldTypesOfThePacketForm) {
    TClientDataSet list;
    // S20 gives no size and gets a width of 20. F and C are both written as r8, and only the
    // subtype Money tells the currency from the plain number.
    list.SetFieldDefs({Def("S", TFieldType::ftString, 12), Def("S20", TFieldType::ftString),
                       Def("F", TFieldType::ftFloat), Def("I", TFieldType::ftInteger), Def("B", TFieldType::ftBoolean),
                       Def("D", TFieldType::ftDate), Def("DT", TFieldType::ftDateTime), Def("M", TFieldType::ftMemo),
                       Def("C", TFieldType::ftCurrency), Def("L", TFieldType::ftLargeint)});
    list.CreateDataSet();
    const auto& fields = list.Data()->fields;
    const struct {
        const char* xmlType;
        const char* subtype;
        int width;
    } expected[] = {{"string", "", 12}, {"string", "", 20}, {"r8", "", 0},       {"i4", "", 0},
                    {"boolean", "", 0}, {"date", "", 0},    {"dateTime", "", 0}, {"bin.hex", "Text", 0},
                    {"r8", "Money", 0}, {"i8", "", 0}};
    // Stops the test when the counts differ, since the loop uses one index for both arrays.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].xmlType, expected[i].xmlType) << fields[i].name;
        EXPECT_EQ(fields[i].subtype, expected[i].subtype) << fields[i].name;
        EXPECT_EQ(fields[i].width, expected[i].width) << fields[i].name;
    }
    EXPECT_TRUE(list.IsEmpty());
}

TEST(DataSetPacket, definitionsAreCheckedAndFixedWhileOpen) {
    TClientDataSet list;
    // Without field definitions there is nothing to create.
    EXPECT_THROW(list.CreateDataSet(), EDatabaseError);
    // Field names are compared without regard to case, so A and a are the same name twice.
    EXPECT_THROW(list.SetFieldDefs({Def("A", TFieldType::ftString), Def("a", TFieldType::ftFloat)}), EDatabaseError);
    MakeItemList(list, {});
    EXPECT_THROW(list.AddFieldDef(Def("MORE", TFieldType::ftString)), EDatabaseError);
    list.Close();
    EXPECT_FALSE(list.Active());
    EXPECT_THROW(list.Open(), EDatabaseError);  // a closed list holds no packet to open
}

TEST(DataSetPacket, setDataFromVariantsAndEmptying) {
    TClientDataSet source, list;
    MakeItemList(source, {{"A", "a", 1}});
    list.SetData(Variant(source.Data()));
    EXPECT_EQ(list.RecordCount(), 1);
    // The packet is still shared with the source, so emptying has to give this list a packet of
    // its own with the same fields; the source keeps its record.
    list.EmptyDataSet();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Data()->fields.size(), 4u);
    EXPECT_EQ(source.RecordCount(), 1);
    // A null variant closes the list, while a variant that holds something other than a packet is
    // a conversion error.
    list.SetData(Variant::Null());
    EXPECT_FALSE(list.Active());
    EXPECT_THROW(list.SetData(Variant("text")), EConvertError);
}

}  // namespace

namespace {

TEST(DataSetPacket, unicodeTextFieldsOfAPacketHoldAnyCharacter) {
    TDataPacket packet;
    packet.fields = {PacketField("WIDE", TFieldType::ftString, "string.uni", 4),
                     PacketField("NARROW", TFieldType::ftString, "string", 4)};
    TClientDataSet taken;  // fields taken from the packet follow its text kinds
    taken.SetData(MakePacket(packet));
    taken.Append();
    // The width of 4 counts characters, not bytes: these two take six bytes in UTF-8 and fit,
    // while the five characters tried below do not.
    taken.FieldByName("WIDE").SetAsString("中文");
    // The text ends in the middle of a UTF-8 sequence. A refused assignment leaves the field as it
    // was, so the Post below still stores the two characters set before.
    EXPECT_THROW(taken.FieldByName("WIDE").SetAsString("bad\xC3"), EDatabaseError);
    EXPECT_THROW(taken.FieldByName("WIDE").SetAsString("中文中文中"), EDatabaseError);
    EXPECT_THROW(taken.FieldByName("NARROW").SetAsString("中"), EDatabaseError);
    taken.Post();
    EXPECT_EQ(taken.FieldByName("WIDE").AsString(), "中文");

    TClientDataSet own;  // the list's own text definition keeps the code page rule
    own.SetFieldDefs({dataset_test::Def("WIDE", TFieldType::ftString, 4)});
    own.SetData(MakePacket(packet));
    own.Append();
    EXPECT_THROW(own.FieldByName("WIDE").SetAsString("中"), EDatabaseError);
}

}  // namespace

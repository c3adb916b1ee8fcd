// Nested lists: master and detail records in one packet, read and written in the XML form at any
// depth, and shown and changed through a detail list bound to the master.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PacketSupport.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml.h"
#include "platform/data/PacketXml_p.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Exception.h"

using packettest::SamePacket;

namespace {

// An invoice with its lines, each line with its payments: two levels of detail.
const char* const kInvoiceFields =
    "<FIELD attrname=\"DOC\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"sdsDocDetail\" fieldtype=\"nested\"><FIELDS>"
    "<FIELD attrname=\"LINE\" fieldtype=\"i4\"/><FIELD attrname=\"ITEM\" fieldtype=\"string\" WIDTH=\"10\"/>"
    "<FIELD attrname=\"sdsPay\" fieldtype=\"nested\"><FIELDS><FIELD attrname=\"AMOUNT\" fieldtype=\"r8\"/>"
    "</FIELDS><PARAMS/></FIELD></FIELDS><PARAMS DEFAULT_ORDER=\"1\"/></FIELD>"
    "<FIELD attrname=\"TOTAL\" fieldtype=\"r8\"/>";

std::string Packet(const std::string& fields, const std::string& rows) {
    return "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields +
           "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

const char* const kInvoiceRows =
    "<ROW DOC=\"1\" TOTAL=\"10.5\"><sdsDocDetail>"
    "<ROWsdsDocDetail LINE=\"1\" ITEM=\"Pizza\"><sdsPay><ROWsdsPay AMOUNT=\"5\"/><ROWsdsPay AMOUNT=\"5.5\"/></sdsPay>"
    "</ROWsdsDocDetail><ROWsdsDocDetail LINE=\"2\" ITEM=\"Soda\"/></sdsDocDetail></ROW>"
    "<ROW DOC=\"2\" TOTAL=\"0\"><sdsDocDetail/></ROW>"
    "<ROW DOC=\"3\"/>";

// The same packet as other programs lay it out: a line and an indent per element.
const char* const kIndented = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0">
  <METADATA>
    <FIELDS>
      <FIELD attrname="DOC" fieldtype="i4"/>
      <FIELD attrname="sdsDocDetail" fieldtype="nested">
        <FIELDS>
          <FIELD attrname="LINE" fieldtype="i4"/>
          <FIELD attrname="ITEM" fieldtype="string" WIDTH="10"/>
          <FIELD attrname="sdsPay" fieldtype="nested">
            <FIELDS>
              <FIELD attrname="AMOUNT" fieldtype="r8"/>
            </FIELDS>
            <PARAMS/>
          </FIELD>
        </FIELDS>
        <PARAMS DEFAULT_ORDER="1"/>
      </FIELD>
      <FIELD attrname="TOTAL" fieldtype="r8"/>
    </FIELDS>
    <PARAMS/>
  </METADATA>
  <ROWDATA>
    <ROW DOC="1" TOTAL="10.5">
      <sdsDocDetail>
        <ROWsdsDocDetail LINE="1" ITEM="Pizza">
          <sdsPay>
            <ROWsdsPay AMOUNT="5"/>
            <ROWsdsPay AMOUNT="5.5"/>
          </sdsPay>
        </ROWsdsDocDetail>
        <ROWsdsDocDetail LINE="2" ITEM="Soda"/>
      </sdsDocDetail>
    </ROW>
    <ROW DOC="2" TOTAL="0">
      <sdsDocDetail/>
    </ROW>
    <ROW DOC="3"/>
  </ROWDATA>
</DATAPACKET>
)";

const TDetailRows& DetailOf(const TPacketRows& rows, std::size_t row, std::size_t column) {
    return rows.Value(row, column).DetailValue();
}

// Both layouts read as the same packet, at every level, and travel through the writer unchanged.
TEST(NestedLists, readsEveryLevelInEitherLayoutAndWritesItBack) {
    for (const std::string& xml : {Packet(kInvoiceFields, kInvoiceRows), std::string(kIndented)}) {
        const TDataPacketPtr packet = ReadPacketXml(xml);
        ASSERT_EQ(packet->fields.size(), 3u);
        const TPacketField& nested = packet->fields[1];
        EXPECT_EQ(nested.type, TFieldType::ftDataSet);
        ASSERT_EQ(nested.detailFields.size(), 3u);
        EXPECT_EQ(nested.detailFields[2].detailFields[0].name, "AMOUNT");
        EXPECT_EQ(nested.detailParams, (std::vector<std::pair<std::string, std::string>>{{"DEFAULT_ORDER", "1"}}));
        ASSERT_EQ(packet->rows.size(), 3u);
        const TDetailRows& lines = DetailOf(packet->rows, 0, 1);
        ASSERT_EQ(lines.rows.size(), 2u);
        EXPECT_EQ(lines.rows.Value(1, 1).TextView(), "Soda");
        const TDetailRows& payments = DetailOf(lines.rows, 0, 2);
        ASSERT_EQ(payments.rows.size(), 2u);
        EXPECT_EQ(payments.rows.Value(1, 0).NumberValue(), 5.5);
        EXPECT_TRUE(lines.rows.Value(1, 2).IsNull());            // a line without payments
        EXPECT_TRUE(DetailOf(packet->rows, 1, 1).rows.empty());  // an empty detail list
        EXPECT_TRUE(packet->rows.Value(2, 1).IsNull());          // none at all
        const TDataPacketPtr again = ReadPacketXml(WritePacketXml(*packet));
        EXPECT_TRUE(SamePacket(*again, *packet));
        EXPECT_EQ(WritePacketXml(*again), WritePacketXml(*packet));
    }
    EXPECT_EQ(WritePacketXml(*ReadPacketXml(kIndented)), Packet(kInvoiceFields, kInvoiceRows)
                                                             .replace(0, 38,
                                                                      "<?xml version=\"1.0\" encoding=\"UTF-8\" "
                                                                      "standalone=\"yes\"?>"));
}

// Detail records keep their own row states where they carry them: the current reading shows the
// current ones, the stored reading keeps every one with its state, and both write back as read.
TEST(NestedLists, detailRecordsKeepTheirRowStates) {
    const std::string xml = Packet(kInvoiceFields,
                                   "<ROW DOC=\"1\" RowState=\"8\"><sdsDocDetail>"
                                   "<ROWsdsDocDetail RowState=\"1\" LINE=\"1\" ITEM=\"old\"/>"
                                   "<ROWsdsDocDetail RowState=\"8\" LINE=\"1\" ITEM=\"new\"/>"
                                   "<ROWsdsDocDetail RowState=\"2\" LINE=\"2\" ITEM=\"gone\"/>"
                                   "<ROWsdsDocDetail RowState=\"4\" LINE=\"3\" ITEM=\"added\"/>"
                                   "</sdsDocDetail></ROW>");
    const TDataPacketPtr packet = ReadPacketXml(xml);
    const TDetailRows& current = DetailOf(packet->rows, 0, 1);
    ASSERT_EQ(current.rows.size(), 2u);
    EXPECT_EQ(current.rows.Value(0, 1).TextView(), "new");
    EXPECT_EQ(current.rows.Value(1, 1).TextView(), "added");

    const TStoredRows stored = ReadStoredRowsXml(xml);
    EXPECT_EQ(stored.states, std::vector<int>{8});
    const TDetailRows& all = DetailOf(stored.packet->rows, 0, 1);
    EXPECT_EQ(all.states, (std::vector<int>{1, 8, 2, 4}));
    ASSERT_EQ(all.rows.size(), 4u);
    EXPECT_EQ(all.rows.Value(2, 1).TextView(), "gone");
    const TStoredRows again = ReadStoredRowsXml(WriteStoredRowsXml(stored));
    EXPECT_EQ(again.states, stored.states);
    EXPECT_TRUE(SamePacket(*again.packet, *stored.packet));

    // Edited through a detail list, the current records are written back as the list holds them.
    TClientDataSet master;
    master.SetData(packet);
    TClientDataSet lines;
    lines.SetDataSetField(&master.FieldByName("sdsDocDetail"));
    lines.Last();
    lines.Delete();
    const TDataPacketPtr written = ReadPacketXml(WritePacketXml(*master.Data()));
    const TDetailRows& left = DetailOf(written->rows, 0, 1);
    ASSERT_EQ(left.rows.size(), 1u);
    EXPECT_EQ(left.rows.Value(0, 1).TextView(), "new");
}

// A detail list whose definitions are missing or contradict its rows is refused at its place.
TEST(NestedLists, aDetailListThatContradictsItsDefinitionsIsRefusedAtItsOffset) {
    struct Case {
        const char* what;
        std::string xml;
        const char* expected;
    };
    const Case cases[] = {
        {"no field definitions", Packet("<FIELD attrname=\"D\" fieldtype=\"nested\"><PARAMS/></FIELD>", ""),
         "x.xml: field 1 'D': the nested list has no field definitions (FIELDS) at offset 85"},
        {"a value of no detail field",
         Packet(kInvoiceFields, "<ROW DOC=\"1\"><sdsDocDetail><ROWsdsDocDetail PRICE=\"1\"/></sdsDocDetail></ROW>"),
         "row 1, field 'sdsDocDetail' (offset "},
        {"a detail value that does not parse",
         Packet(kInvoiceFields, "<ROW DOC=\"1\"><sdsDocDetail><ROWsdsDocDetail LINE=\"one\"/></sdsDocDetail></ROW>"),
         "): row 1, field 'LINE': 'one' is not a valid integer for i4"},
        {"a record element of another name",
         Packet(kInvoiceFields, "<ROW DOC=\"1\"><sdsDocDetail><ROW LINE=\"1\"/></sdsDocDetail></ROW>"),
         "sdsDocDetail: unexpected element 'ROW' at row 1 (offset "},
        {"an element that names no nested field", Packet(kInvoiceFields, "<ROW DOC=\"1\"><LINES/></ROW>"),
         "x.xml: row 1: unexpected element 'LINES' (offset "},
        {"details given twice", Packet(kInvoiceFields, "<ROW DOC=\"1\"><sdsDocDetail/><sdsDocDetail/></ROW>"),
         "row 1, field 'sdsDocDetail': the detail records are given twice"},
        {"details as an attribute", Packet(kInvoiceFields, "<ROW DOC=\"1\" sdsDocDetail=\"2\"/>"),
         "row 1, field 'sdsDocDetail': the detail records of a nested field are an element of the row"},
        {"a third level that contradicts its definitions",
         Packet(kInvoiceFields,
                "<ROW DOC=\"1\"><sdsDocDetail><ROWsdsDocDetail LINE=\"1\"><sdsPay><ROWsdsPay AMOUNT=\"x\"/></sdsPay>"
                "</ROWsdsDocDetail></sdsDocDetail></ROW>"),
         "field 'sdsPay' (offset "},
    };
    for (const Case& c : cases) {
        for (const auto& read : {ReadPacketXml, packetxml::ReadPacketXmlWithParser}) {
            try {
                read(c.xml, "x.xml");
                ADD_FAILURE() << c.what << ": read";
            } catch (const EDatabaseError& error) {
                EXPECT_NE(error.Message().find(c.expected), std::string::npos) << c.what << ": " << error.Message();
            }
        }
    }
}

// The binary form of nested lists is not known: its writer refuses them, naming the field.
TEST(NestedLists, theBinaryFormRefusesThemNamingTheField) {
    try {
        WritePacketBinary(*ReadPacketXml(Packet(kInvoiceFields, kInvoiceRows)));
        FAIL() << "written";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(),
                  "Cannot write the packet: field 'sdsDocDetail': the binary form of nested lists (master and "
                  "detail records in one file) is not known yet; save the list in the XML form");
    }
}

// ---- The bound detail list ----------------------------------------------------------------

class DetailList : public ::testing::Test {
protected:
    void SetUp() override {
        master.SetData(ReadPacketXml(Packet(kInvoiceFields, kInvoiceRows)));
        lines.SetDataSetField(&master.FieldByName("sdsDocDetail"));
    }

    std::vector<std::string> Items() {
        std::vector<std::string> items;
        for (lines.First(); !lines.Eof(); lines.Next()) items.push_back(lines.FieldByName("ITEM").AsString());
        return items;
    }

    TClientDataSet master{"cdsDocs"};
    TClientDataSet lines{"cdsLines"};
};

// The detail list shows the current master record's details, and follows the master.
TEST_F(DetailList, showsTheDetailsOfTheMastersCurrentRecord) {
    EXPECT_EQ(lines.MasterDataSet(), &master);
    EXPECT_EQ(Items(), (std::vector<std::string>{"Pizza", "Soda"}));
    EXPECT_EQ(master.FieldByName("sdsDocDetail").AsString(), "(DATASET)");
    master.Next();
    EXPECT_TRUE(lines.IsEmpty());
    EXPECT_TRUE(lines.Active());
    master.Last();
    EXPECT_TRUE(lines.IsEmpty());
    master.First();
    EXPECT_EQ(lines.RecordCount(), 2);
}

// Appending, changing and deleting details changes the master record, which a packet round trip
// then keeps.
TEST_F(DetailList, changesInTheDetailListChangeTheMasterRecord) {
    master.Next();  // DOC 2, no lines yet
    lines.Append();
    lines.FieldByName("LINE").SetAsInteger(1);
    lines.FieldByName("ITEM").SetAsString("Calzone");
    lines.Post();
    lines.Append();
    lines.FieldByName("LINE").SetAsInteger(2);
    lines.FieldByName("ITEM").SetAsString("Water");
    lines.Post();
    EXPECT_EQ(master.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(master.FieldByName("DOC").AsInteger(), 2);
    EXPECT_EQ(lines.RecNo(), 2);  // the cursor stays on the record appended
    const TDetailRows& written = DetailOf(master.Data()->rows, 1, 1);
    ASSERT_EQ(written.rows.size(), 2u);
    EXPECT_EQ(written.rows.Value(0, 1).TextView(), "Calzone");

    master.First();
    lines.Locate("ITEM", Variant(std::string("Soda")));
    lines.Edit();
    lines.FieldByName("ITEM").SetAsString("Juice");
    lines.Post();
    lines.First();
    lines.Delete();
    EXPECT_EQ(Items(), std::vector<std::string>{"Juice"});

    const TDataPacketPtr again = ReadPacketXml(WritePacketXml(*master.Data()));
    EXPECT_TRUE(SamePacket(*again, *master.Data()));
    EXPECT_EQ(DetailOf(again->rows, 0, 1).rows.Value(0, 1).TextView(), "Juice");
    EXPECT_EQ(DetailOf(again->rows, 1, 1).rows.Value(1, 1).TextView(), "Water");
}

// A detail list is a list like any other: filtered, sorted, searched.
TEST_F(DetailList, filtersSortsAndLocatesLikeAnyList) {
    lines.SetIndexFieldNames("ITEM");
    EXPECT_EQ(Items(), (std::vector<std::string>{"Pizza", "Soda"}));
    lines.SetFilter("ITEM = 'Soda'");
    lines.SetFiltered(true);
    EXPECT_EQ(Items(), std::vector<std::string>{"Soda"});
    lines.SetFiltered(false);
    EXPECT_TRUE(lines.Locate("LINE", Variant(2.0)));
    EXPECT_EQ(lines.FieldByName("ITEM").AsString(), "Soda");
    // The order and the filter hold as the master moves.
    lines.SetIndexFieldNames("LINE");
    master.Next();
    master.First();
    EXPECT_EQ(lines.IndexFieldNames(), "LINE");
    EXPECT_EQ(lines.FieldByName("ITEM").AsString(), "Pizza");
}

// Details nest again: a list bound to a detail list's nested field follows it, and its changes
// reach the master through it.
TEST_F(DetailList, detailsOfDetailsFollowAndWriteBackThroughEveryLevel) {
    TClientDataSet payments("cdsPay");
    payments.SetDataSetField(&lines.FieldByName("sdsPay"));
    EXPECT_EQ(payments.RecordCount(), 2);
    lines.Next();
    EXPECT_TRUE(payments.IsEmpty());
    payments.Append();
    payments.FieldByName("AMOUNT").SetAsFloat(2.25);
    payments.Post();
    const TDetailRows& soda = DetailOf(DetailOf(master.Data()->rows, 0, 1).rows, 1, 2);
    ASSERT_EQ(soda.rows.size(), 1u);
    EXPECT_EQ(soda.rows.Value(0, 0).NumberValue(), 2.25);
    master.Next();
    EXPECT_TRUE(payments.IsEmpty());
}

// Without a master record there are no details to change; a master that goes unbinds its details.
TEST_F(DetailList, needsAMasterRecordAndEndsWithItsMaster) {
    master.Last();
    lines.Append();
    lines.FieldByName("LINE").SetAsInteger(9);
    lines.Post();  // DOC 3 had none: now it has one
    EXPECT_EQ(DetailOf(master.Data()->rows, 2, 1).rows.size(), 1u);

    TClientDataSet emptyMaster;
    emptyMaster.SetData(ReadPacketXml(Packet(kInvoiceFields, "")));
    TClientDataSet orphan("cdsOrphan");
    orphan.SetDataSetField(&emptyMaster.FieldByName("sdsDocDetail"));
    try {
        orphan.Append();
        FAIL() << "appended";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(),
                  "cdsOrphan: The detail records of 'sdsDocDetail' need a current record in their master list");
    }
    try {
        orphan.SetDataSetField(&emptyMaster.FieldByName("DOC"));
        FAIL() << "bound";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "cdsOrphan: Field 'DOC' is not a nested list this list can show");
    }
    {
        TClientDataSet shortLived;
        shortLived.SetData(ReadPacketXml(Packet(kInvoiceFields, kInvoiceRows)));
        orphan.SetDataSetField(&shortLived.FieldByName("sdsDocDetail"));
        EXPECT_EQ(orphan.RecordCount(), 2);
    }
    EXPECT_EQ(orphan.MasterDataSet(), nullptr);
    EXPECT_FALSE(orphan.Active());
}

}  // namespace

#include "pos/DemoDatabase.h"

#include "host/HostServices.h"
#include "host/ReferenceDatabase.h"
#include "platform/ado/ADODB.h"
#include "records/Records.h"

void initialiseDatabase(const std::string& connectionString) {
    TADOConnection connection(nullptr);
    connection.SetConnectionString(connectionString);
    connection.SetCreateDatabaseFile(true);
    connection.Open();
    CreateSchema(connection);
    SeedCatalogue(connection);
}

bool readCatalogue(const std::string& connectionString, Catalogue& catalogue, std::string& openError) {
    TADOConnection connection(nullptr);
    connection.SetConnectionString(connectionString);
    try {
        connection.Open();
    } catch (const EDatabaseError& error) {
        openError = error.Message();
        emptyCatalogue(catalogue);
        return false;
    }
    LoadCandidates(connection, catalogue.candidates);
    LoadMenu(connection, catalogue.menu);
    return true;
}

void emptyCatalogue(Catalogue& catalogue) {
    catalogue.candidates.Close();
    catalogue.candidates.SetFieldDefs(CombinationItemFields());
    catalogue.candidates.CreateDataSet();
    catalogue.menu.Close();
    catalogue.menu.SetFieldDefs(MenuButtonFields());
    catalogue.menu.CreateDataSet();
}

namespace {

// The rows of a packet whose field holds exactly that text.
TDataPacketPtr rowsWhere(const TDataPacket& packet, const char* fieldName, const std::string& text) {
    TDataPacket selected = packet;
    selected.rows.clear();
    const int field = packet.FieldIndex(fieldName);
    if (field < 0) throw EDatabaseError(std::string("Field '") + fieldName + "' not found");
    for (const TDataPacket::Row& row : packet.rows) {
        const auto* value = std::get_if<std::string>(&row[static_cast<std::size_t>(field)]);
        if (value != nullptr && *value == text) selected.rows.push_back(row);
    }
    return MakePacket(std::move(selected));
}

}  // namespace

void selectGroup(const Catalogue& all, const std::string& group, Catalogue& selected) {
    selected.candidates.SetData(rowsWhere(*all.candidates.Data(), "IDTIPOPROD", group));
    selected.menu.SetData(rowsWhere(*all.menu.Data(), "NRBUTTON", Ajusta(group, 2)));
}

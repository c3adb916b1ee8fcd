#include "pos/DemoDatabase.h"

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
    LoadSingleItems(connection, catalogue.items);
    return true;
}

void emptyCatalogue(Catalogue& catalogue) {
    catalogue.candidates.Close();
    catalogue.candidates.SetFieldDefs(CombinationItemFields());
    catalogue.candidates.CreateDataSet();
    catalogue.menu.Close();
    catalogue.menu.SetFieldDefs(MenuButtonFields());
    catalogue.menu.CreateDataSet();
    catalogue.items.Close();
    catalogue.items.SetFieldDefs(SingleItemFields());
    catalogue.items.CreateDataSet();
}

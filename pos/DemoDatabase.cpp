/*
 * Creates the catalogue database and reads it back into three in-memory lists. A database that
 * does not open is reported in the returned CatalogueOpening, with the lists left empty but
 * usable; a failure after opening is thrown.
 */
#include "pos/DemoDatabase.h"

#include <vector>

#include "host/ReferenceDatabase.h"
#include "platform/ado/ADODB.h"
#include "platform/ado/ConnectionString.h"
#include "pos/OpeningNotice.h"
#include "pos/PosStrings.h"
#include "records/Records.h"

void initialiseDatabase(const std::string& connectionString) {
    TADOConnection connection(nullptr);
    connection.SetConnectionString(connectionString);
    // Asked for here only: readCatalogue leaves this setting alone.
    connection.SetCreateDatabaseFile(true);
    connection.Open();
    // The schema comes first, since the seed rows need their tables.
    CreateSchema(connection);
    SeedCatalogue(connection);
}

CatalogueOpening readCatalogue(const std::string& connectionString, Catalogue& catalogue) {
    TADOConnection connection(nullptr);
    connection.SetConnectionString(connectionString);
    CatalogueOpening opening;
    try {
        // Lives only as long as the attempt to open: it is gone before either handler runs.
        const OpeningNotice notice(connectionString);
        connection.Open();
    } catch (const EDatabaseTimeout& error) {
        // Tells a silent server from other failures: runOnce gives up at once on this one, but
        // otherwise still calls the module with the empty lists.
        opening.answered = false;
        opening.error = error.Message();
    } catch (const EDatabaseError& error) {
        opening.error = error.Message();
    }
    if (!opening.error.empty()) {
        emptyCatalogue(catalogue);
        return opening;
    }
    // Checked before any list is loaded, so that a database never set up gets the hint about pos
    // --init.
    const std::vector<std::string> missing = MissingSchemaObjects(connection);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        throw EDatabaseError("No catalogue in " + DescribeDatabase(ParseConnectionString(connectionString)) +
                                 " (missing: " + names + "): run pos --init to create it",
                             LoadResourceString(SPosCatalogueMissing));
    }
    LoadCandidates(connection, catalogue.candidates);
    LoadMenu(connection, catalogue.menu);
    LoadSingleItems(connection, catalogue.items);
    opening.read = true;
    return opening;
}

void emptyCatalogue(Catalogue& catalogue) {
    // Closed first because a list may still be open from an earlier read when its fields are
    // defined anew.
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

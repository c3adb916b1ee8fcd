#pragma once
// The demo's database: set up once, then read for the catalogue that ProdCombinado is given.

#include <string>

#include "platform/data/TClientDataSet.h"

// Opens (creating a missing SQLite file), creates the schema and seeds the catalogue; running it
// again adds nothing. Raises EDatabaseError saying what failed.
void initialiseDatabase(const std::string& connectionString);

// What the till sells: the candidates and menu rows of its combinations, and the products it
// sells alone as plain order lines (drinks, esfihas; SingleItemFields).
struct Catalogue {
    TClientDataSet candidates{"candidates"};
    TClientDataSet menu{"menu"};
    TClientDataSet items{"items"};
};

// What became of reading the catalogue when the database did not open.
struct CatalogueOpening {
    bool read = false;
    bool answered = true;  // false: the server did not answer within the connection's time limit
    std::string error;     // why it did not open
};

// Fills the lists from the database. Not read, with the lists empty, when the database cannot be
// opened; raises EDatabaseError when it opens but holds no catalogue (naming what is missing and
// pos --init, which makes it) or cannot be read. Says on standard error what it waits for when a
// server is slow to answer.
CatalogueOpening readCatalogue(const std::string& connectionString, Catalogue& catalogue);
// The lists empty, with their records' fields.
void emptyCatalogue(Catalogue& catalogue);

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

// Fills the lists from the database. False, with the lists empty, when the database cannot be
// opened (the reason in openError); raises EDatabaseError when it opens but cannot be read.
bool readCatalogue(const std::string& connectionString, Catalogue& catalogue, std::string& openError);
// The lists empty, with their records' fields.
void emptyCatalogue(Catalogue& catalogue);

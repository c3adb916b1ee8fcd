#pragma once

#include <string>
#include <vector>

#pragma GCC visibility push(default)
// The reference host's database: the schema the reference price function and the demo point of
// sale read, the demo catalogue, and the readers that turn the catalogue into the lists
// ProdCombinado takes. The same SQL runs on SQLite and PostgreSQL; host/DATABASE.md describes it.

class TADOConnection;
class TClientDataSet;
struct TFieldDef;

// Creates the tables and the candidate view where they are missing; changes nothing that exists.
void CreateSchema(TADOConnection& connection);
// Adds the demo catalogue's rows that are missing (menu rows, products, candidates, the branch
// "0001" with store "01", the standard price table and its prices); rows already present, changed
// or not, are left alone. Needs the schema.
void SeedCatalogue(TADOConnection& connection);

// The tables and the view of the schema that the database lacks, in the order CreateSchema makes
// them: every one in an empty database, none once CreateSchema has run.
std::vector<std::string> MissingSchemaObjects(TADOConnection& connection);

// The candidate products (combination item records) in the order of CDARVPROD, and the menu rows
// (menu button records) in the order of branch, screen configuration and NRBUTTON. The list is
// created with the record's fields when it is not active, and emptied first.
void LoadCandidates(TADOConnection& connection, TClientDataSet& list);
void LoadMenu(TADOConnection& connection, TClientDataSet& list);
// The products sold alone, as plain lines of an order (those of no combination group): CDPRODUTO,
// NMPRODUTO and CDFAMILISALD (SingleItemFields), in the order of their product codes.
void LoadSingleItems(TADOConnection& connection, TClientDataSet& list);
std::vector<TFieldDef> SingleItemFields();

#pragma GCC visibility pop

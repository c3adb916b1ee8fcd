/*
 * Sets up and reads a small product, price and menu database on SQLite or PostgreSQL. One group of
 * functions creates the tables and a view, checks that they are present and fills in a starter
 * catalogue; the other copies rows into in-memory lists for the host's screens. Every function
 * wraps the caller's open connection in a local helper that runs statements and turns failures
 * into EDatabaseError. The schema has to exist before seeding or loading. Both schema creation and
 * seeding run in one transaction each and can be repeated.
 */
#include "host/ReferenceDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/HostStrings.h"
#include "platform/ado/ADODB.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Exception.h"
#include "records/Records.h"

namespace {

// Text columns are VARCHAR (CHAR pads on PostgreSQL), dates ISO texts "YYYY-MM-DD" and times of
// day "HHMM", so that both databases compare them the same way, as text.
const char* const schemaTables[] = {
    "CREATE TABLE IF NOT EXISTS PRODUTO ("
    " CDPRODUTO VARCHAR(10) NOT NULL PRIMARY KEY,"
    " NMPRODUTO VARCHAR(50) NOT NULL,"
    " CDBARPRODUTO VARCHAR(30),"
    " CDPRODINTE VARCHAR(20),"
    " CDFAMILISALD VARCHAR(3),"
    " SGUNIDADE VARCHAR(10) NOT NULL DEFAULT 'UN',"
    " IDBLOQUEADO VARCHAR(1) NOT NULL DEFAULT 'N' CHECK (IDBLOQUEADO IN ('S', 'N')))",

    "CREATE TABLE IF NOT EXISTS PRODCOMBINADO ("
    " CDARVPROD VARCHAR(20) NOT NULL PRIMARY KEY,"
    " CDPRODUTO VARCHAR(10) NOT NULL REFERENCES PRODUTO (CDPRODUTO),"
    " IDTIPOPROD VARCHAR(1) NOT NULL CHECK (IDTIPOPROD BETWEEN '1' AND '9'))",

    "CREATE TABLE IF NOT EXISTS MENUCOMBINADO ("
    " CDFILIAL VARCHAR(4) NOT NULL,"
    " NRCONFTELA VARCHAR(5) NOT NULL,"
    " NRBUTTON VARCHAR(5) NOT NULL,"
    " IDTPBUTTON VARCHAR(1) NOT NULL,"
    " DSBUTTON VARCHAR(50) NOT NULL,"
    " NRCOLORTEXT INTEGER NOT NULL,"
    " NRCOLORBACK INTEGER NOT NULL,"
    " NRLIMPRODCOM INTEGER NOT NULL DEFAULT 0 CHECK (NRLIMPRODCOM >= 0),"
    " PRIMARY KEY (CDFILIAL, NRCONFTELA, NRBUTTON))",

    "CREATE TABLE IF NOT EXISTS TABELAPRECO ("
    " CDTABEPREC VARCHAR(10) NOT NULL PRIMARY KEY,"
    " NMTABEPREC VARCHAR(50) NOT NULL,"
    " DTINIVIGE VARCHAR(10) NOT NULL,"
    " DTFINVIGE VARCHAR(10) NOT NULL)",

    "CREATE TABLE IF NOT EXISTS FILIAL ("
    " CDFILIAL VARCHAR(4) NOT NULL PRIMARY KEY,"
    " NMFILIAL VARCHAR(50) NOT NULL,"
    " CDTABEPREC VARCHAR(10) REFERENCES TABELAPRECO (CDTABEPREC))",

    "CREATE TABLE IF NOT EXISTS LOJA ("
    " CDFILIAL VARCHAR(4) NOT NULL REFERENCES FILIAL (CDFILIAL),"
    " CDLOJA VARCHAR(4) NOT NULL,"
    " NMLOJA VARCHAR(50) NOT NULL,"
    " CDTABEPREC VARCHAR(10) REFERENCES TABELAPRECO (CDTABEPREC),"
    " PRIMARY KEY (CDFILIAL, CDLOJA))",

    "CREATE TABLE IF NOT EXISTS CLIENTE ("
    " CDCLIENTE VARCHAR(20) NOT NULL PRIMARY KEY,"
    " NMCLIENTE VARCHAR(50) NOT NULL,"
    " CDTABEPREC VARCHAR(10) REFERENCES TABELAPRECO (CDTABEPREC))",

    "CREATE TABLE IF NOT EXISTS ITEMTABELAPRECO ("
    " CDTABEPREC VARCHAR(10) NOT NULL REFERENCES TABELAPRECO (CDTABEPREC),"
    " CDPRODUTO VARCHAR(10) NOT NULL REFERENCES PRODUTO (CDPRODUTO),"
    " HRINIPREC VARCHAR(4),"
    " HRFINPREC VARCHAR(4),"
    " VRPRECO NUMERIC(12, 2) NOT NULL,"
    " CHECK ((HRINIPREC IS NULL AND HRFINPREC IS NULL) OR"
    "        (HRINIPREC IS NOT NULL AND HRFINPREC IS NOT NULL AND HRINIPREC <> HRFINPREC)))",

    // One price per table, product and window start; one price without a window.
    ("CREATE UNIQUE INDEX IF NOT EXISTS XITEMTABELAPRECO"
     " ON ITEMTABELAPRECO (CDTABEPREC, CDPRODUTO, COALESCE(HRINIPREC, ''))"),
};

// The part of the view statement both databases share; CreateSchema puts the dialect's own opening
// before it, hence the leading space. The inner join leaves out products without a PRODCOMBINADO
// row, and a product with two tree codes gives two rows, since only CDARVPROD is unique there.
const char* const candidateViewBody =
    " AS SELECT C.CDARVPROD, P.NMPRODUTO, C.CDPRODUTO, P.CDBARPRODUTO, P.CDPRODINTE, C.IDTIPOPROD,"
    " P.CDFAMILISALD, P.SGUNIDADE"
    " FROM PRODCOMBINADO C JOIN PRODUTO P ON P.CDPRODUTO = C.CDPRODUTO";

// Runs statements on one connection for the length of a single call. Every failure leaves as an
// exception, so callers never test a query for errors after run returns.
class Statements {
public:
    // The check throws before any statement runs. The loaders build this object first, so without
    // a connection their list stays untouched.
    explicit Statements(TADOConnection& connection) : m_connection(connection), m_db(connection.database()) {
        if (!connection.Connected()) throw EDatabaseError(LoadResourceString(SReferenceNeedsConnection));
    }

    // Values are matched to the question marks by position. A statement with placeholders must
    // come with a non-empty list, because an empty one sends the text straight to the database
    // without preparing it.
    QSqlQuery run(const QString& sql, const std::vector<QVariant>& values = {}) {
        QSqlQuery query(m_db);
        // Must be set before the query executes. The result can then be read just once from front
        // to back, which is how the loaders use it, and Qt need not keep the rows already passed.
        query.setForwardOnly(true);
        if (values.empty()) {  // a statement without values (PostgreSQL prepares no DDL)
            if (!query.exec(sql)) fail(query, sql);
            return query;
        }
        if (!query.prepare(sql)) fail(query, sql);
        // A null QVariant is bound as SQL NULL, which is how optional columns such as the store's
        // price table are left unset.
        for (const QVariant& value : values) query.addBindValue(value);
        if (!query.exec()) fail(query, sql);
        return query;
    }

    // Runs body inside one transaction: all of it or nothing.
    template <typename Body>
    void transaction(Body body) {
        if (!m_db.transaction()) failing("Could not start a transaction: ", m_db.lastError());
        try {
            body();
        } catch (...) {
            // The outcome of the rollback is not looked at, so the caller receives the error that
            // stopped the body and not a later one.
            m_db.rollback();
            throw;
        }
        if (!m_db.commit()) failing("Could not commit: ", m_db.lastError());
    }

private:
    // Quotes the first 60 characters, enough to recognise the statement. Bound values are not part
    // of that text, so they do not appear in it.
    [[noreturn]] void fail(const QSqlQuery& query, const QString& sql) const {
        failing("The statement \"" + sql.left(60).toStdString() + "...\" failed: ", query.lastError());
    }
    // A write that lands on a standby says so to the operator too.
    [[noreturn]] void failing(const std::string& what, const QSqlError& error) const {
        // Two texts are built: the first argument carries the statement and the full reason, the
        // second the resource text. The second gets a colon and a reason only when the connection
        // has one to show.
        const std::string shown = m_connection.ShownFailureReason(error);
        throw EDatabaseError(what + m_connection.FailureReason(error),
                             LoadResourceString(SReferenceDatabaseFailed) + (shown.empty() ? "" : ": " + shown));
    }

    // Held by reference, so the connection must outlive this object.
    TADOConnection& m_connection;
    // A handle that shares the connection's underlying database, so a transaction begun here
    // covers the statements run through it.
    QSqlDatabase m_db;
};

// A null pointer becomes a null value and is stored as NULL, not as an empty text. Decoding as
// UTF-8 keeps accented names such as "Tabela padrão" intact.
QVariant text(const char* value) { return value == nullptr ? QVariant() : QVariant(QString::fromUtf8(value)); }

// A product with a tree code is a candidate of its group's combinations; one without is sold
// alone, as a plain line of the order.
struct CatalogueProduct {
    const char* treeCode;  // null: sold alone, in no group
    const char* name;
    const char* productCode;
    const char* barCode;
    const char* internalCode;
    const char* group;  // null with treeCode
    const char* family;
    bool blocked;
    // Kept as text and converted when seeded. "0.00" is a stored price of zero, which is a
    // different case from null.
    const char* price;  // null: the standard table has no price for it
};

// Some rows exercise the refusals of referenceRetornaPreco while the standard table is in force:
// 1005 is blocked (BLOQUEADO), 1006 has no price row (PRECNCAD) and 1007 costs zero (PRECZERO).
// The internal code of 1008 is "1001", the product code of another row, so a search for that text
// can meet two products.
const CatalogueProduct catalogue[] = {
    {"101", "Calabresa Grande", "1001", "7891000100101", "CALG", "1", "PIZ", false, "30.00"},
    {"102", "Quatro Queijos Grande", "1002", "7891000100102", "QQJG", "1", "PIZ", false, "45.50"},
    {"103", "Portuguesa Grande", "1003", "7891000100103", "PORG", "1", "PIZ", false, "40.00"},
    {"104", "Frango com Catupiry Grande", "1004", "7891000100104", "FRCG", "1", "PIZ", false, "42.00"},
    {"105", "Atum Grande", "1005", "7891000100105", "ATUG", "1", "PIZ", true, "44.00"},
    {"106", "Especial da Casa Grande", "1006", "7891000100106", "ESPG", "1", "PIZ", false, nullptr},
    {"107", "Marguerita Grande", "1007", "7891000100107", "MARG", "1", "PIZ", false, "0.00"},
    {"108", "Napolitana Grande", "1008", "7891000100108", "1001", "1", "PIZ", false, "38.00"},
    {"201", "Calabresa Broto", "2001", "7891000200201", "CALB", "2", "PIZ", false, "22.00"},
    {"202", "Mussarela Broto", "2002", "7891000200202", "MUSB", "2", "PIZ", false, "20.00"},
    {"203", "Chocolate Broto", "2003", "7891000200203", "CHOB", "2", "DOC", false, "25.00"},
    {"301", "Brigadeiro", "4001", "7891000400401", "BRIG", "3", "DOC", false, "39.00"},
    {"302", "Banana com Canela", "4002", "7891000400402", "BANC", "3", "DOC", false, "36.00"},
    {"303", "Romeu e Julieta", "4003", "7891000400403", "ROJU", "3", "DOC", false, "38.00"},
    {"304", "Chocolate com Morango", "4004", "7891000400404", "CHMO", "3", "DOC", false, "42.00"},
    {nullptr, "Esfiha de Carne", "3001", "7891000300301", "ESFC", nullptr, "ESF", false, "6.50"},
    {nullptr, "Esfiha de Queijo", "3002", "7891000300302", "ESFQ", nullptr, "ESF", false, "6.00"},
    {nullptr, "Refrigerante 2 L", "5001", "7891000500501", "REF2", nullptr, "BEB", false, "12.00"},
    {nullptr, "Suco de Laranja", "5002", "7891000500502", "SUCL", nullptr, "BEB", false, "8.00"},
};

struct CatalogueButton {
    const char* number;
    const char* caption;
    // Red is in the lowest byte and blue in the highest, the reverse of the #RRGGBB notation:
    // #CC5B2C becomes 0x2C5BCC, which is 2907084.
    int background;
    // Stored in NRLIMPRODCOM, whose CHECK rejects negative numbers.
    int limit;
};

// Colours far apart from each other and from the #CCCCCC of the disabled groups, so that the
// group being combined stands out: orange #CC5B2C, blue #1F6FB2, purple #8E44AD.
const CatalogueButton menu[] = {
    {"01", "Pizza Grande", 2907084, 3},
    {"02", "Pizza Broto", 11693855, 2},
    {"03", "Pizza Doce", 11355278, 2},
};

// The branch and every seeded price refer to this code through foreign keys, so it has to be the
// one inserted into TABELAPRECO.
constexpr const char* standardTable = "PADRAO";

// Leaves the list open and empty, whatever its state before. An open list keeps its structure and
// loses only its records; a closed one keeps field definitions it already has, and fields is used
// only when there are none. A caller's own definitions must therefore include every column the
// loader writes.
void openList(TClientDataSet& list, const std::vector<TFieldDef>& fields) {
    if (list.Active()) {
        list.EmptyDataSet();
        return;
    }
    if (list.FieldDefs().empty()) list.SetFieldDefs(fields);
    list.CreateDataSet();
}

// Keeps NULL apart from an empty text by clearing the field. Other values lose the blanks at both
// ends, so padding in a CHAR column would not reach comparisons.
void setText(TClientDataSet& list, const char* field, const QVariant& value) {
    if (value.isNull()) {
        list.FieldByName(field).Clear();
        return;
    }
    list.FieldByName(field).SetAsString(value.toString().trimmed().toStdString());
}

}  // namespace

// Tables are created in array order, which puts each referenced table before those that refer to
// it: TABELAPRECO, then FILIAL, then LOJA. A table that already exists is left as it is, so a
// changed column definition does not reach an existing database this way.
void CreateSchema(TADOConnection& connection) {
    Statements sql(connection);
    const bool postgres = connection.ActiveProvider() == "PostgreSQL";
    sql.transaction([&] {
        for (const char* statement : schemaTables) sql.run(QString::fromLatin1(statement));
        // The dialects differ on repeated runs. PostgreSQL replaces the view, and accepts that
        // only if the existing columns keep their names, types and order, with new ones at the
        // end; SQLite keeps a view that is already there.
        const QString view = QString::fromLatin1(postgres ? "CREATE OR REPLACE VIEW VW_PRODCOMBINADO"
                                                          : "CREATE VIEW IF NOT EXISTS VW_PRODCOMBINADO") +
                             QString::fromLatin1(candidateViewBody);
        sql.run(view);
    });
}

// Inserts parents before children, as the foreign keys demand: price table, branch, store, then
// each product before its tree code and price. An error anywhere undoes the whole seeding.
void SeedCatalogue(TADOConnection& connection) {
    Statements sql(connection);
    // ON CONFLICT DO NOTHING: a row that exists keeps its values, so seeding twice changes nothing
    // and never overwrites what the store has edited since.
    sql.transaction([&] {
        sql.run(
            "INSERT INTO TABELAPRECO (CDTABEPREC, NMTABEPREC, DTINIVIGE, DTFINVIGE) VALUES (?, ?, ?, ?)"
            " ON CONFLICT DO NOTHING",
            {text(standardTable), text("Tabela padrão"), text("2020-01-01"), text("2099-12-31")});
        sql.run("INSERT INTO FILIAL (CDFILIAL, NMFILIAL, CDTABEPREC) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                {text("0001"), text("Filial 0001"), text(standardTable)});
        // The store gets no table of its own, so the price lookup passes over it and uses the
        // branch's.
        sql.run("INSERT INTO LOJA (CDFILIAL, CDLOJA, NMLOJA, CDTABEPREC) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING",
                {text("0001"), text("01"), text("Loja 01"), QVariant()});
        for (const CatalogueProduct& p : catalogue) {
            sql.run(
                "INSERT INTO PRODUTO (CDPRODUTO, NMPRODUTO, CDBARPRODUTO, CDPRODINTE, CDFAMILISALD, SGUNIDADE,"
                " IDBLOQUEADO) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                {text(p.productCode), text(p.name), text(p.barCode), text(p.internalCode), text(p.family), text("UN"),
                 text(p.blocked ? "S" : "N")});
            // Without this row the product is missing from the candidate view, and LoadSingleItems
            // lists it instead.
            if (p.treeCode != nullptr)
                sql.run(
                    "INSERT INTO PRODCOMBINADO (CDARVPROD, CDPRODUTO, IDTIPOPROD) VALUES (?, ?, ?) ON CONFLICT DO "
                    "NOTHING",
                    {text(p.treeCode), text(p.productCode), text(p.group)});
            // Stays after the PRODCOMBINADO insert: product 1006 has no price but must still
            // become a candidate.
            if (p.price == nullptr) continue;
            // Both window columns are NULL, meaning a price for the whole day. The conflict is
            // found by XITEMTABELAPRECO, which turns the NULL start into ''; plain NULLs count as
            // distinct in a unique index, and a second seeding would add a second price.
            sql.run(
                "INSERT INTO ITEMTABELAPRECO (CDTABEPREC, CDPRODUTO, HRINIPREC, HRFINPREC, VRPRECO)"
                " VALUES (?, ?, NULL, NULL, ?) ON CONFLICT DO NOTHING",
                {text(standardTable), text(p.productCode), QVariant(QString::fromLatin1(p.price).toDouble())});
        }
        for (const CatalogueButton& b : menu) {
            sql.run(
                "INSERT INTO MENUCOMBINADO (CDFILIAL, NRCONFTELA, NRBUTTON, IDTPBUTTON, DSBUTTON, NRCOLORTEXT,"
                " NRCOLORBACK, NRLIMPRODCOM) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                {text("0001"), text("00001"), text(b.number), text("C"), text(b.caption), QVariant(16777215),
                 QVariant(b.background), QVariant(b.limit)});
        }
    });
}

// Returns the absent names in the order listed; an empty result means all were found. Only names
// are looked up: columns and the index XITEMTABELAPRECO are not examined.
std::vector<std::string> MissingSchemaObjects(TADOConnection& connection) {
    static const char* const objects[] = {"PRODUTO", "PRODCOMBINADO", "MENUCOMBINADO",   "TABELAPRECO",     "FILIAL",
                                          "LOJA",    "CLIENTE",       "ITEMTABELAPRECO", "VW_PRODCOMBINADO"};
    Statements sql(connection);
    // Unquoted names are kept in capitals by SQLite and folded to small letters by PostgreSQL,
    // whose to_regclass finds them on the session's search path.
    const char* const lookup = connection.ActiveProvider() == "PostgreSQL"
                                   ? "SELECT to_regclass(lower(?)) IS NOT NULL"
                                   : "SELECT count(*) > 0 FROM sqlite_master WHERE upper(name) = ?";
    std::vector<std::string> missing;
    for (const char* object : objects) {
        QSqlQuery found = sql.run(QString::fromLatin1(lookup), {text(object)});
        // A lookup that gives no row counts as missing, like one that answers false.
        if (!found.next() || !found.value(0).toBool()) missing.emplace_back(object);
    }
    return missing;
}

// Fills the list from the view, ordered by tree code. Blocked and unpriced products are included;
// the price function is what refuses them.
void LoadCandidates(TADOConnection& connection, TClientDataSet& list) {
    Statements sql(connection);
    QSqlQuery rows = sql.run(
        "SELECT CDARVPROD, NMPRODUTO, CDPRODUTO, CDBARPRODUTO, CDPRODINTE, IDTIPOPROD, CDFAMILISALD, SGUNIDADE"
        " FROM VW_PRODCOMBINADO ORDER BY CDARVPROD");
    // Comes after the query, so a statement that fails leaves the list's former records in place.
    openList(list, CombinationItemFields());
    static const char* const columns[] = {"CDARVPROD",  "NMPRODUTO",  "CDPRODUTO",    "CDBARPRODUTO",
                                          "CDPRODINTE", "IDTIPOPROD", "CDFAMILISALD", "SGUNIDADE"};
    while (rows.next()) {
        list.Append();
        // Values are taken by position, so columns must keep the order of the SELECT.
        for (int i = 0; i < 8; ++i) setText(list, columns[i], rows.value(i));
        list.Post();
    }
    // Appending leaves the cursor on the last record; readers start from the first.
    list.First();
}

// Loads the buttons of every branch and screen, sorted by the table's primary key, with no filter
// here.
void LoadMenu(TADOConnection& connection, TClientDataSet& list) {
    Statements sql(connection);
    QSqlQuery rows = sql.run(
        "SELECT CDFILIAL, NRCONFTELA, IDTPBUTTON, DSBUTTON, NRBUTTON, NRCOLORTEXT, NRCOLORBACK, NRLIMPRODCOM"
        " FROM MENUCOMBINADO ORDER BY CDFILIAL, NRCONFTELA, NRBUTTON");
    openList(list, MenuButtonFields());
    static const char* const texts[] = {"CDFILIAL", "NRCONFTELA", "IDTPBUTTON", "DSBUTTON", "NRBUTTON"};
    static const char* const numbers[] = {"NRCOLORTEXT", "NRCOLORBACK", "NRLIMPRODCOM"};
    while (rows.next()) {
        list.Append();
        for (int i = 0; i < 5; ++i) setText(list, texts[i], rows.value(i));
        // The numbers follow the five texts: i = 2 reads column 7, NRLIMPRODCOM. The three columns
        // are NOT NULL, so no null case is handled.
        for (int i = 0; i < 3; ++i) list.FieldByName(numbers[i]).SetAsFloat(rows.value(5 + i).toDouble());
        list.Post();
    }
    list.First();
}

// The sizes equal the VARCHAR widths of the same columns in PRODUTO and have to follow them if
// those change.
std::vector<TFieldDef> SingleItemFields() {
    const auto text = [](const char* name, int size) {
        TFieldDef field;
        field.name = name;
        field.size = size;
        return field;
    };
    return {text("CDPRODUTO", 10), text("NMPRODUTO", 50), text("CDFAMILISALD", 3)};
}

// Loads the complement of the candidate view: a product with even one tree code is left out. After
// seeding alone, the list holds 3001, 3002, 5001 and 5002.
void LoadSingleItems(TADOConnection& connection, TClientDataSet& list) {
    Statements sql(connection);
    QSqlQuery rows = sql.run(
        "SELECT P.CDPRODUTO, P.NMPRODUTO, P.CDFAMILISALD FROM PRODUTO P"
        " WHERE NOT EXISTS (SELECT 1 FROM PRODCOMBINADO C WHERE C.CDPRODUTO = P.CDPRODUTO)"
        " ORDER BY P.CDPRODUTO");
    openList(list, SingleItemFields());
    static const char* const columns[] = {"CDPRODUTO", "NMPRODUTO", "CDFAMILISALD"};
    while (rows.next()) {
        list.Append();
        for (int i = 0; i < 3; ++i) setText(list, columns[i], rows.value(i));
        list.Post();
    }
    list.First();
}

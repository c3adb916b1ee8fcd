#include "host/PriceFunction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "host/HostStrings.h"
#include "host/ServiceSlot_p.h"
#include "host/Session.h"
#include "platform/ado/ADODB.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "records/Records.h"

namespace {

enum Value { Branch = 0, Customer = 1, Product = 2, Store = 3, Time = 5 };

struct PriceTable {
    QString code;
    QString validFrom;  // "YYYY-MM-DD", inclusive
    QString validTo;    // inclusive

    bool validOn(const QString& day) const { return validFrom <= day && day <= validTo; }
};

struct Price {
    double value = 0;
    bool fromCustomerTable = false;
};

// Every statement binds its values: nothing the caller passes becomes part of the SQL text. All
// statements of one request run within the connection's command time limit (the scope). The
// statements are prepared once per connection and kept with it; a reader finishes those it ran
// when the request ends, so that none keeps the database's read open between requests.
class Reader {
public:
    Reader(TADOConnection& connection, const TADOCommandScope& scope) : m_scope(scope), m_session(connection) {}
    ~Reader() {
        for (QSqlQuery* query : m_used) query->finish();
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    QSqlQuery& run(const char* sql, const std::vector<QString>& values) {
        QSqlError error;
        QSqlQuery* query = m_session.PreparedQuery(QString::fromLatin1(sql), error);
        if (query == nullptr) m_scope.Fail(LoadResourceString(SPriceQueryFailed), error);
        m_used.push_back(query);
        for (int i = 0; i < static_cast<int>(values.size()); ++i)
            query->bindValue(i, values[static_cast<std::size_t>(i)]);
        if (!query->exec()) fail(*query);
        return *query;
    }

    // The next row; false at the end. A row that cannot be fetched is an error, not the end.
    bool next(QSqlQuery& query) const {
        if (query.next()) return true;
        if (query.lastError().isValid()) fail(query);
        return false;
    }

private:
    [[noreturn]] void fail(const QSqlQuery& query) const {
        m_scope.Fail(LoadResourceString(SPriceQueryFailed), query.lastError());
    }

    const TADOCommandScope& m_scope;
    TADOConnection& m_session;
    std::vector<QSqlQuery*> m_used;
};

QString checkedTime(const std::string& text) {
    const bool digits =
        text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::stoi(text.substr(0, 2)) > 23 || std::stoi(text.substr(2, 2)) > 59)
        throw EConvertError(FormatResourceString(SPriceRequestTimeInvalid, {text}));
    return QString::fromStdString(text);
}

QString today() {
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// A window from..to holds the times from "from" up to, not including, "to"; one whose end lies
// before its start runs past midnight.
bool windowHolds(const QString& from, const QString& to, const QString& time) {
    if (from <= to) return from <= time && time < to;
    return time >= from || time < to;
}

// Everything a request's rules read, in one statement (one round trip to a server): whether the
// product is blocked; the customer's, the store's and the branch's tables, each with its validity;
// and the rows of the product's prices in the table that applies, the first of those three that
// exists (none: one row whose price columns are null). Every key is a table's primary key, so the
// statement gives one row per price row.
constexpr const char* kRequestSql =
    "SELECT P.IDBLOQUEADO,"
    " TC.CDTABEPREC, TC.DTINIVIGE, TC.DTFINVIGE,"
    " TL.CDTABEPREC, TL.DTINIVIGE, TL.DTFINVIGE,"
    " TF.CDTABEPREC, TF.DTINIVIGE, TF.DTFINVIGE,"
    " I.CDPRODUTO, I.HRINIPREC, I.HRFINPREC, I.VRPRECO"
    " FROM (SELECT 1 AS ONE) R"
    " LEFT JOIN PRODUTO P ON P.CDPRODUTO = ?"
    " LEFT JOIN CLIENTE C ON C.CDCLIENTE = ?"
    " LEFT JOIN TABELAPRECO TC ON TC.CDTABEPREC = C.CDTABEPREC"
    " LEFT JOIN LOJA L ON L.CDFILIAL = ? AND L.CDLOJA = ?"
    " LEFT JOIN TABELAPRECO TL ON TL.CDTABEPREC = L.CDTABEPREC"
    " LEFT JOIN FILIAL F ON F.CDFILIAL = ?"
    " LEFT JOIN TABELAPRECO TF ON TF.CDTABEPREC = F.CDTABEPREC"
    " LEFT JOIN ITEMTABELAPRECO I ON I.CDPRODUTO = ?"
    " AND I.CDTABEPREC = COALESCE(TC.CDTABEPREC, TL.CDTABEPREC, TF.CDTABEPREC)";
// The columns: each table as code, first and last day; a price row as product, window start and
// end, and price.
enum Column {
    Blocked = 0,
    CustomerTable = 1,
    StoreTable = 4,
    BranchTable = 7,
    PriceProduct = 10,
    PriceFrom,
    PriceTo,
    PriceValue
};

std::optional<PriceTable> tableAt(const QSqlQuery& row, int column) {
    if (row.value(column).isNull()) return std::nullopt;
    return PriceTable{row.value(column).toString().trimmed(), row.value(column + 1).toString().trimmed(),
                      row.value(column + 2).toString().trimmed()};
}

// The price of the product at the time, from its rows in the table: of the windows that hold the
// time, the one that starts latest (the narrower offer inside a wider one); without one, the price
// without a window. None: nullopt.
class PriceAtTime {
public:
    PriceAtTime(QString table, QString time) : m_table(std::move(table)), m_time(std::move(time)) {}

    void add(const QSqlQuery& row) {
        if (row.value(PriceProduct).isNull()) return;  // the product has no price in the table
        bool ok = false;
        const double price = row.value(PriceValue).toDouble(&ok);
        if (!ok) throw EDatabaseError(FormatResourceString(SPriceNotNumber, {m_table.toStdString()}));
        if (row.value(PriceFrom).isNull() || row.value(PriceTo).isNull()) {
            m_allDay = price;
            return;
        }
        const QString from = row.value(PriceFrom).toString().trimmed();
        const QString to = row.value(PriceTo).toString().trimmed();
        if (!windowHolds(from, to, m_time)) return;
        if (!m_windowed || from > m_windowStart) {
            m_windowed = price;
            m_windowStart = from;
        }
    }

    std::optional<double> price() const { return m_windowed ? m_windowed : m_allDay; }

private:
    QString m_table;
    QString m_time;
    std::optional<double> m_allDay;
    std::optional<double> m_windowed;
    QString m_windowStart;
};

// The price, or the host error code that refuses it, by the rules in their order.
std::variant<Price, std::string> lookUp(Reader& reader, const TPriceRequestValues& values) {
    const QString product = QString::fromStdString(values[Product]);
    const QString time = checkedTime(values[Time]);
    const QString branch = QString::fromStdString(values[Branch]);
    // No customer given: no customer's table, whatever code a customer may have.
    const QString customer = values[Customer].empty() ? QString() : QString::fromStdString(values[Customer]);

    QSqlQuery& row =
        reader.run(kRequestSql, {product, customer, branch, QString::fromStdString(values[Store]), branch, product});
    // The statement always gives a row; none would read as one with every column empty.
    if (!reader.next(row)) return std::string("TABENCAD");
    if (row.value(Blocked).toString().trimmed() == QLatin1String("S")) return std::string("BLOQUEADO");

    const QString day = today();
    std::optional<PriceTable> table = tableAt(row, CustomerTable);
    const bool customerTable = table.has_value();
    if (table && !table->validOn(day)) return std::string("DTCLI");
    if (!table) {
        table = tableAt(row, StoreTable);
        if (table && !table->validOn(day)) return std::string("DTLOJ");
    }
    if (!table) {
        table = tableAt(row, BranchTable);
        if (!table) return std::string("TABENCAD");
        if (!table->validOn(day)) return std::string("DTPAR");
    }

    PriceAtTime prices(table->code, time);
    do prices.add(row);
    while (reader.next(row));
    const std::optional<double> price = prices.price();
    if (!price) return std::string("PRECNCAD");
    if (!(*price > 0)) return std::string("PRECZERO");
    return Price{*price, customerTable};
}

void prepareReply(TClientDataSet& reply) {
    if (reply.Active()) {
        reply.EmptyDataSet();
        return;
    }
    if (reply.FieldDefs().empty()) reply.SetFieldDefs(PriceReplyFields());
    reply.CreateDataSet();
}

void writeReply(TClientDataSet& reply, const Price& price) {
    reply.Append();
    reply.FieldByName("VRPRECO").SetAsFloat(price.value);
    reply.FieldByName("VRDESCONTO").SetAsFloat(0);
    reply.FieldByName("VRACRESCIMO").SetAsFloat(0);
    reply.FieldByName("VRPRECOCLIE").SetAsFloat(price.fromCustomerTable ? price.value : 0);
    reply.FieldByName("IDPRECVARIA").SetAsString("N");
    reply.FieldByName("IDPERCVALOR").SetAsString("V");
    reply.FieldByName("IDACREDESC").SetAsString("");
    reply.FieldByName("VRPRECODIA").SetAsFloat(price.value);
    reply.Post();
}

ServiceSlot<TRetornaPrecoFunction>& price() {
    static ServiceSlot<TRetornaPrecoFunction> instance(referenceRetornaPreco);
    return instance;
}

}  // namespace

void SetChamaFuncaoGetRetornaPrecoHandler(TRetornaPrecoFunction handler) { price().Install(std::move(handler)); }

void ChamaFuncaoGetRetornaPreco(const TPriceRequestValues& values, TClientDataSet& reply, Variant& extra,
                                Variant& result) {
    price().Current()(values, reply, extra, result);
}

void referenceRetornaPreco(const TPriceRequestValues& values, TClientDataSet& reply, Variant&, Variant& result) {
    TADOConnection* session = ADODBSession();
    if (session == nullptr || !session->Connected()) throw EDatabaseError(LoadResourceString(SPriceNoSession));
    prepareReply(reply);
    // A read: when the session was lost (a server restarted, a session ended, a server of a list
    // gone), the request runs once more on a new one before the operator hears of it.
    std::variant<Price, std::string> answer;
    session->RunRead([&](const TADOCommandScope& scope) {
        Reader reader(*session, scope);
        answer = lookUp(reader, values);
    });
    if (const auto* code = std::get_if<std::string>(&answer)) {
        result = Variant(*code);
        return;
    }
    writeReply(reply, std::get<Price>(answer));
    result = Variant(true);
}

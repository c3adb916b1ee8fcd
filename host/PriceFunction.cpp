#include "host/PriceFunction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "host/HostStrings.h"
#include "platform/ado/ADODB.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "records/Records.h"

TRetornaPrecoFunction ChamaFuncaoGetRetornaPreco = referenceRetornaPreco;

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
// statements of one request run within the connection's command time limit. The statements are
// prepared once per connection and kept with it; a reader finishes those it ran when the request
// ends, so that none keeps the database's read open between requests.
class Reader {
public:
    explicit Reader(TADOConnection& connection) : m_scope(connection), m_session(connection) {}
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

    std::optional<PriceTable> table(const char* sql, const std::vector<QString>& values) {
        QSqlQuery& query = run(sql, values);
        if (!next(query) || query.value(0).isNull()) return std::nullopt;
        return PriceTable{query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                          query.value(2).toString().trimmed()};
    }

private:
    [[noreturn]] void fail(const QSqlQuery& query) const {
        m_scope.Fail(LoadResourceString(SPriceQueryFailed), query.lastError());
    }

    TADOCommandScope m_scope;  // first: it opens a cut-off connection again before any statement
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

// The price of the product in the table at the time: of the windows that hold the time, the one
// that starts latest (the narrower offer inside a wider one); without one, the price without a
// window. None: nullopt.
std::optional<double> priceAt(Reader& reader, const QString& table, const QString& product, const QString& time) {
    QSqlQuery& query =
        reader.run("SELECT HRINIPREC, HRFINPREC, VRPRECO FROM ITEMTABELAPRECO WHERE CDTABEPREC = ? AND CDPRODUTO = ?",
                   {table, product});
    std::optional<double> allDay;
    std::optional<double> windowed;
    QString windowStart;
    while (reader.next(query)) {
        bool ok = false;
        const double price = query.value(2).toDouble(&ok);
        if (!ok) throw EDatabaseError(FormatResourceString(SPriceNotNumber, {table.toStdString()}));
        if (query.value(0).isNull() || query.value(1).isNull()) {
            allDay = price;
            continue;
        }
        const QString from = query.value(0).toString().trimmed();
        const QString to = query.value(1).toString().trimmed();
        if (!windowHolds(from, to, time)) continue;
        if (!windowed || from > windowStart) {
            windowed = price;
            windowStart = from;
        }
    }
    return windowed ? windowed : allDay;
}

// The price, or the host error code that refuses it, by the rules in their order.
std::variant<Price, std::string> lookUp(Reader& reader, const TPriceRequestValues& values) {
    const QString product = QString::fromStdString(values[Product]);
    const QString time = checkedTime(values[Time]);

    QSqlQuery& blocked = reader.run("SELECT IDBLOQUEADO FROM PRODUTO WHERE CDPRODUTO = ?", {product});
    if (reader.next(blocked) && blocked.value(0).toString().trimmed() == QLatin1String("S"))
        return std::string("BLOQUEADO");

    const QString day = today();
    std::optional<PriceTable> table;
    bool customerTable = false;
    if (!values[Customer].empty()) {
        table = reader.table(
            "SELECT T.CDTABEPREC, T.DTINIVIGE, T.DTFINVIGE FROM CLIENTE C "
            "JOIN TABELAPRECO T ON T.CDTABEPREC = C.CDTABEPREC WHERE C.CDCLIENTE = ?",
            {QString::fromStdString(values[Customer])});
        if (table && !table->validOn(day)) return std::string("DTCLI");
        customerTable = table.has_value();
    }
    if (!table) {
        table = reader.table(
            "SELECT T.CDTABEPREC, T.DTINIVIGE, T.DTFINVIGE FROM LOJA L "
            "JOIN TABELAPRECO T ON T.CDTABEPREC = L.CDTABEPREC WHERE L.CDFILIAL = ? AND L.CDLOJA = ?",
            {QString::fromStdString(values[Branch]), QString::fromStdString(values[Store])});
        if (table && !table->validOn(day)) return std::string("DTLOJ");
    }
    if (!table) {
        table = reader.table(
            "SELECT T.CDTABEPREC, T.DTINIVIGE, T.DTFINVIGE FROM FILIAL F "
            "JOIN TABELAPRECO T ON T.CDTABEPREC = F.CDTABEPREC WHERE F.CDFILIAL = ?",
            {QString::fromStdString(values[Branch])});
        if (!table) return std::string("TABENCAD");
        if (!table->validOn(day)) return std::string("DTPAR");
    }

    const std::optional<double> price = priceAt(reader, table->code, product, time);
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

}  // namespace

void referenceRetornaPreco(const TPriceRequestValues& values, TClientDataSet& reply, Variant&, Variant& result) {
    TADOConnection* session = ADODBSession();
    if (session == nullptr || !session->Connected()) throw EDatabaseError(LoadResourceString(SPriceNoSession));
    prepareReply(reply);
    Reader reader(*session);
    const auto answer = lookUp(reader, values);
    if (const auto* code = std::get_if<std::string>(&answer)) {
        result = Variant(*code);
        return;
    }
    writeReply(reply, std::get<Price>(answer));
    result = Variant(true);
}

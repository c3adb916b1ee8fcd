/*
 * Prices products one at a time through the host's price function. The connection has to be open
 * and set as the ADO session before the first request, because the price function reads through
 * that session. A refused request raises and ends the whole call, so a caller gets a price for
 * each code or no list at all.
 */
#include "pos/ProductPrices.h"

#include <utility>

#include "host/CheckResultServ.h"
#include "host/PriceFunction.h"
#include "host/Session.h"
#include "platform/ado/ADODB.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "pos/PosStrings.h"
#include "records/Records.h"

namespace {

// The time of day as HHMM, the form of the price request.
std::string TimeText() {
    std::string time = TimeToStr(Now());
    // A text such as "14:05:09" becomes "1405:09" here, and its first four characters give "1405".
    if (time.size() > 2) time.erase(2, 1);
    return time.substr(0, 4);
}

}  // namespace

ProductPrices::ProductPrices(std::string connectionString, PosParameters parameters)
    : m_connection(std::move(connectionString)), m_parameters(std::move(parameters)) {}

std::vector<double> ProductPrices::unitPrices(const std::vector<std::string>& productCodes) const {
    TADOConnection connection(nullptr);
    connection.SetConnectionString(m_connection);
    connection.Open();
    SetADODBSession(&connection);
    // Taken once, so that the products of one call are priced at the same minute even when the
    // loop crosses into the next.
    const std::string time = TimeText();
    std::vector<double> prices;
    for (const std::string& code : productCodes) {
        // A new reply for each code keeps the row of one product from being read as the next one's
        // price.
        TClientDataSet reply;
        reply.SetFieldDefs(PriceReplyFields());
        Variant unused;
        Variant result;
        ChamaFuncaoGetRetornaPreco({m_parameters.branch, "", code, m_parameters.store, "", time, "S"}, reply, unused,
                                   result);
        CheckResultServ(result, true, 0);
        prices.push_back(StrToFloat(reply.FieldByName("VRPRECO").AsString()));
    }
    return prices;
}

/*
 * Keeps the price context for searches in one shared slot and prices the rows of a list through
 * RequestPrice. A lookup returns the row's remembered entry if there is one; otherwise it sends a
 * request and turns a std::exception into a refused entry with a readable reason. Refusals are
 * remembered like prices, so a failed row is not asked again.
 */
#include "host/CandidatePrices.h"

#include <utility>

#include "host/CheckResultServ.h"
#include "host/HostStrings.h"
#include "host/PriceFunction.h"
#include "host/PriceRequest.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/MessageText.h"
#include "records/Records.h"

namespace {

std::optional<TSearchPriceContext>& context() {
    static std::optional<TSearchPriceContext> current;
    return current;
}

std::string MessageOf(const std::exception& error) { return ShownErrorText(error); }

}  // namespace

void SetSearchPriceContext(std::optional<TSearchPriceContext> newContext) { context() = std::move(newContext); }
// The reference is to the shared slot itself, so it shows whatever a later SetSearchPriceContext
// stores.
const std::optional<TSearchPriceContext>& SearchPriceContext() { return context(); }

CandidatePrices::CandidatePrices(TClientDataSet& list, TSearchPriceContext context)
    : m_list(list), m_context(std::move(context)) {
    for (int i = 0; i < list.FieldCount(); ++i) {
        if (list.Fields(i).FieldName() == "CDPRODUTO") m_codeField = i;
    }
}

std::string CandidatePrices::Reason(const std::string& errorText) {
    if (const THostRefusal* refusal = FindHostRefusal(errorText)) return LoadResourceString(*refusal->reason);
    return DialogText(errorText.empty() ? LoadResourceString(SReasonPriceRefused) : errorText);
}

const CandidatePrices::Price& CandidatePrices::of(int viewRow) {
    if (const auto known = m_prices.find(viewRow); known != m_prices.end()) return known->second;
    Price price;
    try {
        if (!available()) throw Exception(LoadResourceString(SCandidatesWithoutCode));
        // Counted before the call, so a request that ends in a refusal counts too, while a list
        // without a code column has already thrown.
        ++m_requests;
        TClientDataSet reply;
        reply.SetFieldDefs(PriceReplyFields());
        RequestPrice({m_context.branch, m_context.text1, m_list.ViewText(viewRow, m_codeField), m_context.store,
                      m_context.text2, PriceRequestTime()},
                     reply);
        price.value = StrToFloat(reply.FieldByName("VRPRECO").AsString());
    } catch (const std::exception& error) {
        price.refused = true;
        price.reason = Reason(MessageOf(error));
    }
    // std::map does not move its entries on insertion, so references handed out earlier stay valid
    // as more rows are priced.
    return m_prices.emplace(viewRow, std::move(price)).first->second;
}

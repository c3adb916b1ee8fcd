#include "host/CandidatePrices.h"

#include <array>
#include <string_view>
#include <utility>

#include "host/CheckResultServ.h"
#include "host/HostStrings.h"
#include "host/PriceFunction.h"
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

constexpr std::array<std::pair<std::string_view, const TResourceString*>, 7> kReasons{{
    {"BLOQUEADO", &SReasonBlocked},
    {"PRECNCAD", &SReasonNoPrice},
    {"PRECZERO", &SReasonPriceZero},
    {"TABENCAD", &SReasonNoTable},
    {"DTCLI", &SReasonCustomerTableExpired},
    {"DTLOJ", &SReasonStoreTableExpired},
    {"DTPAR", &SReasonStandardTableExpired},
}};

std::string TimeText() {
    std::string time = TimeToStr(Now());
    if (time.size() > 2) time.erase(2, 1);
    return time.substr(0, 4);
}

std::string MessageOf(const std::exception& error) { return ShownErrorText(error); }

}  // namespace

void SetSearchPriceContext(std::optional<TSearchPriceContext> newContext) { context() = std::move(newContext); }
const std::optional<TSearchPriceContext>& SearchPriceContext() { return context(); }

CandidatePrices::CandidatePrices(TClientDataSet& list, TSearchPriceContext context)
    : m_list(list), m_context(std::move(context)) {
    for (int i = 0; i < list.FieldCount(); ++i) {
        if (list.Fields(i).FieldName() == "CDPRODUTO") m_codeField = i;
    }
}

std::string CandidatePrices::Reason(const std::string& errorText) {
    for (const auto& [code, reason] : kReasons) {
        if (errorText == code) return LoadResourceString(*reason);
    }
    return DialogText(errorText.empty() ? LoadResourceString(SReasonPriceRefused) : errorText);
}

const CandidatePrices::Price& CandidatePrices::of(int viewRow) {
    if (const auto known = m_prices.find(viewRow); known != m_prices.end()) return known->second;
    Price price;
    try {
        if (!available()) throw Exception(LoadResourceString(SCandidatesWithoutCode));
        ++m_requests;
        TClientDataSet reply;
        reply.SetFieldDefs(PriceReplyFields());
        Variant unused;
        Variant result;
        ChamaFuncaoGetRetornaPreco({m_context.branch, m_context.text1, m_list.ViewText(viewRow, m_codeField),
                                    m_context.store, m_context.text2, TimeText(), "S"},
                                   reply, unused, result);
        CheckResultServ(result, true, 0);
        price.value = StrToFloat(reply.FieldByName("VRPRECO").AsString());
    } catch (const std::exception& error) {
        price.refused = true;
        price.reason = Reason(MessageOf(error));
    }
    return m_prices.emplace(viewRow, std::move(price)).first->second;
}

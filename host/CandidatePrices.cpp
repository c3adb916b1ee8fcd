#include "host/CandidatePrices.h"

#include <array>
#include <string_view>
#include <utility>

#include "host/HostServices.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "records/Records.h"

namespace {

std::optional<TSearchPriceContext>& context() {
    static std::optional<TSearchPriceContext> current;
    return current;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kReasons{{
    {"BLOQUEADO", "Bloqueado"},
    {"PRECNCAD", "Sem preço"},
    {"PRECZERO", "Preço zero"},
    {"TABENCAD", "Sem tabela de preço"},
    {"DTCLI", "Tabela do cliente fora da vigência"},
    {"DTLOJ", "Tabela da loja fora da vigência"},
    {"DTPAR", "Tabela padrão fora da vigência"},
}};

std::string TimeText() {
    std::string time = TimeToStr(Now());
    if (time.size() > 2) time.erase(2, 1);
    return time.substr(0, 4);
}

std::string MessageOf(const std::exception& error) {
    if (const auto* known = dynamic_cast<const Exception*>(&error)) return known->Message();
    return error.what();
}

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
        if (errorText == code) return std::string(reason);
    }
    return DialogText(errorText.empty() ? "Preço recusado" : errorText);
}

const CandidatePrices::Price& CandidatePrices::of(int viewRow) {
    if (const auto known = m_prices.find(viewRow); known != m_prices.end()) return known->second;
    Price price;
    try {
        if (!available()) throw Exception("The candidates have no product code.");
        if (!ChamaFuncaoGetRetornaPreco) throw Exception("The host installed no price function.");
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

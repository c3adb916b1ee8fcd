// The price request to the host and the handling of a refused one. Both places that ask for a
// price (the search action and the highest-price rule) go through here, so a refusal always reads
// the same to the operator.

#include <string>

#include "client/CallError_p.h"
#include "client/ErrorCode_p.h"
#include "client/TfrmProdCombinado.h"
#include "host/CheckResultServ.h"
#include "host/HostStrings.h"
#include "host/Mensagem.h"
#include "host/PriceFunction.h"
#include "host/PriceRequest.h"
#include "host/TMessages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/Variant.h"

namespace {

std::string MessageOf(const std::exception& error) { return ShownErrorText(error); }

}  // namespace

void TfrmProdCombinado::PedePreco(const std::string& productCode, const std::string& timeText) {
    WithErrorCode(TAV52817_ERR_PRICE_FUNCTION, [&] {
        RequestPrice({branchCode, callerText1, productCode, storeCode, callerText2, timeText}, cdsRetornaPreco);
    });
}

std::string TfrmProdCombinado::PrecoUnitario(const std::string& productCode, const std::string& timeText) {
    PedePreco(productCode, timeText);
    return cdsRetornaPreco.FieldByName("VRPRECO").AsString();
}

void TfrmProdCombinado::TrataErroPreco(const std::exception& error) {
    NoteCallError(error);  // for a host's message box that asks what it shows
    std::string text = MessageOf(error);
    if (const THostRefusal* refusal = FindHostRefusal(text)) text = msgPadrao->Msg(std::string(refusal->messageKey));
    Aviso(text);
    Abort();
}

std::string TfrmProdCombinado::HoraPreco() { return PriceRequestTime(); }

void TfrmProdCombinado::Aviso(const std::string& text) { Mensagem(text, "", "N", "N", 3, "", schemaId, 0, nullptr); }

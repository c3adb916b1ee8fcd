// The price request to the host and the handling of a refused one. Both places that ask for a
// price (the search action and the highest-price rule) go through here, so a refusal always reads
// the same to the operator.

#include <array>
#include <string_view>
#include <utility>

#include "client/CallError_p.h"
#include "client/ErrorCode_p.h"
#include "client/TfrmProdCombinado.h"
#include "host/HostServices.h"
#include "host/HostStrings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"

namespace {

// Host error codes and the message keys that explain them, in the order they are tried. The
// comparison is exact and case-sensitive: "bloqueado" is not a host code and is shown as it is.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kHostErrorCodes{{
    {"PRECNCAD", "Preco_deve"},
    {"TABENCAD", "TabePrec"},
    {"DTCLI", "VigenciaCli"},
    {"DTPAR", "VigenciaPar"},
    {"DTLOJ", "VigenciaLoj"},
    {"PRECZERO", "Preco_Zero"},
    {"BLOQUEADO", "Prod_bloqueado"},
}};

std::string MessageOf(const std::exception& error) { return ShownErrorText(error); }

}  // namespace

void TfrmProdCombinado::PedePreco(const std::string& productCode, const std::string& timeText) {
    if (!ChamaFuncaoGetRetornaPreco) throw Exception(LoadResourceString(SNoPriceFunction));
    const TPriceRequestValues values{branchCode, callerText1, productCode, storeCode, callerText2, timeText, "S"};
    Variant unused;  // passed empty, as the host expects, and never read back
    Variant result;
    WithErrorCode(TAV52817_ERR_PRICE_FUNCTION, [&] {
        ChamaFuncaoGetRetornaPreco(values, cdsRetornaPreco, unused, result);
        CheckResultServ(result, true, 0);
    });
}

void TfrmProdCombinado::TrataErroPreco(const std::exception& error) {
    NoteCallError(error);  // for a host's message box that asks what it shows
    std::string text = MessageOf(error);
    for (const auto& [code, key] : kHostErrorCodes) {
        if (text == code) {
            text = msgPadrao->Msg(std::string(key));
            break;
        }
    }
    Aviso(text);
    Abort();
}

std::string TfrmProdCombinado::HoraPreco() {
    // "HH:MM:SS" without its first separator, cut to "HHMM".
    std::string time = TimeToStr(Now());
    if (time.size() > 2) time.erase(2, 1);
    return time.substr(0, 4);
}

void TfrmProdCombinado::Aviso(const std::string& text) { Mensagem(text, "", "N", "N", 3, "", schemaId, 0, nullptr); }

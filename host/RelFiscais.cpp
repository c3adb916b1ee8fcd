// The reference fiscal reports: this host keeps none and says so.

#include "host/RelFiscais.h"

#include "host/HostStrings.h"
#include "host/Mensagem.h"
#include "host/ServiceSlot_p.h"

namespace {

void referenceRelFiscais() {
    Mensagem(LoadResourceString(SFiscalReportsNone), LoadResourceString(SFiscalReportsTitle), "N", "N", 3, "", "002", 0,
             nullptr);
}

ServiceSlot<TRelFiscaisFunction>& reports() {
    static ServiceSlot<TRelFiscaisFunction> instance(referenceRelFiscais);
    return instance;
}

}  // namespace

void SetRelFiscaisHandler(TRelFiscaisFunction handler) { reports().Install(std::move(handler)); }

void RelFiscais() { reports().Current()(); }

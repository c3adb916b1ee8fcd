// The reference fiscal reports: this host keeps none and says so.

#include "host/HostServices.h"
#include "host/HostStrings.h"

namespace {

void referenceRelFiscais() {
    Mensagem(LoadResourceString(SFiscalReportsNone), LoadResourceString(SFiscalReportsTitle), "N", "N", 3, "", "002", 0,
             nullptr);
}

}  // namespace

TRelFiscaisFunction RelFiscais = referenceRelFiscais;

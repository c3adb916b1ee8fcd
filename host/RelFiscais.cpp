// The reference fiscal reports: this host keeps none and says so.

#include "host/HostServices.h"

namespace {

void referenceRelFiscais() {
    Mensagem("Nenhum relatório fiscal disponível neste ponto de venda.", "Relatórios fiscais", "N", "N", 3, "",
             "002", 0, nullptr);
}

}  // namespace

TRelFiscaisFunction RelFiscais = referenceRelFiscais;

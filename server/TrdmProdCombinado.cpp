/*
 * Ties one ADO connection to the host through two events: the constructor only configures it and
 * hooks the handlers, and each opening then runs them around the actual connect.
 */
#include "server/TrdmProdCombinado.h"

#include "host/Session.h"

TrdmProdCombinado::TrdmProdCombinado(TComponent* owner)
    : TDataModule(owner), adcProdCombinado(new TADOConnection(this)) {
    adcProdCombinado->SetName("adcProdCombinado");
    adcProdCombinado->SetLoginPrompt(false);
    // Applies when the host's connection string names no provider.
    adcProdCombinado->SetProvider("MSDAORA.1");
    // The handlers capture this, which holds because the module owns the connection.
    adcProdCombinado->SetBeforeConnect([this](TObject* sender) { adcProdCombinadoBeforeConnect(sender); });
    adcProdCombinado->SetAfterConnect([this](TObject* sender) { adcProdCombinadoAfterConnect(sender); });
}

void TrdmProdCombinado::adcProdCombinadoBeforeConnect(TObject*) {
    // Fetched at each opening, so a changed host setting takes effect the next time the connection
    // opens.
    adcProdCombinado->SetConnectionString(_GetStringConexZel(""));
}

void TrdmProdCombinado::adcProdCombinadoAfterConnect(TObject*) { SetADODBSession(adcProdCombinado); }

#pragma once
// TrdmProdCombinado: the data module with the screen's one database connection. Creation connects
// nothing; opening adcProdCombinado fetches the host's connection string first and hands the open
// connection to the host's session afterwards. Destroying the module closes the connection.

#include "platform/ado/ADODB.h"
#include "platform/ado/DataModule.h"

class TrdmProdCombinado : public TDataModule {
public:
    explicit TrdmProdCombinado(TComponent* owner);

    TADOConnection* adcProdCombinado;

    void adcProdCombinadoBeforeConnect(TObject* sender);
    void adcProdCombinadoAfterConnect(TObject* sender);
};

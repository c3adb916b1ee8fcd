// PLACEHOLDER: to be replaced wholesale by the work on this part of the screen.
#include "client/TfrmProdCombinado.h"

#include "platform/rtl/Exception.h"

void TfrmProdCombinado::FormCreate(TObject*) {}
void TfrmProdCombinado::InicializaForm(bool, TClientDataSet&, TClientDataSet&, const std::string&, const std::string&) {}
void TfrmProdCombinado::PreparaLista(TClientDataSet&) {}

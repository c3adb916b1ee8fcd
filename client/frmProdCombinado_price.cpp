// PLACEHOLDER: to be replaced wholesale by the work on this part of the screen.
#include "client/TfrmProdCombinado.h"

#include "platform/rtl/Exception.h"

void TfrmProdCombinado::PedePreco(const std::string&, const std::string&) {}
void TfrmProdCombinado::TrataErroPreco(const std::exception&) { Abort(); }
std::string TfrmProdCombinado::HoraPreco() { return {}; }
void TfrmProdCombinado::Aviso(const std::string&) {}

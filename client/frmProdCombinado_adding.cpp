// PLACEHOLDER: to be replaced wholesale by the work on this part of the screen.
#include "client/TfrmProdCombinado.h"

#include "platform/rtl/Exception.h"

void TfrmProdCombinado::sbtEnterClick(TObject*) {}
void TfrmProdCombinado::tcbPesquisarClick(TObject*) {}
double TfrmProdCombinado::LimiteGrupo() { return 0; }
void TfrmProdCombinado::VerificaLimiteEAdiciona() {}
void TfrmProdCombinado::AdicionaLinha() {}

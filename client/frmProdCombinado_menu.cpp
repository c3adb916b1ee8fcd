// PLACEHOLDER: to be replaced wholesale by the work on this part of the screen.
#include "client/TfrmProdCombinado.h"

#include "platform/rtl/Exception.h"

void TfrmProdCombinado::MontaMenu() {}
void TfrmProdCombinado::Cor_Botao(const std::string&) {}
void TfrmProdCombinado::tcb1Click(TObject*) {}
void TfrmProdCombinado::tcb2Click(TObject*) {}
void TfrmProdCombinado::tcb3Click(TObject*) {}
void TfrmProdCombinado::tcb4Click(TObject*) {}
void TfrmProdCombinado::tcb5Click(TObject*) {}
void TfrmProdCombinado::tcb6Click(TObject*) {}
void TfrmProdCombinado::tcb7Click(TObject*) {}
void TfrmProdCombinado::tcb8Click(TObject*) {}
void TfrmProdCombinado::tcb9Click(TObject*) {}

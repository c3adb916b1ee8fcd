// PLACEHOLDER: to be replaced wholesale by the work on this part of the screen.
#include "client/TfrmProdCombinado.h"

#include "platform/rtl/Exception.h"

void TfrmProdCombinado::sbtPrimeiroClick(TObject*) {}
void TfrmProdCombinado::sbtRolarCimaClick(TObject*) {}
void TfrmProdCombinado::sbtRolarBaixoClick(TObject*) {}
void TfrmProdCombinado::sbtUltimoClick(TObject*) {}
void TfrmProdCombinado::sbtRetornaClick(TObject*) {}
void TfrmProdCombinado::spbSairClick(TObject*) {}
void TfrmProdCombinado::sbtConfirmaClick(TObject*) {}
void TfrmProdCombinado::TrataCdsRetorno() {}

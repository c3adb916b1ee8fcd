// PLACEHOLDER: to be replaced wholesale by the work on this part of the screen.
#include "client/TfrmProdCombinado.h"

#include "platform/rtl/Exception.h"

void TfrmProdCombinado::Calcula_Acrescimo() {}

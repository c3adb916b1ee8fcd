// The recalculation after every change of the combination, as the screen runs it: the
// combination's own (shares, and under the highest-price rule prices), the price it keeps shown
// beside the code line, and a refusal told to the operator.

#include <string>

#include "client/TfrmProdCombinado.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

void TfrmProdCombinado::Calcula_Acrescimo() {
    lblPreco->SetCaption("");  // until this run has priced every line
    try {
        combination.Recalculate();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        TrataErroPreco(error);
    }
    if (const std::optional<double>& kept = combination.KeptPrice()) lblPreco->SetCaption(CurrencyText(*kept));
}

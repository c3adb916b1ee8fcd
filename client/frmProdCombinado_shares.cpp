// The recalculation after every change of the combination, as the screen runs it: the
// combination's own (shares, and under the highest-price rule prices), the price it keeps shown
// beside the code line, and a refusal told to the operator.

#include <algorithm>
#include <optional>
#include <string>

#include "client/TfrmProdCombinado.h"
#include "host/Trunc2.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/CurrencyText.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Label.h"

namespace {

constexpr int kBlank = 8;  // between the typed code and the price, about a blank of the code's font

}  // namespace

void TfrmProdCombinado::Calcula_Acrescimo() {
    MostraPreco("");  // until this run has priced every line
    try {
        combination.Recalculate();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        TrataErroPreco(error);
    }
    if (const std::optional<double>& kept = combination.KeptPrice()) MostraPreco(CurrencyText(*kept));
}

// The code line is shared: the price keeps its place at the list panel's right edge, at most half
// the line wide (an absurd price is cut there, never drawn over "Código "), and the typed code
// stops a blank before it, or at the panel's edge while no price is shown.
void TfrmProdCombinado::MostraPreco(const std::string& price) {
    lblPreco->SetCaption(price);
    const int lineEnd = price.empty() ? Panel2->Left() + Panel2->Width() : lblPreco->Left() - kBlank;
    lblCod->SetConstraints(TSizeConstraints{std::max(1, lineEnd - lblCod->Left())});
}

// The recalculation after every change of the combination: the quantity 1 split into equal
// shares of three decimals, the rounding remainder on the first line inserted, and under the
// highest-price rule every line priced at the unit price of the line of highest value.

#include <string>

#include "client/TfrmProdCombinado.h"
#include "host/Trunc2.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/CurrencyText.h"
#include "platform/rtl/Exception.h"

namespace {

// "M" exactly selects the share-only rule; every other text, the empty one included, prices.
bool HighestPriceRule(const std::string& chargeType) { return chargeType != "M"; }

double ReplyPrice(TClientDataSet& reply) { return StrToFloat(reply.FieldByName("VRPRECO").AsString()); }

void WriteShares(TClientDataSet& list) {
    const int lines = list.RecordCount();
    const double share = StrToFloat(FormatFloat("#0.000", 1.0 / lines));
    // The remainder keeps the sum at 1.000; it goes to the first line walked, which in natural
    // order is the first line inserted.
    std::string remainder = FormatFloat("#0.000", 1 - lines * share);
    list.First();
    while (!list.Eof()) {
        list.Edit();
        list.FieldByName("VRQUANT").SetAsFloat(StrToFloat(remainder) + share);
        remainder.assign(1, '0');  // only the first line walked takes it
        list.Post();
        list.Next();
    }
}

}  // namespace

void TfrmProdCombinado::Calcula_Acrescimo() {
    lblPreco->SetCaption("");  // until this run has priced every line
    if (cdsListaDest.IsEmpty()) {
        recalculationFailed = false;  // nothing left to price
        return;
    }
    recalculationFailed = true;  // until this run has written every line
    try {
        // Natural order, so that the walks visit the lines as they were inserted.
        cdsListaDest.SetIndexFieldNames("");
        const bool pricing = HighestPriceRule(chargeType);
        const std::string timeText = pricing ? HoraPreco() : std::string();
        WriteShares(cdsListaDest);
        double keptPrice = 0;
        if (pricing) {
            double highestValue = 0;
            cdsListaDest.First();
            while (!cdsListaDest.Eof()) {
                PedePreco(cdsListaDest.FieldByName("CDPRODUTO").AsString(), timeText);
                const double unitPrice = ReplyPrice(cdsRetornaPreco);
                const double value = Trunc2(unitPrice * cdsListaDest.FieldByName("VRQUANT").AsFloat());
                // Strictly greater: among lines of equal value the first inserted gives the price.
                if (value > highestValue) {
                    keptPrice = ReplyPrice(cdsRetornaPreco);
                    highestValue = value;
                }
                cdsListaDest.Next();
            }
            cdsListaDest.First();
            while (!cdsListaDest.Eof()) {
                cdsListaDest.Edit();
                cdsListaDest.FieldByName("VRPRECO").SetAsFloat(keptPrice);
                cdsListaDest.FieldByName("VRCOMISVENDE").SetAsFloat(0);
                cdsListaDest.Post();
                cdsListaDest.Next();
            }
        }
        cdsListaDest.SetIndexFieldNames("VRQUANT");
        recalculationFailed = false;
        if (pricing) lblPreco->SetCaption(CurrencyText(keptPrice));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        // A line caught in editing gives up its unstored change; what was stored stays.
        if (cdsListaDest.State() == TDataSetState::dsEdit) cdsListaDest.Cancel();
        TrataErroPreco(error);
    }
}

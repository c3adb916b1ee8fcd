// Browsing and removing lines of the combination, leaving without a result, and confirming: the
// result list built from the combination in the order the operator sees it.

#include <array>
#include <string>

#include "client/Cli_tav52817.h"
#include "client/TfrmProdCombinado.h"
#include "host/TDBSortGrid.h"
#include "platform/data/DataPacket.h"

namespace {

struct ResultField {
    const char* name;
    bool number;
};

// The fields of a result row, in the order they are copied.
constexpr std::array<ResultField, 13> kResultFields{{
    {"CDARVPROD", false},
    {"NMPRODUTO", false},
    {"VRQUANT", true},
    {"CDPRODUTO", false},
    {"CDBARPRODUTO", false},
    {"CDPRODINTE", false},
    {"IDTIPOPROD", false},
    {"VRCOMISVENDE", true},
    {"NRSEQPRODCOM", false},
    {"IDPESAPROD", false},
    {"CDFAMILISALD", false},
    {"SGUNIDADE", false},
    {"VRPRECO", true},
}};

}  // namespace

void TfrmProdCombinado::sbtPrimeiroClick(TObject*) {
    dbgListDest->SetFocus();
    cdsListaDest.First();
}

void TfrmProdCombinado::sbtRolarCimaClick(TObject*) {
    dbgListDest->SetFocus();
    if (cdsListaDest.RecNo() > 1) cdsListaDest.Prior();
}

void TfrmProdCombinado::sbtRolarBaixoClick(TObject*) {
    dbgListDest->SetFocus();
    if (cdsListaDest.RecNo() < cdsListaDest.RecordCount()) cdsListaDest.Next();
}

void TfrmProdCombinado::sbtUltimoClick(TObject*) {
    dbgListDest->SetFocus();
    cdsListaDest.Last();
}

void TfrmProdCombinado::sbtRetornaClick(TObject*) {
    if (cdsListaDest.IsEmpty()) return;  // nothing is highlighted, so nothing to remove
    combination.SetGroupLimit(LimiteGrupo());
    combination.RemoveCurrentLine();
    AtualizaCombinacao();
}

// inQtdeItens keeps its value: the counter tells the host what the screen held when it was left.
void TfrmProdCombinado::spbSairClick(TObject*) {
    combination.Clear();
    Close();
}

void TfrmProdCombinado::sbtConfirmaClick(TObject*) {
    // Never a combination priced for other lines than its own: after a failed recalculation it
    // is recalculated first, and a second failure shows its notice and keeps the screen open.
    if (combination.RecalculationFailed()) Calcula_Acrescimo();
    TrataCdsRetorno();
    Close();
}

void TfrmProdCombinado::TrataCdsRetorno() {
    cdsListaDest.First();
    cdsDestRetorno.CreateDataSet();
    while (!cdsListaDest.Eof()) {
        cdsDestRetorno.Insert();
        for (const auto& [name, number] : kResultFields) {
            const TField& source = cdsListaDest.FieldByName(name);
            TField& target = cdsDestRetorno.FieldByName(name);
            if (number)
                target.SetAsFloat(source.AsFloat());  // an empty number arrives as 0
            else if (!source.IsNull())
                target.SetAsString(source.AsString());
        }
        cdsDestRetorno.Post();
        cdsListaDest.Next();
    }
}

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

// Whether a line other than the current one holds the product, read without moving the cursor.
bool OtherLineHolds(TClientDataSet& list, const std::string& product) {
    const int field = list.FieldByName("CDPRODUTO").Index();
    const int current = list.RecNo() - 1;
    for (int row = 0; row < list.RecordCount(); ++row) {
        if (row != current && list.ViewText(row, field) == product) return true;
    }
    return false;
}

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
    // Takes back what adding the highlighted line counted.
    const std::string product = cdsListaDest.FieldByName("CDPRODUTO").AsString();
    if (LimiteGrupo() != 0 && !OtherLineHolds(cdsListaDest, product)) --inQtdeItens;
    cdsListaDest.Delete();
    Calcula_Acrescimo();
    Cor_Botao(currentGroup);
}

void TfrmProdCombinado::spbSairClick(TObject*) {
    cdsListaDest.First();
    while (!cdsListaDest.IsEmpty()) cdsListaDest.Delete();
    Close();
}

void TfrmProdCombinado::sbtConfirmaClick(TObject*) {
    // Never a combination priced for other lines than its own: after a failed recalculation it
    // is recalculated first, and a second failure shows its notice and keeps the screen open.
    if (recalculationFailed) Calcula_Acrescimo();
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

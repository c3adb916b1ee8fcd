// Adding products to the combination: by a typed code (Enter) or through the host's search, both
// within the group's limit of distinct products, both copying the same eight fields of the
// candidate into a new line.

#include <string>

#include "client/Cli_tav52817.h"
#include "client/ClientStrings.h"
#include "client/TfrmProdCombinado.h"
#include "host/Ajusta.h"
#include "host/Pesquisa.h"
#include "host/TBlendedBitBtn.h"
#include "host/TMessages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace {

// A text literal of the filter syntax: between apostrophes, an apostrophe doubled. The keypad
// cannot type an apostrophe, but whatever reaches the label, no code can change what the filter
// selects.
std::string Quoted(const std::string& text) {
    std::string literal = "'";
    for (char c : text) {
        literal += c;
        if (c == '\'') literal += '\'';
    }
    return literal + "'";
}

std::string CodeFilter(const std::string& code, const std::string& group) {
    const std::string value = Quoted(code);
    return "(CDPRODUTO=" + value + " OR CDBARPRODUTO=" + value + " OR CDARVPROD=" + value + " OR CDPRODINTE=" + value +
           ") AND (IDTIPOPROD=" + Quoted(group) + " )";
}

std::string GroupFilter(const std::string& group) { return "IDTIPOPROD=" + Quoted(group); }

std::string MenuFilter(const std::string& group) { return "NRBUTTON=" + Quoted(Ajusta(group, 2)); }

// Switches a list's filter off when the scope ends, also on an error.
class FilterOffAtExit {
public:
    explicit FilterOffAtExit(TClientDataSet& list) : m_list(list) {}
    ~FilterOffAtExit() { m_list.SetFiltered(false); }
    FilterOffAtExit(const FilterOffAtExit&) = delete;
    FilterOffAtExit& operator=(const FilterOffAtExit&) = delete;

private:
    TClientDataSet& m_list;
};

void EnableRemoveAndConfirm(TfrmProdCombinado& form) {
    form.sbtRetorna->SetEnabled(true);
    form.sbtConfirma->SetEnabled(true);
}

}  // namespace

double TfrmProdCombinado::LimiteGrupo() {
    cdsMenu.SetFilter(MenuFilter(currentGroup));
    cdsMenu.SetFiltered(true);
    FilterOffAtExit filterOff(cdsMenu);
    if (cdsMenu.IsEmpty()) return 0;
    return cdsMenu.FieldByName("NRLIMPRODCOM").AsFloat();  // an empty limit reads as 0
}

void TfrmProdCombinado::VerificaLimiteEAdiciona() {
    combination.SetGroupLimit(LimiteGrupo());
    AdicionaNoLimite();
}

void TfrmProdCombinado::AdicionaNoLimite() {
    if (!combination.AddWithinLimit(cdsItens))
        Aviso(Format(msgPadrao->Msg("LIM_COMB"), {FloatToStr(combination.GroupLimit())}));
}

void TfrmProdCombinado::AdicionaLinha() { combination.AddLine(cdsItens); }

bool TfrmProdCombinado::LocalizaCodigo(const std::string& code) {
    cdsItens.SetFilter(CodeFilter(code, currentGroup));
    cdsItens.SetFiltered(true);
    return cdsItens.RecordCount() == 1;
}

void TfrmProdCombinado::sbtEnterClick(TObject*) {
    if (m_typedCode.empty()) return;
    AdicionaPorCodigo();
    AtualizaCombinacao();
}

void TfrmProdCombinado::tcbPesquisarClick(TObject*) {
    AdicionaPorPesquisa();
    AtualizaCombinacao();
}

// Whatever happens here, the recalculation and the button refresh follow: an error is shown in
// the error dialog and the action goes on.
void TfrmProdCombinado::AdicionaPorCodigo() {
    try {
        cdsItens.SetFiltered(false);
        cdsMenu.SetFiltered(false);
        if (!cdsItens.IsEmpty()) {
            if (LocalizaCodigo(m_typedCode))
                VerificaLimiteEAdiciona();
            else
                Aviso(msgPadrao->Msg("PROD_N"));
        }
        SetTypedCode("");
        EnableRemoveAndConfirm(*this);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        MessageDlg(ShownErrorText(error), TMsgDlgType::mtError, mbOK, 0);
    }
}

// A refused price request is shown as a notice and ends the action with the silent abort: then
// nothing has changed, and no recalculation follows.
void TfrmProdCombinado::AdicionaPorPesquisa() {
    try {
        cdsItens.SetFiltered(false);
        cdsMenu.SetFiltered(false);
        if (cdsItens.IsEmpty()) {
            Aviso(msgPadrao->Msg("PROD_N"));
        } else {
            cdsItens.SetFilter(GroupFilter(currentGroup));
            cdsItens.SetFiltered(true);
            combination.SetGroupLimit(LimiteGrupo());
            if (cdsItens.IsEmpty()) {
                Aviso(msgPadrao->Msg("PROD_C"));
            } else {
                cdsItens.FieldByName("NMPRODUTO").SetDisplayLabel(msgPadrao->Msg("NOME"));
                cdsItens.FieldByName("CDARVPROD").SetDisplayLabel(msgPadrao->Msg("CODIGO"));
                const bool chosen = Pesquisa(&cdsItens, "", "N", 0, 0, 0, 0, 0);
                if (chosen && !cdsItens.IsEmpty()) {
                    Application().ProcessMessages();
                    // Priced before it is counted or added: a refusal changes nothing.
                    PedePreco(cdsItens.FieldByName("CDPRODUTO").AsString(), HoraPreco());
                    AdicionaNoLimite();
                    EnableRemoveAndConfirm(*this);
                }
            }
        }
        SetTypedCode("");
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        TrataErroPreco(error);
    }
}

// The buttons are refreshed also when the recalculation is refused: the lines stay in the list
// then, and a group button left enabled would let a product of another group join them.
void TfrmProdCombinado::AtualizaCombinacao() {
    inQtdeItens = combination.CountedProducts();
    try {
        Calcula_Acrescimo();
    } catch (...) {
        Cor_Botao(currentGroup);
        throw;
    }
    Cor_Botao(currentGroup);
}

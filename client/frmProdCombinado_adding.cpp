// Adding products to the combination: by a typed code (Enter) or through the host's search, both
// within the group's limit of distinct products, both copying the same eight fields of the
// candidate into a new line.

#include <array>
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

// The fields a new line takes from the candidate, in the order they are copied.
constexpr std::array<const char*, 8> kLineFields{
    "CDARVPROD", "NMPRODUTO", "CDPRODUTO", "CDBARPRODUTO", "CDPRODINTE", "IDTIPOPROD", "CDFAMILISALD", "SGUNIDADE",
};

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

// The limit check on the current row of cdsItens against a group limit already read. Under a
// limit, a product new to the list is counted; a product already in the list may be added again
// without being counted, even at the limit; a new product at the limit is refused.
void CheckLimitAndAdd(TfrmProdCombinado& form, double limit) {
    if (limit == 0) {
        form.AdicionaLinha();
        return;
    }
    const double counter = inQtdeItens;
    const std::string product = form.cdsItens.FieldByName("CDPRODUTO").AsString();
    bool accepted = false;
    if (counter < limit)
        accepted = true;
    else if (counter == limit)
        accepted = form.cdsListaDest.Locate("CDPRODUTO", Variant(product));
    if (!accepted) {
        form.Aviso(Format(form.msgPadrao->Msg("LIM_COMB"), {FloatToStr(limit)}));
        return;
    }
    if (!form.cdsListaDest.Locate("CDPRODUTO", Variant(product))) ++inQtdeItens;
    form.AdicionaLinha();
}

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

void TfrmProdCombinado::VerificaLimiteEAdiciona() { CheckLimitAndAdd(*this, LimiteGrupo()); }

void TfrmProdCombinado::AdicionaLinha() {
    // Stored empty first, then filled: the line exists from here on whatever follows.
    cdsListaDest.Insert();
    cdsListaDest.Post();
    cdsListaDest.Edit();
    try {
        for (const char* name : kLineFields) {
            const TField& source = cdsItens.FieldByName(name);
            TField& target = cdsListaDest.FieldByName(name);
            if (source.IsNull())
                target.Clear();
            else
                target.SetAsString(source.AsString());
        }
        cdsListaDest.Post();
    } catch (...) {
        cdsListaDest.Cancel();  // the list must not stay in editing for the next action
        throw;
    }
}

void TfrmProdCombinado::sbtEnterClick(TObject*) {
    const std::string code = lblCod->Caption();
    if (code.empty()) return;
    try {
        cdsItens.SetFiltered(false);
        cdsMenu.SetFiltered(false);
        if (!cdsItens.IsEmpty()) {
            cdsItens.SetFilter(CodeFilter(code, currentGroup));
            cdsItens.SetFiltered(true);
            if (cdsItens.RecordCount() != 1) {
                Aviso(msgPadrao->Msg("PROD_N"));
            } else {
                const double limit = LimiteGrupo();
                CheckLimitAndAdd(*this, limit);
            }
        }
        lblCod->SetCaption("");
        EnableRemoveAndConfirm(*this);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        MessageDlg(ShownErrorText(error), TMsgDlgType::mtError, mbOK, 0);
    }
    Calcula_Acrescimo();
    Cor_Botao(currentGroup);
}

void TfrmProdCombinado::tcbPesquisarClick(TObject*) {
    try {
        cdsItens.SetFiltered(false);
        cdsMenu.SetFiltered(false);
        if (cdsItens.IsEmpty()) {
            Aviso(msgPadrao->Msg("PROD_N"));
        } else {
            cdsItens.SetFilter(GroupFilter(currentGroup));
            cdsItens.SetFiltered(true);
            const double limit = LimiteGrupo();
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
                    CheckLimitAndAdd(*this, limit);
                    EnableRemoveAndConfirm(*this);
                }
            }
        }
        lblCod->SetCaption("");
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        TrataErroPreco(error);
    }
    Calcula_Acrescimo();
    Cor_Botao(currentGroup);
}

// The group menu: the nine group buttons found by name, their captions from the caller's menu
// rows, and the refresh that locks the other groups while a combination is being built.

#include <string>

#include "client/TfrmProdCombinado.h"
#include "host/TBlendedBitBtn.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"

namespace {

// The group button "tcb" + digit, or null when the text is no group digit 1 to 9 (a menu row
// with such a NRBUTTON names no button and is skipped).
TControl* GroupButton(const TfrmProdCombinado& form, char digit) {
    if (digit < '1' || digit > '9') return nullptr;
    return dynamic_cast<TControl*>(form.FindComponent(std::string("tcb") + digit));
}

bool ListIsEmpty(const TClientDataSet& list) { return !list.Active() || list.IsEmpty(); }

}  // namespace

void TfrmProdCombinado::MontaMenu() {
    if (!cdsMenu.Active()) cdsMenu.CreateDataSet();
    cdsMenu.First();
    while (!cdsMenu.Eof()) {
        const std::string number = cdsMenu.FieldByName("NRBUTTON").AsString();
        TControl* button = number.size() >= 2 ? GroupButton(*this, number[1]) : nullptr;
        if (button) button->SetCaption(cdsMenu.FieldByName("DSBUTTON").AsString());
        // Checked on every row, whatever its button: a colour that is no whole number fails
        // the start with the conversion's own message.
        const TColor colour = StrToInt(cdsMenu.FieldByName("NRCOLORBACK").AsString());
        if (button) {
            // The frame shape covers the form's own colour; the group shows on its own button,
            // whose pressed and disabled looks stay as laid out.
            SetColor(colour);
            if (auto* blended = dynamic_cast<TBlendedBitBtn*>(button))
                blended->SetColors(TButtonState::Normal, colour, clWhite);
            button->SetVisible(true);
        }
        cdsMenu.Next();
    }
}

void TfrmProdCombinado::Cor_Botao(const std::string& groupCode) {
    const bool listEmpty = ListIsEmpty(cdsListaDest);
    for (char digit = '1'; digit <= '9'; ++digit) {
        TControl* button = GroupButton(*this, digit);
        if (!button) continue;
        if (groupCode == std::string(1, digit)) {
            lblMenu->SetCaption(button->Caption());
            continue;
        }
        button->SetEnabled(listEmpty);
        sbtConfirma->SetEnabled(!listEmpty);
        sbtRetorna->SetEnabled(!listEmpty);
    }
    currentGroup = groupCode;
}

// Choosing a group selects it and opens the search for it at once.
void TfrmProdCombinado::tcb1Click(TObject*) {
    Cor_Botao("1");
    tcbPesquisar->Click();
}
void TfrmProdCombinado::tcb2Click(TObject*) {
    Cor_Botao("2");
    tcbPesquisar->Click();
}
void TfrmProdCombinado::tcb3Click(TObject*) {
    Cor_Botao("3");
    tcbPesquisar->Click();
}
void TfrmProdCombinado::tcb4Click(TObject*) {
    Cor_Botao("4");
    tcbPesquisar->Click();
}
void TfrmProdCombinado::tcb5Click(TObject*) {
    Cor_Botao("5");
    tcbPesquisar->Click();
}
void TfrmProdCombinado::tcb6Click(TObject*) {
    Cor_Botao("6");
    tcbPesquisar->Click();
}
void TfrmProdCombinado::tcb7Click(TObject*) {
    Cor_Botao("7");
    tcbPesquisar->Click();
}
void TfrmProdCombinado::tcb8Click(TObject*) {
    Cor_Botao("8");
    tcbPesquisar->Click();
}
void TfrmProdCombinado::tcb9Click(TObject*) {
    Cor_Botao("9");
    tcbPesquisar->Click();
}

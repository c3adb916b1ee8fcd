// The code keypad and the keyboard. Both keyboards go one way: an on-screen key only sends its
// character or key code to the screen's own window, so FormKeyPress is the one place where a
// character enters the typed code (and its case is decided) and FormKeyDown the one place where
// editing keys and hot keys act.

#include "client/TfrmProdCombinado.h"

#include <array>
#include <utility>

#include "host/RelFiscais.h"
#include "host/TBlendedBitBtn.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextCase.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/WindowMessages.h"

namespace {

constexpr unsigned char kCapitalCCedilla = 199;  // Ç in Windows-1252
constexpr unsigned char kSmallCCedilla = 231;    // ç

bool isSmallAscii(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool isCapitalAscii(unsigned char c) { return c >= 'A' && c <= 'Z'; }
unsigned char toCapital(unsigned char c) { return static_cast<unsigned char>(UpperCaseChar(static_cast<char>(c))); }
unsigned char toSmall(unsigned char c) { return static_cast<unsigned char>(LowerCaseChar(static_cast<char>(c))); }

// The 68 characters a product code may hold. No apostrophe: the lookup quotes the code with it.
bool isCodeCharacter(unsigned char c) {
    return c == ' ' || c == ',' || c == '.' || c == '/' || (c >= '0' && c <= '9') || isCapitalAscii(c) ||
           isSmallAscii(c) || c == kCapitalCCedilla || c == kSmallCCedilla;
}

// The 26 letter keys under their layout names, with the letter each one types.
using LetterKey = std::pair<TBlendedBitBtn * TfrmProdCombinado::*, char>;
constexpr std::array<LetterKey, 26> kLetterKeys{{
    {&TfrmProdCombinado::sbta, 'a'},
    {&TfrmProdCombinado::sbtb, 'b'},
    {&TfrmProdCombinado::sbtc, 'c'},
    {&TfrmProdCombinado::BlendedBitBtn12, 'd'},
    {&TfrmProdCombinado::BlendedBitBtn11, 'e'},
    {&TfrmProdCombinado::BlendedBitBtn15, 'f'},
    {&TfrmProdCombinado::BlendedBitBtn20, 'g'},
    {&TfrmProdCombinado::BlendedBitBtn24, 'h'},
    {&TfrmProdCombinado::BlendedBitBtn33, 'i'},
    {&TfrmProdCombinado::BlendedBitBtn29, 'j'},
    {&TfrmProdCombinado::BlendedBitBtn32, 'k'},
    {&TfrmProdCombinado::BlendedBitBtn40, 'l'},
    {&TfrmProdCombinado::sbtm, 'm'},
    {&TfrmProdCombinado::sbtn, 'n'},
    {&TfrmProdCombinado::BlendedBitBtn36, 'o'},
    {&TfrmProdCombinado::BlendedBitBtn37, 'p'},
    {&TfrmProdCombinado::sbtq, 'q'},
    {&TfrmProdCombinado::BlendedBitBtn16, 'r'},
    {&TfrmProdCombinado::BlendedBitBtn7, 's'},
    {&TfrmProdCombinado::BlendedBitBtn19, 't'},
    {&TfrmProdCombinado::BlendedBitBtn28, 'u'},
    {&TfrmProdCombinado::sbtv, 'v'},
    {&TfrmProdCombinado::BlendedBitBtn8, 'w'},
    {&TfrmProdCombinado::sbtx, 'x'},
    {&TfrmProdCombinado::BlendedBitBtn25, 'y'},
    {&TfrmProdCombinado::sbtz, 'z'},
}};

bool isEnabled(const TBlendedBitBtn* button) { return button != nullptr && button->Enabled(); }

// The text without its last character (a whole UTF-8 sequence); empty stays empty.
std::string withoutLastCharacter(std::string text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace

void TfrmProdCombinado::SetTypedCode(const std::string& code) {
    m_typedCode = code;
    lblCod->SetCaption(code);
}

void TfrmProdCombinado::PostText(const std::string& text, bool sendEnter, bool asCharacters) {
    const UINT message = asCharacters ? WM_CHAR : WM_KEYDOWN;
    for (unsigned char c : Utf8ToWin1252(text)) SendMessageA(this, message, c, 0);
    if (sendEnter) SendMessageA(this, WM_KEYDOWN, VK_RETURN, 0);
}

void TfrmProdCombinado::sbt1Click(TObject* sender) {
    const auto* key = dynamic_cast<const TComponent*>(sender);
    if (key == nullptr) return;
    auto c = static_cast<unsigned char>(key->Tag() & 0xFF);
    c = (capsLockOn || shiftOn) ? toCapital(c) : toSmall(c);
    PostText(Win1252CharToUtf8(c), false, true);
}

void TfrmProdCombinado::sbtCCdilClick(TObject*) {
    PostText(Win1252CharToUtf8(capsLockOn != shiftOn ? kCapitalCCedilla : kSmallCCedilla), false, true);
}

void TfrmProdCombinado::sbtShiftClick(TObject*) {
    shiftOn = !shiftOn;
    AtualizaLetras(capsLockOn != shiftOn);
}

void TfrmProdCombinado::sbtCapsLockClick(TObject*) {
    shiftOn = false;
    capsLockOn = !capsLockOn;
    AtualizaLetras(capsLockOn);
}

void TfrmProdCombinado::sbtBackSpaceClick(TObject*) {
    PostText(std::string(1, static_cast<char>(VK_BACK)), false, false);
    Repaint();
}

// "." is 46, which arrives as a key-down of the Delete key.
void TfrmProdCombinado::sbtLimparClick(TObject*) {
    PostText(".", false, false);
    Repaint();
}

void TfrmProdCombinado::FormKeyPress(TObject* sender, unsigned char& key) {
    if (!isCodeCharacter(key)) return;
    unsigned char c = key;
    if (capsLockOn && shiftOn) {
        c = toSmall(c);
        sbtShiftClick(sender);
    } else if (capsLockOn) {
        c = toCapital(c);
    } else if (shiftOn) {
        c = toCapital(c);
        sbtShiftClick(sender);
    } else {
        c = toSmall(c);
    }
    SetTypedCode(TypedCode() + Win1252CharToUtf8(c));
}

// Each row of the table is tested on its own, in this order; only Alt+F4 is discarded, every
// other key goes on to the focused control.
void TfrmProdCombinado::FormKeyDown(TObject*, WORD& key, TShiftState shift) {
    const bool altOnly = shift == TShiftState::AltOnly();
    if (key == VK_F1 && !callerFlag && !kostavendeSystem && !zelNfceSystem) RelFiscais();
    if (key == VK_ESCAPE && isEnabled(spbSair)) spbSairClick(spbSair);
    if (key == VK_RETURN && isEnabled(sbtEnter)) sbtEnterClick(sbtEnter);
    if (key == VK_BACK) SetTypedCode(withoutLastCharacter(TypedCode()));
    // The Delete key (also sent by the clear key) empties the typed code.
    if (key == VK_DELETE) SetTypedCode("");
    if (key == VK_CAPITAL && sbtCapsLock != nullptr) sbtCapsLock->Click();
    if (key == VK_SHIFT) sbtShiftClick(sbtShift);
    if (key == VK_F4 && altOnly) key = 0;
    if (key == 'P' && altOnly && isEnabled(tcbPesquisar)) tcbPesquisarClick(tcbPesquisar);
    if (key == 'R' && altOnly && isEnabled(sbtRetorna)) sbtRetornaClick(sbtRetorna);
    if (key == 'C' && altOnly && isEnabled(sbtConfirma)) sbtConfirmaClick(sbtConfirma);
    if (key == 'S' && altOnly && isEnabled(spbSair)) spbSairClick(spbSair);
}

// Lines leave the list only through Remove: the grid's own Ctrl+Delete is discarded.
void TfrmProdCombinado::dbgListDestKeyDown(TObject*, WORD& key, TShiftState shift) {
    if (key == VK_DELETE && shift == TShiftState::CtrlOnly()) key = 0;
}

void TfrmProdCombinado::AtualizaLetras(bool capitals) {
    for (const auto& [member, letter] : kLetterKeys) {
        TBlendedBitBtn* button = this->*member;
        if (button == nullptr) continue;
        const char shown = capitals ? static_cast<char>(toCapital(letter)) : letter;
        button->SetCaption(std::string(1, shown));
    }
    if (sbtCCdil != nullptr) sbtCCdil->SetCaption(capitals ? "Ç" : "ç");
}

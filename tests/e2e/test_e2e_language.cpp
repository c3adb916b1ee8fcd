// One screen, one language, the store's money: the demo till run in a real X server under each
// language a till is set to (pt_BR, en_US, es_ES, none at all, and English texts with Brazilian
// money), its windows read back from their pixels by the OCR. Every window the operator meets on
// the way to a confirmed pizza (the order window, the search, the combination screen, the order
// line, the question before the order is discarded) shows the words of its language, none of the
// others, and its amounts as the monetary locale writes them.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QThread>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PosRun.h"
#include "RealWindowTest.h"
#include "WindowText.h"
#include "XDisplay.h"

namespace {

struct TillLanguage {
    const char* name;
    const char* lang;      // LANG; null: unset, as LC_ALL and LC_MESSAGES always are
    const char* monetary;  // LC_MONETARY; null: unset
    const char* ocr;       // tesseract's language
    // What the operator reads, window by window.
    std::vector<const char*> orderButtons;  // the order window's
    // The search dialog's, prices included: those of rows other than the highlighted one (the
    // first the price function accepts), whose light text this reading of dark text leaves out.
    std::vector<const char*> search;
    std::vector<const char*> searchKeys;  // its on-screen keys'
    std::vector<const char*> screen;      // the combination screen's code label and kept price
    std::vector<const char*> titles;      // the grid's column titles
    std::vector<const char*> screenKeys;  // Shift, Caps Lock, Enter and Confirm
    std::vector<const char*> order;       // the order with its confirmed pizza
    std::vector<const char*> question;    // the question before the order is discarded
    std::vector<const char*> answers;     // its buttons
    const char* amount;                   // the order's total, never broken across lines
    // Words of the other languages, none of which may show anywhere.
    std::vector<const char*> foreign;
};

const std::vector<const char*> kNotPortuguese{"Remove",   "Exit",   "Confirm",   "Code",    "Name",   "Quantity",
                                              "flavours", "Search", "Backspace", "Clear",   "Space",  "Discard",
                                              "Keep",     "Quitar", "Nueva",     "Salir",   "Nombre", "Cantidad",
                                              "Búsqueda", "Borrar", "Limpiar",   "Espacio", "Mayús",  "Intro"};

const TillLanguage kBrazilian{
    "BrazilianPortuguese",
    "pt_BR.UTF-8",
    nullptr,
    "por",
    {"Remover", "Nova venda", "Sair"},
    {"Pesquisa", "Calabresa Grande", "R$ 38,00", "R$ 42,00"},
    {"Apagar", "Limpar", "Espaço"},
    {"Código", "R$ 45,50"},
    {"Código", "Nome", "Quantidade"},
    {"Shift", "Caps Lock", "Enter", "Confirmar"},
    {"Pizza Grande", "3 sabores", "1/3 Calabresa", "1/3 Quatro Queijos", "1/3 Portuguesa", "R$ 15,20",
     "Total: R$ 45,50"},
    {"Descartar o pedido em andamento?", "Total: R$ 45,50"},
    {"Descartar", "Continuar o pedido"},
    "R$ 45,50",
    kNotPortuguese,
};

TillLanguage WithoutALanguage() {
    TillLanguage till = kBrazilian;
    till.name = "NoLanguageSet";
    till.lang = nullptr;
    return till;
}

const TillLanguage kEnglish{
    "English",
    "en_US.UTF-8",
    nullptr,
    "eng",
    {"Remove", "New order", "Exit"},
    {"Search", "Calabresa Grande", "$38.00", "$42.00"},
    {"Backspace", "Clear", "Space"},
    {"Code", "$45.50"},
    {"Code", "Name", "Quantity"},
    {"Shift", "Caps Lock", "Enter", "Confirm"},
    {"Pizza Grande", "3 flavours", "1/3 Calabresa", "1/3 Quatro Queijos", "1/3 Portuguesa", "$15.20", "Total: $45.50"},
    {"Discard the order in progress?", "Total: $45.50"},
    {"Discard", "Keep the order"},
    "$45.50",
    {"Remover",  "Nova",     "Sair",   "Confirmar", "Código",    "Nome",   "Quantidade", "sabores", "Pesquisa",
     "Apagar",   "Limpar",   "Espaço", "Descartar", "Continuar", "Quitar", "Nueva",      "Salir",   "Nombre",
     "Cantidad", "Búsqueda", "Borrar", "Limpiar",   "Espacio",   "Mayús",  "Intro",      "R$"},
};

// A Brazilian store whose cashier reads English: English words, amounts in reais.
TillLanguage EnglishWithBrazilianMoney() {
    TillLanguage till = kEnglish;
    till.name = "EnglishTextsBrazilianMoney";
    till.monetary = "pt_BR.UTF-8";
    till.search = {"Search", "Calabresa Grande", "R$ 38,00", "R$ 42,00"};
    till.screen = {"Code", "R$ 45,50"};
    till.order = {"Pizza Grande", "3 flavours", "1/3 Calabresa", "1/3 Portuguesa", "R$ 15,20", "Total: R$ 45,50"};
    till.question = {"Discard the order in progress?", "Total: R$ 45,50"};
    till.amount = "R$ 45,50";
    till.foreign.pop_back();  // "R$" is this till's money
    return till;
}

const TillLanguage kSpanish{
    "Spanish",
    "es_ES.UTF-8",
    nullptr,
    "spa",
    {"Quitar", "Nueva venta", "Salir"},
    {"Búsqueda", "Calabresa Grande", "38,00 €", "42,00 €"},
    {"Borrar", "Limpiar", "Espacio"},
    {"Código", "45,50 €"},
    {"Código", "Nombre", "Cantidad"},
    {"Mayús", "Bloq Mayús", "Intro", "Confirmar"},
    {"Pizza Grande", "3 sabores", "1/3 Calabresa", "1/3 Quatro Queijos", "1/3 Portuguesa", "15,20 €", "Total: 45,50 €"},
    {"¿Descartar el pedido en curso?", "Total: 45,50 €"},
    {"Descartar", "Continuar el pedido"},
    "45,50 €",
    {"Remover", "Nova",  "Sair",    "Nome", "Quantidade", "Pesquisa", "Apagar",   "Limpar", "Espaço",
     "Remove",  "Exit",  "Confirm", "Code", "Name",       "Quantity", "flavours", "Search", "Backspace",
     "Clear",   "Space", "Shift",   "Caps", "Enter",      "Discard",  "R$",       "$45.50"},
};

// The OCR's text in small letters with its blanks collapsed, so that a phrase is found across its
// line's spacing and whatever case the OCR guessed for a letter.
std::string Collapsed(const std::string& text) {
    return QString::fromStdString(text).simplified().toLower().toStdString();
}

std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    for (const QString& word :
         QString::fromStdString(text).toLower().split(QRegularExpression("[\\s.,:;!?¿()]+"), Qt::SkipEmptyParts))
        words.insert(word.toStdString());
    return words;
}

// A window's area inside its frame.
WindowArea Inside(const PosRun::Geometry& window, int frame, bool lightText, bool onShapes) {
    return {frame, frame, window.width - 2 * frame, window.height - 2 * frame, lightText, onShapes};
}

void PrintTo(const TillLanguage& till, std::ostream* out) { *out << till.name; }

class LanguageInRealWindow : public RealWindowTest, public testing::WithParamInterface<TillLanguage> {
protected:
    void SetUp() override {
        RealWindowTest::SetUp();
        if (IsSkipped()) return;
        if (const std::optional<std::string> why = WindowTextUnavailable(GetParam().ocr)) GTEST_SKIP() << *why;
    }

    // Reads an area of a window and checks that each expected phrase shows in it. A window just
    // shown may not be painted yet: it is read again, a little later, until every phrase shows or
    // the third reading.
    void expectIn(const std::string& window, const WindowArea& area, const std::vector<const char*>& expected,
                  const char* where) {
        std::string text;
        std::string collapsed;
        for (int reading = 0; reading < 3; ++reading) {
            if (reading > 0) QThread::msleep(400);
            text = WindowText(*display, window, area, GetParam().ocr);
            collapsed = Collapsed(text);
            const bool all = std::all_of(expected.begin(), expected.end(), [&collapsed](const char* phrase) {
                return collapsed.find(Collapsed(phrase)) != std::string::npos;
            });
            if (all) break;
        }
        m_read += text + "\n";
        m_lastText = text;
        for (const char* phrase : expected)
            EXPECT_NE(collapsed.find(Collapsed(phrase)), std::string::npos)
                << "\"" << phrase << "\" on " << where << ":\n"
                << text;
    }

    // The phrase stands whole on one line of what was read last.
    void expectOnOneLine(const char* phrase) const {
        for (const QString& line : QString::fromStdString(m_lastText).split('\n'))
            if (Collapsed(line.toStdString()).find(Collapsed(phrase)) != std::string::npos) return;
        ADD_FAILURE() << "\"" << phrase << "\" is not on one line of:\n" << m_lastText;
    }

    // No word of another language in anything read.
    void expectNoForeignWord() const {
        const std::set<std::string> words = Words(m_read);
        for (const char* foreign : GetParam().foreign)
            EXPECT_EQ(words.count(Collapsed(foreign)), 0u) << "\"" << foreign << "\" of another language in:\n"
                                                           << m_read;
    }

private:
    std::string m_read;
    std::string m_lastText;
};

constexpr int kFirstGroupX = 90;  // inside the order window's first group button
constexpr int kFirstGroupY = 50;

TEST_P(LanguageInRealWindow, everyWindowSpeaksTheTillsLanguageAndWritesItsMoney) {
    const TillLanguage& till = GetParam();
    PosRunOptions options;
    options.unset = {"LC_ALL", "LC_MESSAGES", "LANG", "LC_MONETARY"};
    if (till.lang) options.environment.insert("LANG", till.lang);
    if (till.monetary) options.environment.insert("LC_MONETARY", till.monetary);
    PosRun pos(*display, PosRun::Mode::OrderWindow, options);
    const WindowArea buttonCaptions{0, 0, 0, 0, true, true};
    expectIn(pos.orderWindow(), buttonCaptions, till.orderButtons, "the order window's buttons");

    pos.clickOrderWindow(kFirstGroupX, kFirstGroupY);  // Pizza Grande: the screen, and its search over it
    pos.waitForScreen();
    pos.waitForDialog();
    expectIn(pos.dialogWindow(), {}, till.search, "the search");
    expectIn(pos.dialogWindow(), Inside(pos.dialogGeometry(), 6, true, true), till.searchKeys, "the search's keys");
    pos.key("Escape");
    pos.waitForScreen();

    for (const char* code : {"CALG", "QQJG", "PORG"}) {
        pos.type(code);
        pos.key("Return");
    }
    expectIn(pos.screenWindow(), {5, 78, 200, 22}, {till.screen[0]}, "the screen's code label");
    expectIn(pos.screenWindow(), {430, 78, 222, 28}, {till.screen[1]}, "the screen's price");
    expectIn(pos.screenWindow(), {9, 109, 641, 19, true}, till.titles, "the grid's titles");
    const WindowArea keys[] = {
        {68, 524, 114, 46, true}, {428, 524, 117, 46, true}, {608, 475, 119, 95, true}, {729, 545, 70, 22, true}};
    for (std::size_t i = 0; i < std::size(keys); ++i)
        expectIn(pos.screenWindow(), keys[i], {till.screenKeys[i]}, "a key");
    pos.key("alt+c");
    pos.waitForScreenGone();

    expectIn(pos.orderWindow(), {}, till.order, "the order");
    pos.requestCloseOfOrderWindow();
    pos.waitForDialog();
    expectIn(pos.dialogWindow(), {}, till.question, "the question");
    expectOnOneLine(till.amount);
    expectIn(pos.dialogWindow(), Inside(pos.dialogGeometry(), 6, true, true), till.answers, "the question's answers");
    expectNoForeignWord();
    pos.key("alt+d");
    EXPECT_NE(pos.output().find("<DATAPACKET"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Tills, LanguageInRealWindow,
                         testing::Values(kBrazilian, WithoutALanguage(), kEnglish, EnglishWithBrazilianMoney(),
                                         kSpanish),
                         [](const testing::TestParamInfo<TillLanguage>& info) { return std::string(info.param.name); });

}  // namespace

// Messages raised for real in the user's language: the catalogue beside the runtime library is
// chosen from LC_ALL/LC_MESSAGES/LANG, read again through ReloadUserLanguage (the choice is
// otherwise kept for the process), and the reader's detail goes to the support log. English
// reads the originals; a language without a catalogue reads the screen's Portuguese, while the
// English of every message is kept for the host's developer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/ClientStrings.h"
#include "host/CheckResultServ.h"
#include "platform/ado/ConnectionString.h"
#include "platform/data/PacketXml.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/CurrencyText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/ResourceStrings.h"
#include "platform/ui/UiStrings.h"
#include "tests/support/RtlSeams.h"

namespace {

// Sets the user's language for one test and restores the environment and the choice after it.
class UserLanguage : public testing::Test {
protected:
    void TearDown() override { m_language.reset(); }

    void speak(const char* locale) {
        m_language.reset();
        m_language.emplace(locale);
    }

    std::optional<testsupport::ScopedLocaleEnvironment> m_language;
};

// What the operator reads of the error raised, and its whole text for the log and for hosts.
struct Raised {
    std::string shown;
    std::string message;
};

Raised RaisedBy(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const Exception& error) {
        return {ShownErrorText(error), error.Message()};
    }
    return {"(nothing raised)", "(nothing raised)"};
}

std::string RaisedText(const std::function<void()>& raise) { return RaisedBy(raise).shown; }

struct RaisedCase {
    const char* name;
    std::function<void()> raise;
    const char* portuguese;
    const char* spanish;
    const char* english;
};

const RaisedCase kRaised[] = {
    {"notAFloat", [] { StrToFloat("abc"); }, "'abc' não é um número válido", "'abc' no es un número válido",
     "'abc' is not a valid floating point value"},
    {"argumentHoldingPercent", [] { StrToInt("100%s%d"); }, "'100%s%d' não é um número inteiro válido",
     "'100%s%d' no es un número entero válido", "'100%s%d' is not a valid integer value"},
    {"emptyConnectionString", [] { ParseConnectionString(""); }, "A string de conexão está vazia",
     "La cadena de conexión está vacía", "The connection string is empty"},
    {"missingField",
     [] {
         TClientDataSet list("cdsItens");
         TFieldDef code;
         code.name = "CDPRODUTO";
         code.size = 10;
         list.SetFieldDefs({code});
         list.CreateDataSet();
         list.FieldByName("VRQUANT");
     },
     "cdsItens: Campo 'VRQUANT' não encontrado", "cdsItens: No se encontró el campo 'VRQUANT'",
     "cdsItens: Field 'VRQUANT' not found"},
    {"noPriceFunctionResult", [] { CheckResultServ(Variant(), true, 0); }, "A função de preço não deu resultado",
     "La función de precio no dio resultado", "The price function gave no result"},
    {"listFileMissing", [] { TClientDataSet("cdsParametrosZel").LoadFromFile("/nonexistent/PARAMETROSZEL.CDS"); },
     "Não foi possível abrir '/nonexistent/PARAMETROSZEL.CDS': Arquivo ou diretório inexistente",
     "No se pudo abrir '/nonexistent/PARAMETROSZEL.CDS': No existe el archivo o el directorio",
     "Cannot open '/nonexistent/PARAMETROSZEL.CDS': No such file or directory"},
    {"listFileIsAFolder", [] { TClientDataSet("cdsParametrosZel").LoadFromFile("/tmp"); },
     "Não foi possível abrir '/tmp': é uma pasta, não um arquivo de lista",
     "No se pudo abrir '/tmp': es una carpeta, no un archivo de lista",
     "Cannot open '/tmp': it is a folder, not a list file"},
};

class RaisedMessage : public UserLanguage, public testing::WithParamInterface<RaisedCase> {};

// The operator reads the whole text in their language, not a word of another; the message kept
// for the log and for hosts is the English whole text whatever the language.
TEST_P(RaisedMessage, readsInBrazilianPortugueseAndSpanishAndKeepsItsEnglishWhole) {
    speak("pt_BR.UTF-8");
    EXPECT_EQ(RaisedBy(GetParam().raise).shown, GetParam().portuguese);
    EXPECT_EQ(RaisedBy(GetParam().raise).message, GetParam().english);
    speak("es_AR.UTF-8");
    EXPECT_EQ(RaisedBy(GetParam().raise).shown, GetParam().spanish);
    EXPECT_EQ(RaisedBy(GetParam().raise).message, GetParam().english);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaisedMessage, testing::ValuesIn(kRaised),
                         [](const testing::TestParamInfo<RaisedCase>& info) { return std::string(info.param.name); });

TEST_F(UserLanguage, englishReadsTheOriginals) {
    for (const char* english : {"en_US.UTF-8", "en_GB.UTF-8", "en"}) {
        speak(english);
        EXPECT_EQ(RaisedText([] { StrToFloat("abc"); }), "'abc' is not a valid floating point value") << english;
        EXPECT_EQ(LoadResourceString(SMsgDlgError), "Error") << english;
    }
}

// One screen, one language: the combination screen's captions are Portuguese wherever no
// catalogue of the user's language is found, and so are the runtime's texts around them.
TEST_F(UserLanguage, withoutACatalogueOfTheLanguageTheTextsAreTheScreensPortuguese) {
    for (const char* locale : {"fr_FR.UTF-8", "C", "POSIX", "C.UTF-8", ""}) {
        speak(locale);
        EXPECT_EQ(RaisedText([] { StrToFloat("abc"); }), "'abc' não é um número válido") << "'" << locale << "'";
        EXPECT_EQ(RaisedText([] { ParseConnectionString(""); }), "A string de conexão está vazia") << locale;
        EXPECT_EQ(FormatSettings().DecimalSeparator, ',') << locale;
    }
    m_language.reset();
    m_language.emplace(nullptr, nullptr, nullptr);  // no variable set at all
    EXPECT_EQ(LoadResourceString(SMsgDlgError), "Erro");
}

TEST_F(UserLanguage, theEnglishOfAMessageIsKeptBesideItsTranslation) {
    speak("C");
    try {
        TClientDataSet list("cdsItens");
        list.FieldByName("VRQUANT");
        FAIL() << "a closed list gave a field";
    } catch (const Exception& error) {
        EXPECT_NE(error.Shown(), error.Message());
        EXPECT_EQ(error.Message().find("cdsItens: "), 0u) << error.Message();
        EXPECT_EQ(error.what(), error.Message()) << "what a host's developer reads is the English";
    }
    const TResourceText role = LoadResourceString(SCandidateListRole);
    const TResourceText joined = "a " + FormatResourceString(SNoBytes, {role}) + "!";
    EXPECT_EQ(joined.Original(), "a The host gave no bytes for the candidate list!");
    EXPECT_EQ(static_cast<const std::string&>(joined),
              "a O sistema não entregou nenhum dado para a lista de produtos!");
}

TEST_F(UserLanguage, aPriceUnderBrazilianPortugueseReadsInReais) {
    speak("pt_BR.UTF-8");
    EXPECT_EQ(CurrencyText(45.5), "R$\u00A045,50");
    EXPECT_EQ(CurrencyText(1234.5), "R$\u00A01.234,50");
    EXPECT_DOUBLE_EQ(StrToFloat("45,5"), 45.5) << "the decimal comma is read too";
}

// A Brazilian store whose cashier reads English: English texts and numbers, amounts in reais.
TEST_F(UserLanguage, moneyFollowsTheMonetaryLocaleApartFromTheLanguage) {
    m_language.emplace(nullptr, nullptr, "en_US.UTF-8", "pt_BR.UTF-8");
    EXPECT_EQ(CurrencyText(45.5), "R$\u00A045,50");
    EXPECT_EQ(RaisedText([] { StrToFloat("abc"); }), "'abc' is not a valid floating point value");
    EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
    m_language.reset();
    m_language.emplace(nullptr, nullptr, "pt_BR.UTF-8", "es_ES.UTF-8");
    EXPECT_EQ(CurrencyText(45.5), "45,50\u00A0€");
    EXPECT_EQ(RaisedText([] { StrToFloat("abc"); }), "'abc' não é um número válido");
}

TEST_F(UserLanguage, theOperatorIsShownTheShortTextAndTheLogGetsTheReadersDetail) {
    speak("pt_BR.UTF-8");
    std::vector<std::string> logged;
    testsupport::ScopedLogHandler logging{[&logged](const std::string& text) { logged.push_back(text); }};
    try {
        ReadPacketXml("<nope/>", LoadResourceString(SCandidateListRole));
        FAIL() << "a document that is no packet was read";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(ShownErrorText(error), "Não é possível ler a lista de produtos: está danificada ou não é uma lista");
        EXPECT_EQ(error.Message(), "candidate list: the document is not a data packet (no DATAPACKET element)");
    }
    EXPECT_EQ(logged,
              std::vector<std::string>{"candidate list: the document is not a data packet (no DATAPACKET element)"});
}

}  // namespace

// Trad: a form's captions and hints from the host's catalogue.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "host/HostServices.h"
#include "platform/rtl/Exception.h"

namespace {

class Translation : public testing::Test {
protected:
    void TearDown() override { SetTranslationCatalogue(""); }

    std::string catalogue(const std::string& content) {
        const std::string fileName = m_folder.filePath("catalogue.txt").toStdString();
        std::ofstream(fileName, std::ios::binary) << content;
        return fileName;
    }

    // A form with a label on it and a control owned by that label's owner two levels down.
    struct Screen {
        TForm form{nullptr};
        TLabel* title = new TLabel(&form);
        TPanel* panel = new TPanel(&form);
        TLabel* nested = new TLabel(panel);
    };

    QTemporaryDir m_folder;
};

TEST_F(Translation, replacesCaptionsAndHintsFoundInTheCatalogueAndLeavesTheRest) {
    SetTranslationCatalogue(catalogue("# Spanish\r\nConfirmar=Confirmar pedido\r\nCódigo =Código \r\n"
                                      "Sair=Salir\r\nsair=nunca\r\nA=B=C\r\n\r\n"));
    Screen screen;
    screen.form.SetCaption("Sair");
    screen.title->SetCaption("Código ");
    screen.title->SetHint("Confirmar");
    screen.panel->SetCaption("Untouched");
    screen.nested->SetCaption("A");

    Trad(&screen.form);

    EXPECT_EQ(screen.form.Caption(), "Salir");
    EXPECT_EQ(screen.title->Caption(), "Código ") << "blanks belong to the text";
    EXPECT_EQ(screen.title->Hint(), "Confirmar pedido");
    EXPECT_EQ(screen.panel->Caption(), "Untouched");
    EXPECT_EQ(screen.nested->Caption(), "B=C") << "owned controls further down are translated too";
}

TEST_F(Translation, changesNothingWithoutACatalogue) {
    Screen screen;
    screen.title->SetCaption("Sair");
    Trad(&screen.form);
    Trad(nullptr);
    EXPECT_EQ(screen.title->Caption(), "Sair");
}

TEST_F(Translation, refusesAnUnreadableOrMalformedCatalogueAndKeepsTheOneInUse) {
    SetTranslationCatalogue(catalogue("Sair=Exit\n"));
    EXPECT_THROW(SetTranslationCatalogue(m_folder.filePath("missing.txt").toStdString()), Exception);
    try {
        SetTranslationCatalogue(catalogue("Sair=Exit\njust a line\n"));
        FAIL() << "a line without '=' was accepted";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find("line 2"), std::string::npos) << error.Message();
    }
    SetTranslationCatalogue(catalogue("Sair=Exit\n"));
    Screen screen;
    screen.title->SetCaption("Sair");
    Trad(&screen.form);
    EXPECT_EQ(screen.title->Caption(), "Exit");
}

}  // namespace

// Trad: a form's captions and hints from the host's catalogue.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "host/Translation.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "tests/support/RtlSeams.h"

namespace {

// Each test writes a catalogue into a temporary folder, installs it, gives a form's controls their
// texts and compares what Trad leaves in them. The catalogue in use belongs to the process and not
// to the fixture, so TearDown resets it before the next test starts.
class Translation : public testing::Test {
protected:
    void TearDown() override { SetTranslationCatalogue(""); }

    // The unnamed stream closes at the end of its statement, so the content is on disk before the
    // name is returned. Binary mode keeps the line ends just as the test wrote them.
    std::string catalogue(const std::string& content) {
        const std::string fileName = m_folder.filePath("catalogue.txt").toStdString();
        std::ofstream(fileName, std::ios::binary) << content;
        return fileName;
    }

    // A form with a label on it and a control owned by that label's owner two levels down.
    struct Screen {
        TForm form{nullptr};
        // Members are built in declaration order: the form must come before its controls, and the
        // panel before the label it owns.
        TLabel* title = new TLabel(&form);
        TPanel* panel = new TPanel(&form);
        TLabel* nested = new TLabel(panel);
    };

    QTemporaryDir m_folder;
};

TEST_F(Translation, replacesCaptionsAndHintsFoundInTheCatalogueAndLeavesTheRest) {
    // Keys are matched with their case, so "Sair" gives "Salir" and not "nunca". A line splits at
    // its first equals sign: "A=B=C" maps "A" to "B=C".
    SetTranslationCatalogue(
        catalogue("# Spanish\r\nConfirmar=Confirmar pedido\r\nCódigo =Código \r\n"
                  "Sair=Salir\r\nsair=nunca\r\nA=B=C\r\nno equals sign\r\n\r\n"));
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

TEST_F(Translation, refusesAnUnreadableCatalogueAndKeepsTheOneInUse) {
    SetTranslationCatalogue(catalogue("Sair=Exit\n"));
    // The failed call must throw before it drops the entries already loaded, or the caption below
    // would stay "Sair".
    EXPECT_THROW(SetTranslationCatalogue(m_folder.filePath("missing.txt").toStdString()), Exception);
    Screen screen;
    screen.title->SetCaption("Sair");
    Trad(&screen.form);
    EXPECT_EQ(screen.title->Caption(), "Exit");
}

TEST_F(Translation, choosesTheCatalogueOfTheConfiguredLanguage) {
    const std::string folder = m_folder.path().toStdString();
    std::ofstream(folder + "/tavhost.es.lng") << "Sair=Salir\n";
    const auto chooseIn = [&folder](const char* locale) {
        // The locale holds until the lambda returns, so it covers the choice made in the return
        // statement.
        const testsupport::ScopedLocaleEnvironment language(locale);
        return ChooseTranslationCatalogue(folder);
    };
    const std::string chosen = chooseIn("es_AR.UTF-8");
    const std::string none = chooseIn("fr_FR.UTF-8");
    // The French run found no catalogue, so the Spanish one is chosen again to be in use when Trad
    // runs.
    chooseIn("es_AR.UTF-8");

    EXPECT_EQ(chosen, folder + "/tavhost.es.lng");
    EXPECT_EQ(none, "");
    Screen screen;
    screen.title->SetCaption("Sair");
    Trad(&screen.form);
    EXPECT_EQ(screen.title->Caption(), "Salir");
}

}  // namespace

// The host's catalogues of the screen (tavhost.<language>.lng beside the libraries): every
// Portuguese text the screen shows (its captions and hints, its grid's column titles, the lines
// of its message table) has a translation that keeps the original's format arguments.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "client/TfrmProdCombinado.h"
#include "host/TDBSortGrid.h"
#include "host/TMessages.h"
#include "host/Translation.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/LanguageResource.h"
#include "platform/rtl/Modules.h"
#include "platform/rtl/ProgramFile.h"
#include "tests/support/ScreenFixture.h"

namespace {

// Texts every language writes alike: the shortcuts, the screen's code (the window's caption, the
// footer). The keyboard's "Shift", "Caps Lock" and "Enter" are English, and so need a translation
// in every other language ("Mayús", "Bloq Mayús" and "Intro" in Spanish).
bool IsUniversal(const std::string& text, const std::string& language) {
    static const std::set<std::string> kUniversal{"Alt+P", "Alt+R", "Tav52817"};
    static const std::set<std::string> kEnglishKeys{"Enter", "Shift", "Caps Lock"};
    if (language == "en" && kEnglishKeys.count(text) != 0) return true;
    return text.size() <= 2 || kUniversal.count(text) != 0 || text.rfind("TAV52817", 0) == 0;
}

void CollectTexts(TComponent* component, std::set<std::string>& texts) {
    if (auto* control = dynamic_cast<TControl*>(component)) {
        texts.insert(control->Caption());
        texts.insert(control->Hint());
    }
    if (auto* grid = dynamic_cast<TDBSortGrid*>(component))
        for (int i = 0; i < grid->ColumnCount(); ++i) texts.insert(grid->Columns(i).Title);
    if (auto* messages = dynamic_cast<TMessages*>(component))
        for (const std::string& line : messages->Lines()) texts.insert(line.substr(line.find('|') + 1));
    for (int i = 0; i < component->ComponentCount(); ++i) CollectTexts(component->Components(i), texts);
}

class ScreenCatalogue : public testing::TestWithParam<const char*> {};

TEST_P(ScreenCatalogue, translatesEveryPortugueseTextOfTheScreen) {
    // The tests run from the build's library folder, where the catalogues are copied.
    const std::string fileName = ExtractFileDir(ProgramFileName()) + "/tavhost." + GetParam() + ".lng";
    const auto catalogue = TLanguageResource::LoadFromFile(fileName);
    TfrmProdCombinado form(nullptr);
    std::set<std::string> texts;
    CollectTexts(&form, texts);
    ASSERT_GT(texts.size(), 10u) << "the screen's texts were not found";
    for (const std::string& text : texts) {
        if (text.empty() || IsUniversal(text, GetParam())) continue;
        const std::string* translation = catalogue->Find(text);
        if (!translation) {
            ADD_FAILURE() << fileName << " has no translation of \"" << text << "\"";
            continue;
        }
        EXPECT_EQ(FormatSpecifiers(*translation), FormatSpecifiers(text)) << text << " in " << fileName;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenCatalogue, testing::Values("en", "es"));

// The host's catalogue of the screen as a host may write it, its limit notice translated well or
// with other arguments.
class ScreenCatalogueFormat : public screentest::ScreenFixture {
protected:
    void TearDown() override {
        SetTranslationCatalogue("");
        ScreenFixture::TearDown();
    }
    void translateLimitNoticeAs(const std::string& translation) {
        const std::string file = Path("tavhost.xx.lng");
        std::ofstream(file, std::ios::binary)
            << "Operação bloqueada. O limite de %s produto(s) foi atingido.=" << translation << "\n";
        SetTranslationCatalogue(file);
    }
    // The notices of a refusal at a limit of one product, and what was left typed.
    std::vector<std::string> noticesAtTheLimit() {
        m_menu[0].limit = 1;
        Start();
        TypeAndEnter("P1");
        m_notices.clear();
        TypeAndEnter("P2");
        EXPECT_EQ(m_screen->lblCod->Caption(), "") << "the typed code is cleared";
        return NoticeTexts();
    }
};

TEST_F(ScreenCatalogueFormat, aTranslationKeepingItsArgumentIsShown) {
    translateLimitNoticeAs("Operation blocked. The limit of %s product(s) has been reached.");
    EXPECT_EQ(noticesAtTheLimit(),
              std::vector<std::string>{"Operation blocked. The limit of 1 product(s) has been reached."});
    EXPECT_TRUE(m_errorDialogs.empty());
}

// It would read an integer and a second text that the notice does not have: "Format ... invalid
// or incompatible with argument" in the error dialog, and the typed code left behind.
TEST_F(ScreenCatalogueFormat, aTranslationWithOtherArgumentsIsIgnoredForTheOriginal) {
    translateLimitNoticeAs("Limit %d reached (was %s) %n");
    EXPECT_EQ(noticesAtTheLimit(),
              std::vector<std::string>{"Operação bloqueada. O limite de 1 produto(s) foi atingido."});
    EXPECT_TRUE(m_errorDialogs.empty()) << m_errorDialogs.front();
}

}  // namespace

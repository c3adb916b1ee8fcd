// The host's catalogues of the screen (tavhost.<language>.lng beside the libraries): every
// Portuguese text the screen shows (its captions and hints, its grid's column titles, the lines
// of its message table) has a translation that keeps the original's format arguments.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/TfrmProdCombinado.h"
#include "host/HostServices.h"
#include "host/TDBSortGrid.h"
#include "platform/rtl/Modules.h"
#include "platform/rtl/SysUtils.h"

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
    const std::string missing = "\x01missing";
    for (const std::string& text : texts) {
        if (text.empty() || IsUniversal(text, GetParam())) continue;
        const std::string translation = catalogue->Translate(text, missing);
        if (translation == missing) {
            ADD_FAILURE() << fileName << " has no translation of \"" << text << "\"";
            continue;
        }
        EXPECT_EQ(FormatSpecifiers(translation), FormatSpecifiers(text)) << text << " in " << fileName;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenCatalogue, testing::Values("en", "es"));

}  // namespace

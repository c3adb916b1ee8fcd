// The runtime's module registry and the language resources found beside a module library.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Modules.h"
#include "tests/support/RtlSeams.h"

namespace {

using testsupport::ScopedLocaleEnvironment;

// Follows a translated text from the user's locale to the string shown. UserLanguageNames turns
// the locale variables into a list of names, FindLanguageResource takes such a list and gives the
// path of a catalogue or an empty string, TLanguageResource parses the lines, and LoadResString
// looks a text up through the registered module. LanguageResourceFolder gives its tests a
// temporary folder in which they lay out libraries and catalogues. The registry outlives a single
// call, so its test works under a module name of its own and unregisters it at the end.
TEST(UserLanguageNames, comeFromTheFirstLocaleVariableSetMostSpecificFirst) {
    // An empty variable counts as not set, so the search goes on to the next one. The encoding
    // after the dot and the modifier after @ are dropped: de_DE@euro gives de_DE, then de. C,
    // POSIX and no variable at all give an empty list, which means the original texts.
    const struct {
        const char *lcAll, *lcMessages, *lang;
        std::vector<std::string> expected;
    } cases[] = {
        {nullptr, nullptr, "pt_BR.UTF-8", {"pt_BR", "pt"}},
        {nullptr, nullptr, "de_DE@euro", {"de_DE", "de"}},
        {nullptr, "es_AR.UTF-8", "pt_BR.UTF-8", {"es_AR", "es"}},
        {"fr", "es_AR.UTF-8", "pt_BR.UTF-8", {"fr"}},
        {"", "", "pt_PT", {"pt_PT", "pt"}},
        {nullptr, nullptr, "C.UTF-8", {}},
        {nullptr, nullptr, "POSIX", {}},
        {nullptr, nullptr, nullptr, {}},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that one case's variables do not reach the next.
        ScopedLocaleEnvironment environment(c.lcAll, c.lcMessages, c.lang);
        // A null LANG cannot be streamed as a C string, hence the substitute text.
        EXPECT_EQ(UserLanguageNames(), c.expected) << (c.lang ? c.lang : "(no LANG)");
    }
}

class LanguageResourceFolder : public testing::Test {
protected:
    // This is a path without a file behind it; the search works from the folder and the name, so
    // the tests need not create a library.
    std::string library() const { return m_folder.filePath("libtav52817.so").toStdString(); }
    // Returns the full path, in the form the search results are compared with.
    std::string write(const std::string& name, const std::string& text) {
        const QString path = m_folder.filePath(QString::fromStdString(name));
        // QFile::open does not create folders, and the installed layout is several levels deep.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path.toStdString();
    }
    // The installed tree's layout under the temporary folder: the library in lib/<multiarch>/,
    // the catalogues where the build says they are installed.
    std::string installedLibrary() const {
        return m_folder.filePath("usr/" TAV_INSTALLED_LIBDIR "/libtav52817.so.1").toStdString();
    }
    // Relative to the temporary folder, unlike installedLibrary(), because write() puts the folder
    // in front itself.
    std::string installedCatalogue(const std::string& name) const {
        return "usr/" TAV_INSTALLED_CATALOGUE_DIR "/" + name;
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(LanguageResourceFolder, theCatalogueOfTheMostSpecificLanguageBesideTheLibraryIsChosen) {
    EXPECT_EQ(FindLanguageResource(library(), {"pt_BR", "pt"}), "") << "none there yet";
    // The catalogues are empty: the choice rests on the file name and not on the content.
    const std::string general = write("tav52817.pt.lng", "");
    EXPECT_EQ(FindLanguageResource(library(), {"pt_BR", "pt"}), general);
    const std::string specific = write("tav52817.pt_BR.lng", "");
    // Both files exist now, and the order of the requested names decides between them.
    EXPECT_EQ(FindLanguageResource(library(), {"pt_BR", "pt"}), specific);
    // A language without a catalogue gets none, even though files for other languages are there.
    EXPECT_EQ(FindLanguageResource(library(), {"es"}), "");
    EXPECT_EQ(FindLanguageResource(library(), {}), "");
}

// An installed library finds the catalogues in the shared data folder; catalogues a host put
// beside the library come first.
TEST_F(LanguageResourceFolder, anInstalledLibraryFindsTheCataloguesOfTheDataFolder) {
    write("usr/" TAV_INSTALLED_LIBDIR "/libtav52817.so.1", "");
    EXPECT_EQ(FindLanguageResource(installedLibrary(), {"pt_BR", "pt"}), "") << "none there yet";
    const std::string shared = write(installedCatalogue("tav52817.pt_BR.lng"), "");
    // The two paths may be spelled differently for the same file, so both are made canonical
    // first. An empty search result stays empty and cannot match the existing file.
    EXPECT_EQ(QFileInfo(QString::fromStdString(FindLanguageResource(installedLibrary(), {"pt_BR", "pt"})))
                  .canonicalFilePath()
                  .toStdString(),
              QFileInfo(QString::fromStdString(shared)).canonicalFilePath().toStdString());
    EXPECT_EQ(FindLanguageResource(installedLibrary(), {"es"}), "");
    const std::string beside = write("usr/" TAV_INSTALLED_LIBDIR "/tav52817.pt.lng", "");
    // The place outranks the language: the general pt file beside the library wins over the more
    // specific pt_BR file in the data folder.
    EXPECT_EQ(FindLanguageResource(installedLibrary(), {"pt_BR", "pt"}), beside);
}

TEST_F(LanguageResourceFolder, catalogueLinesTranslateTheirOriginals) {
    const std::string file = write("tav52817.en.lng",
                                   "# the screen's texts\r\n"
                                   "Confirmar=Confirm\r\n"
                                   "\n"
                                   "no separator\n"
                                   "=no original\n"
                                   "Código=Code\n"
                                   "A=B=C\n"
                                   "Código=Product code\n");
    const auto resource = TLanguageResource::LoadFromFile(file);
    EXPECT_EQ(resource->FileName(), file);
    // Three originals remain of eight lines: Confirmar, Código and A. The comment, the blank line,
    // the line without a separator and the one without an original are skipped, and the repeated
    // Código counts once.
    EXPECT_EQ(resource->Count(), 3);
    // The line ended in CR LF, so the carriage return must not stay in the translation.
    EXPECT_EQ(resource->Translate("Confirmar"), "Confirm");
    EXPECT_EQ(resource->Translate("Código"), "Product code") << "a later line replaces an earlier one";
    // The first equals sign separates; later ones belong to the translation.
    EXPECT_EQ(resource->Translate("A"), "B=C");
    // A text without a line comes back unchanged, so callers need no check of their own.
    EXPECT_EQ(resource->Translate("Sair"), "Sair");
}

// A translation is used only with the Format specifiers of its original, in their order: the
// text is formatted with the original's arguments wherever it is shown (the limit notice takes one
// %s), in the screen's catalogues as in the runtime's.
TEST(LanguageResourceFormat, aTranslationWhoseSpecifiersDifferIsIgnored) {
    // A doubled percent sign is literal text and takes no argument, so "100%% done" is accepted
    // for "100%% pronto" while a single percent sign is not. Too few, too many or different
    // specifiers all bring back the original.
    const struct {
        const char* original;
        const char* translation;
        bool used;
    } cases[] = {
        {"O limite de %s produto(s) foi atingido.", "The limit of %s product(s) has been reached.", true},
        {"O limite de %s produto(s) foi atingido.", "Limit %d reached (was %s) %n", false},
        {"O limite de %s produto(s) foi atingido.", "The limit has been reached.", false},
        {"O limite de %s produto(s) foi atingido.", "Limits: %s of %s", false},
        {"%s de %s", "%s of %s", true},
        {"Confirmar", "Confirm %s", false},
        {"100%% pronto", "100%% done", true},
        {"100%% pronto", "100% done", false},
    };
    for (const auto& c : cases) {
        const auto resource = TLanguageResource::FromText(std::string(c.original) + "=" + c.translation + "\n");
        EXPECT_EQ(resource->Translate(c.original), c.used ? c.translation : c.original) << c.translation;
        ASSERT_NE(resource->Find(c.original), nullptr);
        // Find gives the line as it was read, while Translate applies the specifier check.
        EXPECT_EQ(*resource->Find(c.original), c.translation) << "the line itself is kept for the checks";
    }
}

TEST_F(LanguageResourceFolder, anUnreadableCatalogueIsAnErrorNamingIt) {
    try {
        TLanguageResource::LoadFromFile(library() + ".missing.lng");
        // Reached when loading did not throw, which would otherwise let the test pass unnoticed.
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find(".missing.lng"), std::string::npos) << error.Message();
    }
}

TEST(ModuleRegistry, registersLooksUpAndForgetsModules) {
    EXPECT_FALSE(IsModuleRegistered("registry_test"));
    // Asking for a text of an unregistered module is allowed and gives the original.
    EXPECT_EQ(LoadResString("registry_test", "Sair"), "Sair");
    RegisterModule("registry_test", "/lib/libregistry_test.so", TLanguageResource::FromText("Sair=Exit\n"));
    EXPECT_TRUE(IsModuleRegistered("registry_test"));
    EXPECT_EQ(ModuleFileName("registry_test"), "/lib/libregistry_test.so");
    EXPECT_EQ(LoadResString("registry_test", "Sair"), "Exit");
    EXPECT_EQ(LoadResString("registry_test", "Confirmar"), "Confirmar");

    // Registering a name again replaces its entry. A null resource is a valid state: the module
    // stays registered and its texts are shown untranslated.
    RegisterModule("registry_test", "/lib/libregistry_test.so", nullptr);
    EXPECT_EQ(ModuleResource("registry_test"), nullptr);
    EXPECT_EQ(LoadResString("registry_test", "Sair"), "Sair");

    UnregisterModule("registry_test");
    EXPECT_FALSE(IsModuleRegistered("registry_test"));
    EXPECT_EQ(ModuleFileName("registry_test"), "");
    UnregisterModule("registry_test");  // nothing to forget
}

}  // namespace

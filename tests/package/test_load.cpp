// A host that loads libtav52817.so with dlopen, resolves its exports by their plain names and
// calls it, as a point of sale does.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/Cli_tav52817.h"
#include "client/TfrmProdCombinado.h"
#include "host/Mensagem.h"
#include "package/Pkg_tav52817.h"
#include "platform/rtl/Modules.h"
#include "platform/ui/Control.h"
#include "records/Records.h"
#include "tests/support/HostSeams.h"
#include "tests/support/RtlSeams.h"

namespace {

// Plays a host that opens the module with dlopen, looks up its exports by name and calls them
// through the pointers found. Library owns one loader handle from construction to destruction, so
// the scope of a Library object decides how long its reference to the module lasts. LoadedModule
// opens the module anew for each test, and the tests read and write the module's exported
// variables through the addresses symbol() returns. The language test loads a copy from a
// temporary folder instead, because what it checks depends on the files beside the library and on
// the locale at load time.
struct Library {
    explicit Library(const std::string& file, int flags = RTLD_NOW | RTLD_LOCAL)
        : handle(dlopen(file.c_str(), flags)) {}
    ~Library() {
        // A failed dlopen leaves a null handle, which must not reach dlclose.
        if (handle) dlclose(handle);
    }
    // T is the type of the export itself, so for an exported pointer variable the result is a
    // pointer to that pointer. dlsym knows nothing but the name: T has to match the export's
    // declaration, and a mismatch shows up at run time, not when compiling.
    template <class T>
    T* symbol(const char* name) const {
        return reinterpret_cast<T*>(dlsym(handle, name));
    }
    void* handle;
};

class LoadedModule : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // module without checking the handle again.
        ASSERT_NE(module.handle, nullptr) << dlerror();
        ASSERT_TRUE(folder.isValid());
    }
    Library module{TAV_MODULE_FILE};
    QTemporaryDir folder;
};

TEST_F(LoadedModule, exportsItsEntryVariablesAndHousekeepingByPlainName) {
    for (const char* name :
         {"ProdCombinado", "Condicao", "frmProdCombinado", "rdmProdCombinado", "inQtdeItens", "Initialize", "Finalize",
          "GetPackageInfoTable", "ProdCombinadoXml", "ProdCombinadoXmlFree"}) {
        // The type void is enough here, since the address is compared with null and not used.
        EXPECT_NE(module.symbol<void>(name), nullptr) << name;
    }
    EXPECT_TRUE(IsModuleRegistered(kModuleName)) << "registered at load";
    EXPECT_EQ(ModuleFileName(kModuleName), TAV_MODULE_FILE);
}

TEST_F(LoadedModule, describesItsUnitsAndTheLibrariesItNeeds) {
    auto* info = module.symbol<const TPackageInfoTable*()>("GetPackageInfoTable");
    ASSERT_NE(info, nullptr);
    const TPackageInfoTable* table = info();
    EXPECT_STREQ(table->name, "tav52817");
    std::vector<std::string> units;
    for (int i = 0; i < table->unitCount; ++i) units.emplace_back(table->units[i].name);
    EXPECT_EQ(units, (std::vector<std::string>{"Srv_tav52817", "Cli_tav52817", "Pkg_tav52817"}));
    ASSERT_GT(table->requiredCount, 0);
    for (int i = 0; i < table->requiredCount; ++i) {
        // Every library named is one the loader really brought in with the module.
        Library loaded(table->requiredLibraries[i], RTLD_NOW | RTLD_NOLOAD);
        // RTLD_NOLOAD loads nothing: it yields a handle when the library is already in the process
        // and null otherwise.
        EXPECT_NE(loaded.handle, nullptr) << table->requiredLibraries[i];
    }
    auto* initialize = module.symbol<void()>("Initialize");
    auto* finalize = module.symbol<void()>("Finalize");
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(finalize, nullptr);
    // Both calls are made twice in a row to show that repeating them does no harm and creates no
    // screen.
    initialize();
    initialize();
    finalize();
    finalize();
    EXPECT_EQ(*module.symbol<TfrmProdCombinado*>("frmProdCombinado"), nullptr);
}

TEST_F(LoadedModule, aCallLeftWithExitGivesNull) {
    // The signature is written out by hand and must agree with the exported function in return
    // type, parameters and order.
    auto* entry =
        module.symbol<Variant(bool, TClientDataSet*, TClientDataSet*, const char*, const char*)>("ProdCombinado");
    auto** screen = module.symbol<TfrmProdCombinado*>("frmProdCombinado");
    auto** dataModule = module.symbol<void*>("rdmProdCombinado");
    auto* counter = module.symbol<std::int32_t>("inQtdeItens");
    ASSERT_TRUE(entry && screen && dataModule && counter);

    const std::string database = folder.filePath("pos.db").toStdString();
    // Opening for writing creates the file, and SQLite accepts a file of zero length as a database
    // without tables.
    QFile(QString::fromStdString(database)).open(QIODevice::WriteOnly);
    const testsupport::ScopedConnectionString connection("Provider=SQLite;Data Source=" + database);
    const testsupport::ScopedProgramFile program(folder.filePath("pos").toStdString());
    std::vector<std::string> notices;
    const testsupport::ScopedMensagem recording([&](const TMensagemCall& call) { notices.push_back(call.text); });

    TClientDataSet candidates;
    candidates.SetFieldDefs(ItensFields());
    candidates.CreateDataSet();
    TClientDataSet menu;
    menu.SetFieldDefs(MenuButtonFields());
    menu.CreateDataSet();

    *counter = 7;
    bool shown = false;
    // The timer is queued before the call because entry() does not return until the screen is
    // left; the callback then runs inside the screen's own event loop and presses the button that
    // ends it.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(*screen, nullptr);
        shown = (*screen)->Showing();
        // The counter was set to 7 before the call, so a zero here was written by the call itself.
        EXPECT_EQ(*counter, 0) << "every call starts counting afresh";
        auto* leave = dynamic_cast<TControl*>((*screen)->FindComponent("spbSair"));
        ASSERT_NE(leave, nullptr);
        leave->Click();
    });
    const Variant result = entry(false, &candidates, &menu, "", "");

    EXPECT_TRUE(shown);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(notices.empty()) << notices.front();
    EXPECT_TRUE(result.IsNull());
    // Both exported pointers are null again once the call returns, so a host that reads them later
    // finds no dangling object.
    EXPECT_EQ(*screen, nullptr);
    EXPECT_EQ(*dataModule, nullptr);
}

TEST(ModuleLanguage, theCatalogueForTheUsersLanguageBesideTheLibraryTranslatesTheScreen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath("libtav52817.so");
    ASSERT_TRUE(QFile::copy(TAV_MODULE_FILE, copy));
    QFile catalogue(folder.filePath("tav52817.pt.lng"));
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
    catalogue.write("Confirmar=Confirmar pedido\n");
    // Closing flushes the line to disk before the library is loaded and reads it.
    catalogue.close();

    // Set before the load, because the catalogue is picked then. pt_BR.UTF-8 stands for pt_BR and
    // then pt; with just the pt file present, the general one is taken.
    const testsupport::ScopedLocaleEnvironment language(nullptr, nullptr, "pt_BR.UTF-8");
    {
        // The enclosing block closes this handle before the check on what unloading leaves behind.
        Library module(copy.toStdString());
        ASSERT_NE(module.handle, nullptr) << dlerror();
        EXPECT_EQ(ModuleFileName(kModuleName), copy.toStdString());
        ASSERT_NE(ModuleResource(kModuleName), nullptr);
        EXPECT_EQ(ModuleResource(kModuleName)->FileName(), catalogue.fileName().toStdString());
        EXPECT_EQ(LoadResString(kModuleName, "Confirmar"), "Confirmar pedido");
    }
    // Unloaded, the copy has released its resource; a library the loader keeps stays registered.
    Library stillLoaded(copy.toStdString(), RTLD_NOW | RTLD_NOLOAD);
    // Either outcome of the unload passes, as long as the loader and the registry agree.
    EXPECT_EQ(stillLoaded.handle != nullptr, IsModuleRegistered(kModuleName));
}

}  // namespace

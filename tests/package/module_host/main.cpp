// A host program that loads the module with dlopen and makes one call under the Qt application
// it is told to run, as hosts of every kind do:
//   module_host MODULE none [--notices]   no Qt application of its own
//   module_host MODULE core [--notices]   a QCoreApplication, which cannot show windows
//   module_host MODULE widgets            its own QApplication; the screen is left once shown
// With --notices the host shows notices itself: its Mensagem prints "notice: TEXT".
// Prints "result: packet|null|empty" and, with an application of its own, whether the
// application after the call is still the host's.

#include <dlfcn.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "client/Cli_tav52817.h"
#include "client/TfrmProdCombinado.h"
#include "host/Mensagem.h"
#include "host/Session.h"
#include "records/Records.h"

namespace {

const char* resultName(const Variant& result) {
    if (result.IsPacket()) return "packet";
    return result.IsNull() ? "null" : "empty";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: module_host MODULE none|core|widgets [--notices]\n";
        return 2;
    }
    const std::string mode = argv[2];
    if (argc > 3 && std::strcmp(argv[3], "--notices") == 0) {
        SetMensagemHandler([](const TMensagemCall& call) { std::cout << "notice: " << call.text << '\n'; });
    }
    std::unique_ptr<QCoreApplication> application;
    if (mode == "core") application = std::make_unique<QCoreApplication>(argc, argv);
    if (mode == "widgets") application = std::make_unique<QApplication>(argc, argv);

    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::cerr << "module_host: " << dlerror() << '\n';
        return 3;
    }
    auto prodCombinado = reinterpret_cast<TProdCombinadoFunction>(dlsym(module, "ProdCombinado"));
    auto** screen = static_cast<TfrmProdCombinado**>(dlsym(module, "frmProdCombinado"));
    if (prodCombinado == nullptr || screen == nullptr) {
        std::cerr << "module_host: the module lacks its exports\n";
        return 3;
    }

    QTemporaryDir folder;
    const std::string database = folder.filePath("pos.db").toStdString();
    std::ofstream(database).flush();  // an empty SQLite database
    SetStringConexZel("Provider=SQLite;Data Source=" + database);
    TClientDataSet candidates;
    candidates.SetFieldDefs(ItensFields());
    candidates.CreateDataSet();
    TClientDataSet menu;
    menu.SetFieldDefs(MenuButtonFields());
    menu.CreateDataSet();

    QTimer leave;
    QObject::connect(&leave, &QTimer::timeout, [screen] {
        if (*screen != nullptr && (*screen)->Showing()) (*screen)->Close();
    });
    if (application) leave.start(20);

    const Variant result = prodCombinado(false, &candidates, &menu, "", "");
    std::cout << "result: " << resultName(result) << '\n';
    if (application) {
        std::cout << "application: " << (QCoreApplication::instance() == application.get() ? "the host's" : "another")
                  << '\n';
    }
    SetStringConexZel("");
    dlclose(module);
    return 0;
}

// The demo point of sale: a small host of the combination screen module on a seeded database.

#include <QApplication>
#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "host/Footer.h"
#include "host/SearchPrices.h"
#include "host/Translation.h"
#include "pos/DemoDatabase.h"
#include "pos/Headless.h"
#include "pos/OnceRun.h"
#include "pos/OrderWindow.h"
#include "pos/PosFiles.h"
#include "pos/PosOptions.h"
#include "pos/PosSession.h"
#include "pos/ProductPrices.h"

namespace {

// --help and --version answer at once, whatever else the command line holds.
std::optional<int> answerInformationOption(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << kPosUsage;
            return 0;
        }
        if (argument == "--version") {
            std::cout << "pos " TAV_POS_VERSION " (built " TAV_POS_BUILD_DATE ")\n";
            return 0;
        }
    }
    return std::nullopt;
}

// The string given on the command line, else in the file named there, else POS_CONNECTION, as
// the other modes read it, else the SQLite file beside the program.
std::string initConnection(const PosOptions& options) {
    if (options.connection) return *options.connection;
    if (options.connectionFile) return readConnectionFile(*options.connectionFile);
    return posConnection();
}

int runInit(const PosOptions& options) {
    initialiseDatabase(initConnection(options));
    const std::string parameters = parametersFileName();
    if (std::filesystem::exists(parameters) && !options.force) {
        std::cout << "pos: catalogue ready; parameters kept in " << parameters << " (--force rewrites them)\n";
        return 0;
    }
    writeParametersFile(parameters);
    std::cout << "pos: catalogue ready; parameters written to " << parameters << '\n';
    return 0;
}

int runOrderWindow() {
    if (isHeadless()) {
        std::cerr << "pos: no display here, so the order window cannot open. Run it headless once with\n"
                     "  QT_QPA_PLATFORM=offscreen pos --once --screenshot shot.png\n";
        return 2;
    }
    PosSession session;
    if (!session.opening.read) {
        // A server that did not answer is no database to set up.
        std::cerr << "pos: the catalogue cannot be read: " << session.opening.error
                  << (session.opening.answered ? "\n(run pos --init first)\n" : "\n");
        return 1;
    }
    const PosParameters parameters = readParametersFile(parametersFileName());
    SetSearchPriceContext(TSearchPriceContext{parameters.branch, "", parameters.store, ""});  // the calls' texts
    const ProductPrices productPrices(session.connection, parameters);
    OrderPricing pricing{ChargeRuleOf(parameters.chargeType), [&productPrices](const std::vector<std::string>& codes) {
                             return productPrices.unitPrices(codes);
                         }};
    OrderWindow window(session.module, session.catalogue, pricing);
    window.showFillingTheDisplay();
    return QApplication::exec();
}

// Without a display Qt would abort; the offscreen platform lets --once still run and say why
// the window modes cannot.
void chooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const std::optional<int> answered = answerInformationOption(arguments)) return *answered;
    PosOptions options;
    try {
        options = parsePosOptions(arguments);
    } catch (const std::invalid_argument& error) {
        std::cerr << "pos: " << error.what() << '\n' << kPosUsage;
        return 2;
    }
    try {
        if (options.mode == PosOptions::Mode::Init) {
            QCoreApplication application(argc, argv);  // for the database drivers
            return runInit(options);
        }
        chooseOffscreenWithoutDisplay();
        QApplication application(argc, argv);
        SetHostVersion(TAV_POS_VERSION, TAV_POS_BUILD_DATE);
        ChooseTranslationCatalogue(programFolder());
        return options.mode == PosOptions::Mode::Once ? runOnce(options) : runOrderWindow();
    } catch (const std::exception& error) {
        std::cerr << "pos: " << error.what() << '\n';
        return 1;
    }
}

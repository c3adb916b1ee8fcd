#include "platform/ui/Forms.h"

#include <QApplication>
#include <cstdlib>

#include "platform/rtl/Exception.h"

namespace {

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Shows an error without letting a failure of the dialog itself escape.
void showSafely(const std::string& message) {
    try {
        Application().ShowException(message);
    } catch (...) {
    }
}

}  // namespace

TApplication& Application() {
    static TApplication application;
    return application;
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        showSafely(error.Message());
    } catch (const std::exception& error) {
        showSafely(error.what());
    } catch (...) {
        showSafely("An unknown error occurred.");
    }
}

void TApplication::ShowException(const std::string& message) {
    MessageDlg(message, TMsgDlgType::mtError, mbOK, 0);
}

void TApplication::ProcessMessages() {
    qt();
    QCoreApplication::processEvents();
}

// The application lives as long as the process: widgets of a host may outlive any owner we
// could give it.
QApplication& TApplication::qt() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    if (QCoreApplication::instance()) throw Exception("The program's Qt application cannot show windows");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !haveDisplay()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "tav";
    static char* argv[] = {name, nullptr};
    return *new QApplication(argc, argv);
}

#include "platform/ui/Application.h"

#include <QApplication>
#include <QThread>
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/RtlStrings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiStrings.h"

namespace {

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

bool IsApplicationThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || application->thread() == QThread::currentThread();
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        showSafely(ShownErrorText(error));
    } catch (...) {
        showSafely(LoadResourceString(SUnknownError));
    }
}

void TApplication::ShowException(const std::string& message) { MessageDlg(message, TMsgDlgType::mtError, mbOK, 0); }

void TApplication::Initialize() { qt(); }

void TApplication::ProcessMessages() {
    qt();
    QCoreApplication::processEvents();
}

// The application lives as long as the process: widgets of a host may outlive any owner we
// could give it.
QApplication& TApplication::qt() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    if (QCoreApplication::instance()) {
        throw Exception(LoadResourceString(SNoWindowsApplication));
    }
    // Without a display Qt would end the process, or run on a screen nobody sees.
    if (const TResourceText reason = WhyNoDisplay(); !reason.empty()) throw Exception(reason);
    static int argc = 1;
    static char name[] = "tav";
    static char* argv[] = {name, nullptr};
    return *new QApplication(argc, argv);
}

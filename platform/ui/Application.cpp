#include "platform/ui/Application.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/RtlStrings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiStrings.h"

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Shows an error without letting a failure of the dialog itself escape.
void showSafely(const std::string& message) {
    try {
        Application().ShowException(message);
    } catch (...) {
    }
}

}  // namespace

// Qt's platform list ("xcb", "offscreen", "vnc:size=800x600", "wayland;xcb"): any entry that can
// open decides. X and Wayland need their display; every other platform is the host's own choice
// and needs none.
bool DisplayAvailable() {
    const std::string platforms = isSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    if (platforms.empty()) return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
    std::size_t start = 0;
    while (start <= platforms.size()) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string entry = platforms.substr(start, end - start);
        const std::string name = entry.substr(0, entry.find(':'));
        if (name == "xcb") {
            if (isSet("DISPLAY")) return true;
        } else if (name.rfind("wayland", 0) == 0) {
            if (isSet("WAYLAND_DISPLAY")) return true;
        } else if (!name.empty()) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

TApplication& Application() {
    static TApplication application;
    return application;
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
    if (!DisplayAvailable()) {
        throw Exception(LoadResourceString(SNoDisplay));
    }
    static int argc = 1;
    static char name[] = "tav";
    static char* argv[] = {name, nullptr};
    return *new QApplication(argc, argv);
}

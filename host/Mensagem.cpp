// Mensagem: the host's modal notice, or the test's handler while one is set.

#include <QApplication>

#include "host/DialogPlacement_p.h"
#include "host/HostServices.h"
#include "host/TouchMessageBox.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Application.h"

namespace {

TMensagemHandler& mensagemHandler() {
    static TMensagemHandler instance;
    return instance;
}

}  // namespace

void SetMensagemHandler(TMensagemHandler handler) { mensagemHandler() = std::move(handler); }

// The message type, beep, question and default answer are the host's own vocabulary: every
// notice the combination screen shows has one OK button, which is all this box offers. The list
// argument is not shown.
void Mensagem(const std::string& text, const std::string& title, const std::string& question, const std::string& beep,
              int messageType, const std::string& defaultAnswer, const std::string& scheme, int timeoutSeconds,
              TClientDataSet* list) {
    // A copy, so that a handler may replace itself while it runs.
    if (const TMensagemHandler handler = mensagemHandler()) {
        handler(TMensagemCall{text, title, question, beep, messageType, defaultAnswer, scheme, timeoutSeconds, list});
        return;
    }
    Application().qt();
    TouchMessageBox box(QString::fromStdString(DialogText(text)), QString::fromStdString(title), timeoutSeconds);
    box.setAnchor(DialogAnchor());
    box.exec();
}

// Mensagem: the host's modal notice, or the function installed in its place.

#include <QApplication>

#include "host/DialogPlacement_p.h"
#include "host/Mensagem.h"
#include "host/ServiceSlot_p.h"
#include "host/TouchMessageBox.h"
#include "platform/rtl/MessageText.h"
#include "platform/ui/Application.h"

namespace {

// The message type, beep, question and default answer are the host's own vocabulary: every
// notice the combination screen shows has one OK button, which is all this box offers. The list
// argument is not shown.
void referenceMensagem(const TMensagemCall& call) {
    Application().qt();
    TouchMessageBox box(QString::fromStdString(DialogText(call.text)), QString::fromStdString(call.title),
                        call.timeoutSeconds);
    box.setAnchor(DialogAnchor());
    box.exec();
}

ServiceSlot<TMensagemHandler>& mensagem() {
    static ServiceSlot<TMensagemHandler> instance(referenceMensagem);
    return instance;
}

}  // namespace

void SetMensagemHandler(TMensagemHandler handler) { mensagem().Install(std::move(handler)); }

void Mensagem(const std::string& text, const std::string& title, const std::string& question, const std::string& beep,
              int messageType, const std::string& defaultAnswer, const std::string& scheme, int timeoutSeconds,
              TClientDataSet* list) {
    mensagem().Current()(
        TMensagemCall{text, title, question, beep, messageType, defaultAnswer, scheme, timeoutSeconds, list});
}

/*
 * Detects the Qt platforms that show nothing to an operator, and installs handlers that write
 * notices and errors to standard error and answer at once, so that no call waits for a person.
 */
#include "pos/Headless.h"

#include <QGuiApplication>
#include <iostream>

#include "host/Mensagem.h"
#include "host/Pesquisa.h"
#include "platform/ui/Dialogs.h"

bool isHeadless() {
    // Empty until the QGuiApplication exists, so ask only after creating it.
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

void answerDialogsOnStandardError() {
    SetMensagemHandler([](const TMensagemCall& call) { std::cerr << "pos: notice: " << call.text << '\n'; });
    SetMessageDlgHandler([](const std::string& text, TMsgDlgType, TMsgDlgButtons, int) {
        std::cerr << "pos: error dialog: " << text << '\n';
        return mrOk;
    });
    SetPesquisaHandler([](TClientDataSet*, const std::string&, const std::string&, int, int, int, int, int) {
        std::cerr << "pos: the product search needs a display; left without a choice\n";
        return false;
    });
}

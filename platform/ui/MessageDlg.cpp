/*
 * Shows a message box and waits for the answer, unless a handler is set: then the handler answers
 * and no box is built. The message type picks the icon and title, and one table turns the
 * requested button flags into Qt's buttons and the pressed button back into its result code.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "platform/rtl/MessageText.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/UiStrings.h"
#include "platform/ui/WindowDestruction.h"

namespace {

// Built on first use, so it can be set from another file's static initialiser; while it is empty,
// the real box is shown.
TMessageDlgHandler& handler() {
    static TMessageDlgHandler current;
    return current;
}

struct DialogLook {
    QMessageBox::Icon icon;
    std::string title;
};

DialogLook lookOf(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtWarning:
            return {QMessageBox::Warning, LoadResourceString(SMsgDlgWarning)};
        case TMsgDlgType::mtError:
            return {QMessageBox::Critical, LoadResourceString(SMsgDlgError)};
        case TMsgDlgType::mtInformation:
            return {QMessageBox::Information, LoadResourceString(SMsgDlgInformation)};
        case TMsgDlgType::mtConfirmation:
            return {QMessageBox::Question, LoadResourceString(SMsgDlgConfirm)};
        case TMsgDlgType::mtCustom:
            break;
    }
    return {QMessageBox::NoIcon, ""};
}

}  // namespace

void SetMessageDlgHandler(TMessageDlgHandler newHandler) { handler() = std::move(newHandler); }

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    if (handler()) return handler()(text, type, buttons, helpContext);

    QApplication& app = Application().qt();
    const DialogLook look = lookOf(type);
    // A type without a title of its own, such as mtCustom, shows the application's display name.
    QMessageBox box(look.icon, !look.title.empty() ? toQString(look.title) : app.applicationDisplayName(),
                    toQString(DialogText(text)));
    struct Choice {
        TMsgDlgBtn button;
        QMessageBox::StandardButton qt;
        int result;
    };
    const Choice choices[] = {{mbYes, QMessageBox::Yes, mrYes},
                              {mbNo, QMessageBox::No, mrNo},
                              {mbOK, QMessageBox::Ok, mrOk},
                              {mbCancel, QMessageBox::Cancel, mrCancel}};
    // A set with none of the four known flags would leave nothing to press, so it becomes mbOK.
    if ((buttons & (mbYes | mbNo | mbOK | mbCancel)) == 0) buttons = mbOK;
    for (const Choice& choice : choices) {
        if (buttons & choice.button) box.addButton(choice.qt);
    }
    box.setWindowModality(Qt::ApplicationModal);
    // Declared after the box and so destroyed before it: the callback's reference never outlives
    // the box.
    const TWindowDestructionWatch destruction(&box, [&box] { box.reject(); });  // then as closed without a button
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Choice& choice : choices) {
        if (choice.qt == chosen) return choice.result;
    }
    // With Yes and No offered this gives 0; with Cancel among the buttons, mrCancel.
    return (buttons & mbCancel) ? mrCancel : 0;  // closed without a button
}

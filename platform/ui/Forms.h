#pragma once
// The application object: the one dispatcher through which every event enters our code, the
// processing of pending events, and the standard message dialog. No exception ever unwinds
// through Qt: Dispatch catches it.

#include <functional>
#include <string>

#pragma GCC visibility push(default)

class QApplication;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;  // a set of TMsgDlgBtn
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

class TApplication {
public:
    // Runs an event's handler: discards EAbort, shows any other Exception (and any other
    // std::exception by its what()) in the application's error dialog, and returns normally.
    // Every entry from Qt into our code passes through here.
    void Dispatch(const std::function<void()>& handler);
    // Shows an error in the application's error dialog (MessageDlg, type error, OK).
    void ShowException(const std::string& message);
    // Handles the events that are waiting, once, and returns.
    void ProcessMessages();
    // The Qt application behind it; created on first use when the host made none (offscreen
    // when no display can be had).
    QApplication& qt();
};

TApplication& Application();

// The component library's standard dialog: text, dialog type, buttons, help context; returns
// the button chosen (mrOk, ...).
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

// Seam: while set, MessageDlg calls this instead of showing a window (tests record and answer).
using TMessageDlgHandler =
    std::function<int(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)>;
void SetMessageDlgHandler(TMessageDlgHandler handler);  // empty restores the real dialog

#pragma GCC visibility pop

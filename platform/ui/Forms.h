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
    // The Qt application behind it: the program's own, or one created on first use when the
    // program made none. Raises Exception when no display can be had (DisplayAvailable) or the
    // program runs a Qt application without windows.
    QApplication& qt();
    // Makes sure windows can be shown (qt() above); raises Exception saying why when they cannot.
    void Initialize();
};

TApplication& Application();

// Whether this process's environment lets Qt open windows: a display (DISPLAY, WAYLAND_DISPLAY)
// for the platform chosen, or a platform the program chose that needs none (QT_QPA_PLATFORM
// offscreen, for instance).
bool DisplayAvailable();

// The component library's standard dialog: text, dialog type, buttons, help context; returns
// the button chosen (mrOk, ...).
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

// Seam: while set, MessageDlg calls this instead of showing a window (tests record and answer).
using TMessageDlgHandler =
    std::function<int(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)>;
void SetMessageDlgHandler(TMessageDlgHandler handler);  // empty restores the real dialog

#pragma GCC visibility pop

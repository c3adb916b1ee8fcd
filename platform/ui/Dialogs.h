#pragma once
// The component library's standard message dialog, and the seam that lets tests answer it.

#include <functional>
#include <string>

#pragma GCC visibility push(default)

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;  // a set of TMsgDlgBtn
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// The dialog: text, dialog type, buttons, help context; returns the button chosen (mrOk, ...).
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

// Seam: while set, MessageDlg calls this instead of showing a window (tests record and answer).
using TMessageDlgHandler =
    std::function<int(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)>;
void SetMessageDlgHandler(TMessageDlgHandler handler);  // empty restores the real dialog

#pragma GCC visibility pop

#pragma once
// The window library's resource strings (see platform/rtl/ResourceStrings.h).

#include "platform/rtl/ResourceStrings.h"

#define TAV_UI_STRINGS(X)                                                                     \
    X(SFormAlreadyModal, "The form is already shown modally")                                 \
    X(SNoWindowsApplication,                                                                  \
      "No window can be shown: the program runs a Qt application without windows "            \
      "(QCoreApplication); a program that shows windows creates a QApplication.")             \
    X(SNoDisplay,                                                                             \
      "No display is available to show windows on: neither DISPLAY nor WAYLAND_DISPLAY "      \
      "is set (a program that wants its windows off-screen sets QT_QPA_PLATFORM=offscreen).") \
    X(SMsgDlgWarning, "Warning")                                                              \
    X(SMsgDlgError, "Error")                                                                  \
    X(SMsgDlgInformation, "Information")                                                      \
    X(SMsgDlgConfirm, "Confirm")

TAV_RESOURCE_STRINGS(kUiStrings, TAV_UI_STRINGS)

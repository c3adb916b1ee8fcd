/*
 * Keeps the window library's messages in one list macro, an X(name, text) entry for each, and
 * hands that list to the resource string macro. Code elsewhere asks for a text by its name, as
 * MessageDlg does for its titles with LoadResourceString.
 */
#pragma once
// The window library's resource strings (see platform/rtl/ResourceStrings.h).

#include "platform/rtl/ResourceStrings.h"

// Every line of the list except the last needs its closing backslash, and a line comment inside
// would swallow the entries after it. Neighbouring literals are joined as they stand, so a piece
// that continues ends in a space. Keep the number and order of the %s places when rewording:
// SPlatformPluginMissing has three, for the plugin, the platforms tried and those installed. The
// SMsgDlg texts are box titles, and an empty one would make MessageDlg show the application's
// name.
#define TAV_UI_STRINGS(X)                                                                                    \
    X(SFormAlreadyModal, "The form is already shown modally")                                                \
    X(SNoWindowsApplication,                                                                                 \
      "No window can be shown: the program runs a Qt application without windows "                           \
      "(QCoreApplication); a program that shows windows creates a QApplication.")                            \
    X(SNoDisplay,                                                                                            \
      "No display is available to show windows on: neither DISPLAY nor WAYLAND_DISPLAY "                     \
      "is set (a program that wants its windows off-screen sets QT_QPA_PLATFORM=offscreen).")                \
    X(SXDisplayUnset, "No window can be shown: the platform xcb needs an X display and DISPLAY is not set.") \
    X(SXDisplayUnreachable,                                                                                  \
      "No window can be shown: the X display '%s' (DISPLAY) could not be opened: no X "                      \
      "server answers there, or it does not let this program in.")                                           \
    X(SWaylandDisplayUnreachable,                                                                            \
      "No window can be shown: the Wayland display '%s' could not be opened: no compositor "                 \
      "answers at '%s'.")                                                                                    \
    X(SPlatformPluginMissing,                                                                                \
      "No window can be shown: Qt has no platform plugin '%s' (the platforms tried: '%s'; "                  \
      "installed: %s).")                                                                                     \
    X(SPlatformPluginUnloadable, "No window can be shown: Qt's platform plugin '%s' does not load: %s")      \
    X(SMsgDlgWarning, "Warning")                                                                             \
    X(SMsgDlgError, "Error")                                                                                 \
    X(SMsgDlgInformation, "Information")                                                                     \
    X(SMsgDlgConfirm, "Confirm")

// The list goes in by its macro name, without arguments, so a new entry above needs no change
// here.
TAV_RESOURCE_STRINGS(kUiStrings, TAV_UI_STRINGS)

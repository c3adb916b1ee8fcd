#pragma once
// Where no display can be had nobody can answer a window: the host's notices, the error dialog
// and the search are answered on the standard error stream instead (notices and errors are
// written there, the search is left without a choice).

// True on Qt's offscreen and minimal platforms.
bool isHeadless();
void answerDialogsOnStandardError();

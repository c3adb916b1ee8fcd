#pragma once
// The error that ended the last call, kept for hosts that ask for it after the call
// (tav52817_last_error), beside the message box that showed it.

#include <string>

// Shows the text through the host's Mensagem, as the entry shows every error of a call (scheme
// "002"), and keeps it. A message box that fails is reported on the standard error stream.
void ShowCallError(const std::string& text);
void NoteCallError(std::string text);  // keeps it without showing
void ClearCallError();
const std::string& LastCallError();

#pragma once
// The error that ended the last call, kept for hosts that ask for it after the call
// (tav52817_last_error), beside the message box that showed it (ShowCallError).

#include <string>

void NoteCallError(std::string text);
void ClearCallError();
const std::string& LastCallError();

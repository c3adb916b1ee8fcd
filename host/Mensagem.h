#pragma once
// Mensagem: the host's modal message box, and the setter that replaces it.

#include <functional>
#include <string>

#include "platform/data/TClientDataSet.h"

#pragma GCC visibility push(default)

// A modal message box sized for a touch screen; returns when closed. The further arguments are
// the host's own (type 3 is a notice with one OK button; scheme names the host's colour scheme).
void Mensagem(const std::string& text, const std::string& title, const std::string& question, const std::string& beep,
              int messageType, const std::string& defaultAnswer, const std::string& scheme, int timeoutSeconds,
              TClientDataSet* list);

// One call of Mensagem, as a replacement receives it.
struct TMensagemCall {
    std::string text, title, question, beep;
    int messageType = 0;
    std::string defaultAnswer, scheme;
    int timeoutSeconds = 0;
    TClientDataSet* list = nullptr;
};
using TMensagemHandler = std::function<void(const TMensagemCall&)>;
// While set, Mensagem calls this instead of showing the touch box; empty restores the box.
void SetMensagemHandler(TMensagemHandler handler);

#pragma GCC visibility pop

#include "client/CallError_p.h"

#include <cstdio>
#include <exception>

#include "host/HostServices.h"

namespace {

std::string& LastError() {
    static std::string text;
    return text;
}

}  // namespace

void ShowCallError(const std::string& text) {
    NoteCallError(text);
    try {
        Mensagem(text, "", "N", "N", 3, "", "002", 0, nullptr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tav52817: the message box failed (%s) showing: %s\n", failure.what(), text.c_str());
    }
}

void NoteCallError(std::string text) { LastError() = std::move(text); }

void ClearCallError() { LastError().clear(); }

const std::string& LastCallError() { return LastError(); }

#include "client/CallError_p.h"

namespace {

std::string& LastError() {
    static std::string text;
    return text;
}

}  // namespace

void NoteCallError(std::string text) { LastError() = std::move(text); }

void ClearCallError() { LastError().clear(); }

const std::string& LastCallError() { return LastError(); }

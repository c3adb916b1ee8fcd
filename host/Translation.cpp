// Trad: the host's translation of a form's captions and hints, from a catalogue of
// "original=translation" lines for the host's configured language.

#include <fstream>
#include <map>
#include <utility>

#include "host/HostServices.h"
#include "platform/rtl/Exception.h"

namespace {

using Catalogue = std::map<std::string, std::string>;

Catalogue& activeCatalogue() {
    static Catalogue instance;
    return instance;
}

// One entry per line; blank lines and lines starting with '#' are comments. The first '=' splits
// the original from its translation, so a translation may itself contain '='. A line without '='
// is an error: a catalogue that silently drops entries would leave texts untranslated.
Catalogue readCatalogue(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw Exception("The translation catalogue \"" + fileName + "\" cannot be read");
    Catalogue catalogue;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNumber == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            throw Exception("The translation catalogue \"" + fileName + "\" has no \"original=translation\" on line " +
                            std::to_string(lineNumber));
        }
        catalogue.insert_or_assign(line.substr(0, equals), line.substr(equals + 1));
    }
    return catalogue;
}

std::string translated(const Catalogue& catalogue, const std::string& text) {
    if (text.empty()) return text;
    const auto entry = catalogue.find(text);
    return entry == catalogue.end() ? text : entry->second;
}

void translateTree(const Catalogue& catalogue, TComponent* component) {
    if (auto* control = dynamic_cast<TControl*>(component)) {
        const std::string caption = translated(catalogue, control->Caption());
        if (caption != control->Caption()) control->SetCaption(caption);
        control->SetHint(translated(catalogue, control->Hint()));
    }
    for (int i = 0; i < component->ComponentCount(); ++i) translateTree(catalogue, component->Components(i));
}

}  // namespace

// A catalogue that cannot be read raises and leaves the one in use unchanged.
void SetTranslationCatalogue(const std::string& fileName) {
    if (fileName.empty()) {
        activeCatalogue().clear();
        return;
    }
    activeCatalogue() = readCatalogue(fileName);
}

void Trad(TComponent* form) {
    const Catalogue& catalogue = activeCatalogue();
    if (form == nullptr || catalogue.empty()) return;
    translateTree(catalogue, form);
}

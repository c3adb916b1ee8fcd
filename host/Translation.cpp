// Trad: the host's translation of a form's captions and hints, and of the texts of its message
// tables, from a catalogue of "original=translation" lines for the host's configured language
// (the runtime's language resource format: blank lines, '#' comments and lines without '=' are
// skipped).

#include <memory>
#include <vector>

#include "host/TDBSortGrid.h"
#include "host/TMessages.h"
#include "host/Translation.h"
#include "platform/rtl/LanguageResource.h"
#include "platform/ui/Control.h"

namespace {

std::shared_ptr<const TLanguageResource>& activeCatalogue() {
    static std::shared_ptr<const TLanguageResource> instance;
    return instance;
}

// "KEY|text" lines: the text after the bar is translated, the key stays.
void translateMessages(const TLanguageResource& catalogue, TMessages& messages) {
    for (std::string& line : messages.Lines()) {
        const auto bar = line.find('|');
        if (bar == std::string::npos) continue;
        line = line.substr(0, bar + 1) + catalogue.Translate(line.substr(bar + 1));
    }
}

// Column titles given by the form; a column that shows its field's display label keeps it.
void translateColumns(const TLanguageResource& catalogue, TDBSortGrid& grid) {
    std::vector<TGridColumn> columns;
    for (int i = 0; i < grid.ColumnCount(); ++i) columns.push_back(grid.Columns(i));
    grid.ClearColumns();
    for (const TGridColumn& column : columns)
        grid.AddColumn(column.FieldName, column.Width, column.Title.empty() ? "" : catalogue.Translate(column.Title));
}

void translateTree(const TLanguageResource& catalogue, TComponent* component) {
    if (auto* grid = dynamic_cast<TDBSortGrid*>(component)) translateColumns(catalogue, *grid);
    if (auto* messages = dynamic_cast<TMessages*>(component)) translateMessages(catalogue, *messages);
    if (auto* control = dynamic_cast<TControl*>(component)) {
        const std::string caption = catalogue.Translate(control->Caption());
        if (caption != control->Caption()) control->SetCaption(caption);
        control->SetHint(catalogue.Translate(control->Hint()));
    }
    for (int i = 0; i < component->ComponentCount(); ++i) translateTree(catalogue, component->Components(i));
}

}  // namespace

// A catalogue that cannot be read raises and leaves the one in use unchanged.
void SetTranslationCatalogue(const std::string& fileName) {
    if (fileName.empty()) {
        activeCatalogue().reset();
        return;
    }
    activeCatalogue() = TLanguageResource::LoadFromFile(fileName);
}

std::shared_ptr<const TLanguageResource> TranslationCatalogue() { return activeCatalogue(); }

std::string ChooseTranslationCatalogue(const std::string& folder) {
    const std::string fileName = FindLanguageResource(folder + "/libtavhost.so", UserLanguageNames());
    SetTranslationCatalogue(fileName);
    return fileName;
}

void Trad(TComponent* form) {
    const std::shared_ptr<const TLanguageResource> catalogue = activeCatalogue();
    if (form == nullptr || !catalogue || catalogue->Count() == 0) return;
    translateTree(*catalogue, form);
}

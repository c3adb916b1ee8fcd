#pragma once
// Trad: the host's translation of a form's texts, and the choice of its catalogue.

#include <memory>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/LanguageResource.h"

#pragma GCC visibility push(default)

// Translates the captions and hints of a form and its components, and the texts of its message
// tables (TMessages: the text after the bar, the key kept) and the column titles of its grids, in place from the host's
// catalogue for its configured language; unchanged when there is none.
void Trad(TComponent* form);
// The catalogue: a file of lines "original=translation" (UTF-8); an empty path turns it off.
void SetTranslationCatalogue(const std::string& fileName);
// The catalogue in use; null when translation is off.
std::shared_ptr<const TLanguageResource> TranslationCatalogue();
// Chooses the catalogue of the host's configured language: "<folder>/tavhost.<language>.lng" for
// the user's language names (LC_ALL, LC_MESSAGES, LANG; "pt_BR" then "pt"), the first that exists,
// and where folder has none, the installed catalogues' as seen from a library folder
// ("<folder>/../../share/tav52817", FindLanguageResource). Returns the file chosen; "" (translation
// off) when there is none.
std::string ChooseTranslationCatalogue(const std::string& folder);

#pragma GCC visibility pop

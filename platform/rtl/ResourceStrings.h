#pragma once
// Resource strings: every text of the runtime, the host library, the screen and the demo that can reach an
// operator has an identifier and an English original, declared in a table of its layer (see
// TAV_RESOURCE_STRINGS). The text shown is the translation from the runtime's catalogue of the
// user's language, "tav52817-rtl.<language>.lng" beside libtav52817-rtl.so (lines
// "Identifier=translation"), or the original when there is none.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Modules.h"
#include "platform/rtl/SysUtils.h"

#pragma GCC visibility push(default)

struct TResourceString {
    const char* Id;    // "SConnectionStringEmpty": the catalogue's key
    const char* Text;  // the English original, a Format text where the string takes arguments
};

// A layer's table: X(identifier, "original") for each of its strings. Declares each identifier
// as a TResourceString and the table itself as `name` (an array, for the catalogue checks).
#define TAV_RESOURCE_STRING_DECLARE(id, text) inline constexpr TResourceString id{#id, text};
#define TAV_RESOURCE_STRING_ENTRY(id, text) id,
#define TAV_RESOURCE_STRINGS(name, LIST) \
    LIST(TAV_RESOURCE_STRING_DECLARE)    \
    inline constexpr TResourceString name[] = {LIST(TAV_RESOURCE_STRING_ENTRY)};

// The string in the user's language: its translation, or its original.
std::string LoadResourceString(const TResourceString& string);
// Format (the rtl's rules: arguments are never re-read as format text) of the string in the
// user's language. A translation whose specifiers differ from the original's (FormatSpecifiers)
// or do not fit the arguments is not used: the original is formatted instead.
std::string FormatResourceString(const TResourceString& string, std::initializer_list<TVarRec> args);

// The catalogue in use (null: none), chosen at the first lookup from the user's language names
// (UserLanguageNames) among the catalogues of the runtime library (FindLanguageResource: beside
// it, or installed).
std::shared_ptr<const TLanguageResource> ResourceCatalogue();
// The file name of the user's catalogue of the runtime library ("" when there is none).
std::string ResourceCatalogueFileName(const std::vector<std::string>& languages);
// Uses catalogue (null: none, the originals) instead of the user's, until ReloadUserLanguage: for
// a host that keeps its own language setting.
void UseResourceCatalogue(std::shared_ptr<const TLanguageResource> catalogue);
// Chooses again from the environment as it is now: the catalogue and the decimal separator of
// FormatSettings(). For a host that changes its language while running, and for tests.
void ReloadUserLanguage();

#pragma GCC visibility pop

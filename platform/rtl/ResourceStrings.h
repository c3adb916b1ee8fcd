#pragma once
// Resource strings: every text of the runtime, the host library, the screen and the demo that can reach an
// operator has an identifier and an English original, declared in a table of its layer (see
// TAV_RESOURCE_STRINGS). The text shown is the translation from the runtime's catalogue of the
// user's language, "tav52817-rtl.<language>.lng" beside libtav52817-rtl.so (lines
// "Identifier=translation"), or the original when there is none.

#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/rtl/LanguageResource.h"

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

// A text in the user's language that keeps its English original beside it: what a resource
// string gives. It is the text shown (a std::string), so it goes wherever text goes; an error
// raised with one (Exception) keeps the original for the log and for hosts, whatever the
// language, and shows the translation. A plain text is its own original.
class TResourceText : public std::string {
public:
    TResourceText(const char* text) : std::string(text), m_original(text) {}
    TResourceText(std::string text) : std::string(text), m_original(std::move(text)) {}
    TResourceText(std::string shown, std::string original)
        : std::string(std::move(shown)), m_original(std::move(original)) {}

    const std::string& Original() const { return m_original; }

private:
    std::string m_original;
};

// An argument of FormatResourceString: a value of Format, or a text of the user's language whose
// original goes into the original's formatting.
struct TResourceArgument {
    TResourceArgument(const TResourceText& text) : shown(std::string(text)), original(text.Original()) {}
    template <class Value, class = std::enable_if_t<!std::is_base_of_v<TResourceText, std::decay_t<Value>> &&
                                                    std::is_constructible_v<TVarRec, Value&&>>>
    TResourceArgument(Value&& value) : shown(std::forward<Value>(value)), original(shown) {}

    TVarRec shown;
    TVarRec original;
};

// The string in the user's language: its translation, or its original.
TResourceText LoadResourceString(const TResourceString& string);
// Format (the rtl's rules: arguments are never re-read as format text) of the string in the
// user's language, beside the original formatted with the arguments' originals. A translation
// whose specifiers differ from the original's (FormatSpecifiers) is never used (see
// TLanguageResource::Translate), and one that does not fit the arguments neither: the original
// is formatted instead.
TResourceText FormatResourceString(const TResourceString& string, std::initializer_list<TResourceArgument> args);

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

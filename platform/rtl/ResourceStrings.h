#pragma once
// Resource strings: every text of the runtime, the host library, the screen and the demo that can reach an
// operator has an identifier and an English original, declared in a table of its layer (see
// TAV_RESOURCE_STRINGS); the tables are the one source of the English texts. The text shown is the
// translation from the runtime's catalogue of the user's language, "tav52817-rtl.<language>.lng"
// beside libtav52817-rtl.so or installed (lines "Identifier=translation"): English reads the
// originals, and a user whose language has no catalogue (none set, "C", "POSIX", one not shipped)
// reads Brazilian Portuguese, the combination screen's own language, so that no screen shows two
// languages.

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
// language, and shows the translation. A plain text is its own original. Joined with + (to
// another, or to a plain text) it keeps both sides: the shown texts joined, and the originals.
class TResourceText : public std::string {
public:
    TResourceText() = default;
    TResourceText(const char* text) : std::string(text), m_original(text) {}
    TResourceText(std::string text) : std::string(text), m_original(std::move(text)) {}
    TResourceText(std::string shown, std::string original)
        : std::string(std::move(shown)), m_original(std::move(original)) {}

    const std::string& Original() const { return m_original; }

private:
    std::string m_original;
};

TResourceText operator+(const TResourceText& left, const TResourceText& right);
TResourceText operator+(const TResourceText& left, std::string right);
TResourceText operator+(const TResourceText& left, const char* right);
TResourceText operator+(std::string left, const TResourceText& right);
TResourceText operator+(const char* left, const TResourceText& right);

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

// The catalogue in use (null: the originals), chosen at the first lookup from the user's language
// names (UserLanguageNames) among the catalogues of the runtime library (FindLanguageResource:
// beside it, or installed): the first name with a catalogue, or English for a name of English
// ("en", "en_GB"), else Brazilian Portuguese.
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

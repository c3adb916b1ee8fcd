#pragma once
// Resource strings: every text of the runtime, the host library, the screen and the demo that can reach an
// operator has an identifier and an English original, declared in a table of its layer (see
// TAV_RESOURCE_STRINGS); the tables are the one source of the English texts. The text shown is the
// translation from the runtime's catalogue of the user's language, "tav52817-rtl.<language>.lng"
// beside libtav52817-rtl.so (lines "Identifier=translation"): English reads the originals, and a
// user whose language has no catalogue (none set, "C", "POSIX", one not shipped) reads Brazilian
// Portuguese, the combination screen's own language, so that no screen shows two languages.

#include <concepts>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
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

// A text in the user's language that keeps the same text in English beside it: what a host's
// developer reads (tav52817_last_error) stays English whatever the operator reads. It is the
// translated text itself, so it goes wherever a std::string goes; joined with + it keeps both.
class TResourceText : public std::string {
public:
    TResourceText() = default;
    // A text that reads the same in every language (a file name, a driver's message).
    TResourceText(std::string text) : std::string(text), m_english(std::move(text)) {}
    TResourceText(std::string text, std::string english)
        : std::string(std::move(text)), m_english(std::move(english)) {}

    const std::string& English() const noexcept { return m_english; }

private:
    std::string m_english;
};

TResourceText operator+(const TResourceText& left, const TResourceText& right);
TResourceText operator+(const TResourceText& left, std::string right);
TResourceText operator+(const TResourceText& left, const char* right);
TResourceText operator+(std::string left, const TResourceText& right);
TResourceText operator+(const char* left, const TResourceText& right);

// An argument of FormatResourceString: a number, a text, or a TResourceText whose English goes
// into the English form.
class TResourceArg {
public:
    TResourceArg(const TResourceText& text)
        : m_value(static_cast<const std::string&>(text)), m_english(text.English()) {}
    TResourceArg(std::string text) : m_value(text), m_english(std::move(text)) {}
    TResourceArg(const char* text) : TResourceArg(std::string(text)) {}
    TResourceArg(std::string_view text) : TResourceArg(std::string(text)) {}
    template <std::integral T>
    TResourceArg(T value) : m_value(static_cast<std::int64_t>(value)), m_english(m_value) {}
    TResourceArg(double value) : m_value(value), m_english(value) {}

    const TVarRec& Value() const noexcept { return m_value; }
    const TVarRec& English() const noexcept { return m_english; }

private:
    TVarRec m_value;
    TVarRec m_english;
};

// The string in the user's language: its translation, or its original.
TResourceText LoadResourceString(const TResourceString& string);
// Format (the rtl's rules: arguments are never re-read as format text) of the string in the
// user's language. A translation whose specifiers differ from the original's (FormatSpecifiers)
// or do not fit the arguments is not used: the original is formatted instead.
TResourceText FormatResourceString(const TResourceString& string, std::initializer_list<TResourceArg> args);

// The catalogue in use (null: the originals), chosen at the first lookup from the user's language
// names (UserLanguageNames) among the catalogues beside the runtime library: the first name with
// a catalogue, or English for a name of English ("en", "en_GB"), else Brazilian Portuguese.
std::shared_ptr<const TLanguageResource> ResourceCatalogue();
// The file name of the user's catalogue beside the runtime library ("" when there is none).
std::string ResourceCatalogueFileName(const std::vector<std::string>& languages);
// Uses catalogue (null: none, the originals) instead of the user's, until ReloadUserLanguage: for
// a host that keeps its own language setting.
void UseResourceCatalogue(std::shared_ptr<const TLanguageResource> catalogue);
// Chooses again from the environment as it is now: the catalogue and the decimal separator of
// FormatSettings(). For a host that changes its language while running, and for tests.
void ReloadUserLanguage();

#pragma GCC visibility pop

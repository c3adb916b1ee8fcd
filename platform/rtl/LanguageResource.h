#pragma once
// Language resources: catalogues of translations, and the choice of the one for the user's
// language beside a library.

#include <map>
#include <memory>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

// A catalogue of translations: a text file of lines "original=translation" (UTF-8). Blank lines
// and lines starting with '#' are skipped; the first '=' splits a line, so an original holds no
// '=' while a translation may. A later line for the same original replaces an earlier one.
class TLanguageResource {
public:
    // Raises Exception naming the file when it cannot be read.
    static std::shared_ptr<const TLanguageResource> LoadFromFile(const std::string& fileName);
    static std::shared_ptr<const TLanguageResource> FromText(const std::string& text, const std::string& fileName = "");

    const std::string& FileName() const { return m_fileName; }
    int Count() const { return static_cast<int>(m_translations.size()); }
    // The translation of text, or text itself when the catalogue has none. A translation whose
    // Format specifiers (FormatSpecifiers: %s, %d, %%, ... in order) differ from its original's
    // is never given: the original is, so that a text formatted with its original's arguments
    // reads them all and no others, in every catalogue.
    std::string Translate(const std::string& text) const;
    // The translation of key (an identifier), or original when the catalogue has none or its
    // specifiers differ from original's.
    std::string Translate(const std::string& key, const std::string& original) const;
    // The catalogue's line for key as it stands, unchecked, or null: for the checks of catalogues.
    const std::string* Find(const std::string& key) const;
    // Every line, original (or identifier) to translation, in the order of the originals.
    const std::map<std::string, std::string, std::less<>>& Lines() const { return m_translations; }

private:
    std::string m_fileName;
    std::map<std::string, std::string, std::less<>> m_translations;
};

// The user's language names, most specific first, from the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not "C" or "POSIX": "pt_BR.UTF-8@euro" gives {"pt_BR", "pt"}; none gives {}.
std::vector<std::string> UserLanguageNames();

// The language resource of a module library: "<folder>/<base>.<language>.lng" for each of the
// user's language names in turn, the first that exists, where folder is the library's own (the
// build tree, or catalogues a host put beside the library) and then the installed catalogue
// folder as seen from an installed library ("<folder>/../../share/tav52817"); "" when none
// exists. base is the library's file name without the "lib" prefix and the ".so" suffix
// ("libtav52817.so" gives "tav52817").
std::string FindLanguageResource(const std::string& libraryFileName, const std::vector<std::string>& languages);

#pragma GCC visibility pop

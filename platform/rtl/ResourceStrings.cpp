/*
 * Finds the text of a resource string in the user's language and pairs it with its English
 * original. The first lookup picks and reads a catalogue, then keeps it in one state behind a
 * mutex; later lookups from any thread share that pointer. LoadResourceString translates against
 * it, and FormatResourceString builds on LoadResourceString to format both sides.
 * UseResourceCatalogue replaces the choice, while ReloadUserLanguage only forgets it, so the next
 * lookup chooses again.
 */
#include "platform/rtl/ResourceStrings.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Format_p.h"
#include "platform/rtl/Log.h"

namespace {

// chosen is kept apart from catalogue because a null catalogue is a valid choice, meaning the
// originals. Testing the pointer alone would repeat the file search at each lookup of an English
// user.
struct TCatalogueState {
    std::mutex lock;
    bool chosen = false;
    std::shared_ptr<const TLanguageResource> catalogue;
};

// Never destroyed: a message may be looked up by a library's unload section after the exit
// handlers ran.
TCatalogueState& State() {
    static auto* const state = new TCatalogueState;
    return *state;
}

// dladdr maps the address of a function in this module to the file the module was loaded from, so
// catalogues are sought by the library's own path, not the program's. Empty when the loader cannot
// tell.
std::string RuntimeLibraryFileName() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ResourceCatalogue), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

// The combination screen's own language: its captions and message table are Brazilian Portuguese.
constexpr const char* kScreenLanguage = "pt_BR";

// "en", "en_US", "en_GB": the language the originals are written in.
bool IsEnglish(const std::string& language) { return language == "en" || language.rfind("en_", 0) == 0; }

std::shared_ptr<const TLanguageResource> LoadCatalogue(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    try {
        return TLanguageResource::LoadFromFile(fileName);
    } catch (const std::exception& error) {
        LogText(error.what());  // the originals stay in use
        return nullptr;
    }
}

// The search ends at the first name that has a catalogue, even if that file then fails to load.
// English is tested after the file search: with names "en_GB", "pt_BR" and no catalogue found for
// English, the loop returns null at "en_GB" and never tries the second name.
std::shared_ptr<const TLanguageResource> LoadUserCatalogue() {
    for (const std::string& language : UserLanguageNames()) {
        const std::string fileName = ResourceCatalogueFileName({language});
        if (!fileName.empty()) return LoadCatalogue(fileName);
        if (IsEnglish(language)) return nullptr;
    }
    return LoadCatalogue(ResourceCatalogueFileName({kScreenLanguage}));
}

}  // namespace

std::string ResourceCatalogueFileName(const std::vector<std::string>& languages) {
    const std::string library = RuntimeLibraryFileName();
    return library.empty() ? std::string() : FindLanguageResource(library, languages);
}

std::shared_ptr<const TLanguageResource> ResourceCatalogue() {
    // While this thread reads the catalogue, its own messages (a file that cannot be read) are
    // the originals.
    thread_local bool loading = false;
    if (loading) return nullptr;
    TCatalogueState& state = State();
    {
        std::lock_guard guard(state.lock);
        if (state.chosen) return state.catalogue;
    }
    // The file is read without the lock, since reading may itself look up a message on this
    // thread. Two threads can therefore both load.
    loading = true;
    std::shared_ptr<const TLanguageResource> catalogue = LoadUserCatalogue();
    loading = false;
    std::lock_guard guard(state.lock);
    // Another thread, or UseResourceCatalogue, may have chosen during the load. The choice already
    // stored wins and this thread's copy is dropped.
    if (!state.chosen) {
        state.catalogue = std::move(catalogue);
        state.chosen = true;
    }
    return state.catalogue;
}

void UseResourceCatalogue(std::shared_ptr<const TLanguageResource> catalogue) {
    TCatalogueState& state = State();
    std::lock_guard guard(state.lock);
    state.catalogue = std::move(catalogue);
    state.chosen = true;
}

// The inner block frees the mutex before UserFormatSettings runs: it is not recursive, so a
// resource lookup made under it would deadlock.
void ReloadUserLanguage() {
    {
        TCatalogueState& state = State();
        std::lock_guard guard(state.lock);
        state.chosen = false;
        state.catalogue.reset();
    }
    FormatSettings() = UserFormatSettings();
}

// The cast to std::string matters in these operators: without it the expression would select the
// same operator again and recurse without end.
TResourceText operator+(const TResourceText& left, const TResourceText& right) {
    return {static_cast<const std::string&>(left) + right, left.Original() + right.Original()};
}
TResourceText operator+(const TResourceText& left, std::string right) {
    return {static_cast<const std::string&>(left) + right, left.Original() + right};
}
TResourceText operator+(const TResourceText& left, const char* right) { return left + std::string(right); }
TResourceText operator+(std::string left, const TResourceText& right) {
    return {left + static_cast<const std::string&>(right), left + right.Original()};
}
TResourceText operator+(const char* left, const TResourceText& right) { return std::string(left) + right; }

// The local shared pointer keeps the catalogue alive through Translate even if another thread
// replaces it meanwhile.
TResourceText LoadResourceString(const TResourceString& string) {
    const auto catalogue = ResourceCatalogue();
    if (!catalogue) return TResourceText(string.Text);
    return TResourceText(catalogue->Translate(string.Id, string.Text), string.Text);
}

namespace {

// text formatted with one side of each argument: what is shown, or its original.
std::string FormatWith(std::string_view text, std::initializer_list<TResourceArgument> args,
                       TVarRec TResourceArgument::*side) {
    std::vector<TVarRec> values;
    values.reserve(args.size());
    for (const TResourceArgument& arg : args) values.push_back(arg.*side);
    return FormatArguments(text, values);
}

}  // namespace

TResourceText FormatResourceString(const TResourceString& string, std::initializer_list<TResourceArgument> args) {
    std::string original = FormatWith(string.Text, args, &TResourceArgument::original);
    // Only the shown side is kept here, as the assignment slices to the std::string base.
    const std::string text = LoadResourceString(string);
    if (text != string.Text) {
        try {
            return TResourceText(FormatWith(text, args, &TResourceArgument::shown), std::move(original));
        } catch (const EConvertError&) {
            // A translation that does not fit its arguments: the original does.
        }
    }
    // With an unchanged text and arguments whose two sides agree, formatting again would give the
    // same result, so one string serves both sides. An empty argument list counts as agreeing.
    const bool shownAsOriginal =
        std::all_of(args.begin(), args.end(), [](const TResourceArgument& arg) { return arg.shown == arg.original; });
    if (shownAsOriginal) return TResourceText(original, original);
    return TResourceText(FormatWith(string.Text, args, &TResourceArgument::shown), std::move(original));
}

/*
 * Parses translation catalogues, finds the one that suits the user's language, and keeps a
 * process-wide table from module name to library file and catalogue. A catalogue is filled once in
 * FromText and then shared as const, so lookups in it need no lock; the table itself is reached
 * only under its mutex. LoadResString joins the two: it takes a shared reference from the table,
 * then translates after the lock is released. A module must be registered before its texts can
 * come back translated.
 */
#include "platform/rtl/Modules.h"

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format_p.h"
#include "platform/rtl/RtlStrings.h"

namespace {

// resource may be null: a module without a catalogue is still registered.
struct TModuleEntry {
    std::string fileName;
    std::shared_ptr<const TLanguageResource> resource;
};

// Modules register from their load and unload functions, which the dynamic loader may run on
// any thread that calls dlopen or dlclose.
//
// The registry and its lock are never destroyed: a library's unload section runs after the exit
// handlers that destroy function-local statics (a host that dlopened the module and exits without
// dlclose), so a destroyed registry would be used by the unregistration. They stay reachable
// through these pointers until the process ends.
std::mutex& RegistryMutex() {
    static auto* const mutex = new std::mutex;
    return *mutex;
}

std::map<std::string, TModuleEntry>& Registry() {
    static auto* const modules = new std::map<std::string, TModuleEntry>;
    return *modules;
}

std::string_view StripLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // getline has already taken the '\n', so this mostly removes the '\r' of files with CRLF line
    // ends, which would otherwise end up in the translation.
    return line;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a file counts, while a folder of the same name
    // does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Everything from the first ".so" is dropped, so a versioned name works too:
// "/usr/lib/libabc.so.1" gives "abc".
std::string ModuleBaseName(const std::string& libraryFileName) {
    const auto slash = libraryFileName.find_last_of('/');
    std::string base = slash == std::string::npos ? libraryFileName : libraryFileName.substr(slash + 1);
    if (base.rfind("lib", 0) == 0) base.erase(0, 3);
    const auto so = base.find(".so");
    if (so != std::string::npos) base.erase(so);
    return base;
}

// A bare file name gives ".", and a file in the root gives "/" rather than an empty folder.
std::string FolderOf(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

}  // namespace

std::shared_ptr<const TLanguageResource> TLanguageResource::FromText(const std::string& text,
                                                                     const std::string& fileName) {
    auto resource = std::make_shared<TLanguageResource>();
    resource->m_fileName = fileName;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view entry = StripLineEnd(line);
        if (entry.empty() || entry.front() == '#') continue;
        const auto bar = entry.find('=');
        // A line without '=' or with nothing before it has no original to be found by, so it is
        // skipped and the rest still loads.
        if (bar == std::string_view::npos || bar == 0) continue;
        resource->m_translations.insert_or_assign(std::string(entry.substr(0, bar)),
                                                  std::string(entry.substr(bar + 1)));
    }
    return resource;
}

std::shared_ptr<const TLanguageResource> TLanguageResource::LoadFromFile(const std::string& fileName) {
    // Binary mode keeps the bytes as they are; line ends are dealt with in FromText.
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw Exception(FormatResourceString(SLanguageResourceUnreadable, {fileName}));
    std::ostringstream text;
    text << file.rdbuf();
    return FromText(text.str(), fileName);
}

// The text serves as both the key and the fallback.
std::string TLanguageResource::Translate(const std::string& text) const { return Translate(text, text); }

// The pointer leads into the catalogue's own map, so it is valid only while the catalogue is
// alive.
const std::string* TLanguageResource::Find(const std::string& key) const {
    const auto found = m_translations.find(key);
    return found == m_translations.end() ? nullptr : &found->second;
}

std::string TLanguageResource::Translate(const std::string& key, const std::string& original) const {
    const auto found = m_translations.find(key);
    if (found == m_translations.end()) return original;
    // A text may be formatted with the arguments of its original: a translation that would
    // read others, or read them differently, would fail or garble the message where it is shown.
    if (!SameFormatSpecifiers(found->second, original)) return original;
    return found->second;
}

std::vector<std::string> UserLanguageNames() {
    std::string locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // The encoding and modifier go first, so that "C.UTF-8" is also recognised as "C" below and
    // gives no names.
    const auto end = locale.find_first_of(".@");
    if (end != std::string::npos) locale.erase(end);
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::vector<std::string> names{locale};
    const auto territory = locale.find('_');
    // A name that starts with '_' has no language part, and the test keeps an empty name out of
    // the list.
    if (territory != std::string::npos && territory > 0) names.push_back(locale.substr(0, territory));
    return names;
}

std::string FindLanguageResource(const std::string& libraryFileName, const std::vector<std::string>& languages) {
    const std::string folder = FolderOf(libraryFileName);
    const std::string base = ModuleBaseName(libraryFileName) + ".";
    // The folder is the outer loop, so any match beside the library wins over a more specific one
    // in the installed folder: with {"pt_BR", "pt"}, a "pt" file here is taken before a "pt_BR"
    // file there.
    for (const std::string& catalogues : {folder, folder + "/" + TAV_CATALOGUES_FROM_LIBRARY}) {
        for (const std::string& language : languages) {
            const std::string candidate = catalogues + "/" + base + language + ".lng";
            if (IsRegularFile(candidate)) return candidate;
        }
    }
    return {};
}

void RegisterModule(const std::string& name, const std::string& libraryFileName,
                    std::shared_ptr<const TLanguageResource> resource) {
    std::lock_guard lock(RegistryMutex());
    Registry().insert_or_assign(name, TModuleEntry{libraryFileName, std::move(resource)});
}

void UnregisterModule(const std::string& name) {
    // Declared before the guard and therefore destroyed after it: if this is the last reference,
    // the catalogue is freed once the mutex is unlocked.
    std::shared_ptr<const TLanguageResource> released;  // let go outside the lock
    std::lock_guard lock(RegistryMutex());
    const auto found = Registry().find(name);
    if (found == Registry().end()) return;
    released = std::move(found->second.resource);
    Registry().erase(found);
}

bool IsModuleRegistered(const std::string& name) {
    std::lock_guard lock(RegistryMutex());
    return Registry().count(name) != 0;
}

std::string ModuleFileName(const std::string& name) {
    std::lock_guard lock(RegistryMutex());
    const auto found = Registry().find(name);
    return found == Registry().end() ? std::string() : found->second.fileName;
}

// Returns a shared reference, so a caller can go on using the catalogue after another thread
// unregisters the module.
std::shared_ptr<const TLanguageResource> ModuleResource(const std::string& name) {
    std::lock_guard lock(RegistryMutex());
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second.resource;
}

std::string LoadResString(const std::string& moduleName, const std::string& text) {
    const auto resource = ModuleResource(moduleName);
    // An unregistered module and one without a catalogue both give null here, and the text comes
    // back unchanged.
    return resource ? resource->Translate(text) : text;
}

// The program's own file and the few file-system facts the screen asks for.

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/rtl/ProgramFile.h"

namespace {

std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& OverridePath() {
    static std::string path;
    return path;
}

std::string ReadOwnExecutable() {
    std::string buffer(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) return {};
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

}  // namespace

std::string ProgramFileName() {
    {
        std::lock_guard lock(OverrideMutex());
        if (!OverridePath().empty()) return OverridePath();
    }
    return ReadOwnExecutable();
}

void SetProgramFileNameForTesting(std::string path) {
    std::lock_guard lock(OverrideMutex());
    OverridePath() = std::move(path);
}

// The folder part of a path without its trailing separator; the root stays "/".
std::string ExtractFileDir(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    std::size_t end = slash;
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0) return "/";
    return std::string(path.substr(0, end));
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Packet files in either form: read whole, written beside the target and renamed over it.
#include "platform/data/PacketXml.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/data/DataStrings.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

namespace {

[[noreturn]] void FailFile(const std::string& action, const std::string& fileName, int error) {
    throw EDatabaseError(
        FormatResourceString(SListFileUnopened, {action, fileName, std::string(std::strerror(error))}));
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

[[noreturn]] void FailNotRegular(const std::string& action, const std::string& fileName, mode_t mode) {
    throw EDatabaseError(FormatResourceString(SListFileNotRegular, {action, fileName, std::string(KindOf(mode))}));
}

// A file's bytes in a buffer of its own size, not zero-filled first: the XML reader parses them
// in place.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view View() const { return {data.get(), size}; }
};

FileBytes ReadWholeFile(const std::string& fileName) {
    // Without O_NONBLOCK opening a pipe waits for a writer; only a regular file is read.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) FailFile("open", fileName, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        FailFile("open", fileName, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        FailNotRegular("open", fileName, info.st_mode);
    }
    // One byte more than the size, so that the read that finds the end needs no larger buffer; a
    // file that grows meanwhile is still read whole.
    std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
    FileBytes bytes{std::make_unique_for_overwrite<char[]>(capacity), 0};
    while (true) {
        if (bytes.size == capacity) {
            capacity *= 2;
            auto larger = std::make_unique_for_overwrite<char[]>(capacity);
            std::memcpy(larger.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(larger);
        }
        const ssize_t got = ::read(fd, bytes.data.get() + bytes.size, capacity - bytes.size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            FailFile("read", fileName, error);
        }
        if (got == 0) break;
        bytes.size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// XML starts with '<' after an optional byte order mark and blanks.
bool LooksLikeXml(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

}  // namespace

TDataPacketPtr ReadPacket(std::string_view bytes, const TResourceText& sourceName) {
    if (packetxml::IsBinaryPacket(bytes)) return ReadPacketBinary(bytes, sourceName);
    if (!LooksLikeXml(bytes)) throw EDatabaseError(FormatResourceString(SNotAListFile, {sourceName}));
    return ReadPacketXml(bytes, sourceName);
}

TDataPacketPtr ReadPacket(std::string_view bytes, const std::string& sourceName) {
    return ReadPacket(bytes, TResourceText(sourceName));
}

TDataPacketPtr LoadPacketFile(const std::string& fileName) {
    FileBytes bytes = ReadWholeFile(fileName);
    if (packetxml::IsBinaryPacket(bytes.View()) || !LooksLikeXml(bytes.View()))
        return ReadPacket(bytes.View(), fileName);
    return packetxml::ReadPacketXmlInPlace(bytes.data.get(), bytes.size, fileName);
}

TStoredRows LoadStoredRows(const std::string& fileName) {
    const FileBytes file = ReadWholeFile(fileName);
    const std::string_view bytes = file.View();
    if (!packetxml::IsBinaryPacket(bytes) && LooksLikeXml(bytes)) return ReadStoredRowsXml(bytes, fileName);
    TStoredRows stored;
    stored.packet = ReadPacket(bytes, fileName);
    stored.states.assign(stored.packet->rows.size(), 0);
    return stored;
}

TDataPacketFormat PacketFormatOfName(const std::string& fileName) {
    const std::string_view name = fileName;
    return name.size() >= 4 && SameText(name.substr(name.size() - 4), ".xml") ? TDataPacketFormat::dfXML
                                                                              : TDataPacketFormat::dfBinary;
}

namespace {

// The file a save replaces: fileName, or the file its symbolic links lead to, so that saving
// through a link writes the file and keeps the link.
std::string SaveTarget(const std::string& fileName) {
    std::string path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) FailFile("write", fileName, errno);
        const std::string link(target, static_cast<std::size_t>(length));
        const auto slash = path.find_last_of('/');
        path = link.front() == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    FailFile("write", fileName, ELOOP);
}

// Temporaries are named after the file they replace; a saving process holds a lock on its own
// until it renames it, so one that nobody holds was left by a save that was killed.
constexpr std::string_view kTemporaryMark = ".partial-";

void RemoveAbandonedTemporaries(const std::string& target) {
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string prefix =
        (slash == std::string::npos ? target : target.substr(slash + 1)) + std::string(kTemporaryMark);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
        const std::string path = folder + "/" + std::string(name);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

void SavePacketFile(const TDataPacket& packet, const std::string& fileName) {
    SavePacketFile(packet, fileName, PacketFormatOfName(fileName));
}

void SavePacketFile(const TDataPacket& packet, const std::string& fileName, TDataPacketFormat format) {
    // A packet that cannot be written touches no file.
    const std::string bytes = format == TDataPacketFormat::dfXML ? WritePacketXml(packet) : WritePacketBinary(packet);

    const std::string target = SaveTarget(fileName);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) FailNotRegular("write", fileName, old.st_mode);
    RemoveAbandonedTemporaries(target);

    std::string temporary = target + std::string(kTemporaryMark) + "XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) FailFile("write", fileName, errno);
    ::flock(fd, LOCK_EX);
    // The new file keeps the permissions of the one it replaces.
    ::fchmod(fd, replacing ? old.st_mode & 07777 : 0644);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (!written) {
        ::close(fd);
        ::unlink(temporary.c_str());
        FailFile("write", fileName, writeError);
    }
    // Renamed while still locked, so that no other save takes it for an abandoned one.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        FailFile("write", fileName, error);
    }
    ::close(fd);  // the content is on disk (fsync) and in place: nothing left to fail
}

// Packet files in either form: read whole, written beside the target and renamed over it.
#include "platform/data/PacketXml.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/data/DataStrings.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SystemError.h"
#include "platform/rtl/TextCase.h"

namespace {

// How a list file failed: opening, reading, locking or writing it.
enum class FileAction { Open, Read, Lock, Write };

[[noreturn]] void FailFile(FileAction action, const std::string& fileName, int error) {
    const TResourceString& text = action == FileAction::Open   ? SListFileUnopened
                                  : action == FileAction::Read ? SListFileUnread
                                  : action == FileAction::Lock ? SListFileUnlocked
                                                               : SListFileUnwritten;
    throw EDatabaseError(FormatResourceString(text, {fileName, SystemErrorText(error)}));
}

const TResourceString& KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return SFileKindFolder;
    if (S_ISFIFO(mode)) return SFileKindPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return SFileKindDevice;
    if (S_ISSOCK(mode)) return SFileKindSocket;
    return SFileKindOther;
}

[[noreturn]] void FailNotRegular(FileAction action, const std::string& fileName, mode_t mode) {
    const TResourceString& text =
        action == FileAction::Open ? SListFileOpenedIsNotRegular : SListFileWrittenIsNotRegular;
    throw EDatabaseError(FormatResourceString(text, {fileName, LoadResourceString(KindOf(mode))}));
}

// A file's bytes in a buffer of its own size, not zero-filled first: the XML reader parses them
// in place.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view View() const { return {data.get(), size}; }
};

// Reads the regular file open on fd whole; fd stays open.
FileBytes ReadWholeFile(int fd, const std::string& fileName) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) FailFile(FileAction::Open, fileName, errno);
    if (!S_ISREG(info.st_mode)) FailNotRegular(FileAction::Open, fileName, info.st_mode);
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
        if (got < 0) FailFile(FileAction::Read, fileName, errno);
        if (got == 0) break;
        bytes.size += static_cast<std::size_t>(got);
    }
    return bytes;
}

// A file descriptor closed when it leaves scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : m_fd(fd) {}
    FileHandle(FileHandle&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    ~FileHandle() { Reset(); }
    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void Reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

FileBytes ReadWholeFile(const std::string& fileName) {
    // Without O_NONBLOCK opening a pipe waits for a writer; only a regular file is read.
    const FileHandle file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) FailFile(FileAction::Open, fileName, errno);
    return ReadWholeFile(file.Get(), fileName);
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

namespace {

TDataPacketPtr ReadFileBytes(FileBytes bytes, const std::string& fileName) {
    if (packetxml::IsBinaryPacket(bytes.View()) || !LooksLikeXml(bytes.View()))
        return ReadPacket(bytes.View(), fileName);
    return packetxml::ReadPacketXmlInPlace(bytes.data.get(), bytes.size, fileName);
}

TStoredRows ReadStoredFileBytes(const FileBytes& file, const std::string& fileName) {
    const std::string_view bytes = file.View();
    if (!packetxml::IsBinaryPacket(bytes) && LooksLikeXml(bytes)) return ReadStoredRowsXml(bytes, fileName);
    TStoredRows stored;
    stored.packet = ReadPacket(bytes, fileName);
    stored.states.assign(stored.packet->rows.size(), 0);
    return stored;
}

}  // namespace

TDataPacketPtr LoadPacketFile(const std::string& fileName) { return ReadFileBytes(ReadWholeFile(fileName), fileName); }

TStoredRows LoadStoredRows(const std::string& fileName) {
    return ReadStoredFileBytes(ReadWholeFile(fileName), fileName);
}

TDataPacketFormat PacketFormatOfName(const std::string& fileName) {
    const std::string_view name = fileName;
    return name.size() >= 4 && SameText(name.substr(name.size() - 4), ".xml") ? TDataPacketFormat::dfXML
                                                                              : TDataPacketFormat::dfBinary;
}

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

// A link in a folder that everyone may write to and only owners may delete from (the sticky bit:
// /tmp) is followed only when the caller or the folder's owner made it: the rule the kernel
// applies to the links that it follows itself. Another user's link there could aim a save at any
// file the caller may write.
void RefuseForeignLinkInSharedFolder(const std::string& link, const struct stat& linkInfo,
                                     const std::string& fileName) {
    const std::string folder = FolderOf(link);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) return;
    const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    if (!shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid) return;
    throw EDatabaseError(
        FormatResourceString(SListFileForeignLink, {fileName, link, std::to_string(linkInfo.st_uid), folder}));
}

// The file a save replaces: fileName, or the file its symbolic links lead to, so that saving
// through a link writes the file and keeps the link.
std::string SaveTarget(const std::string& fileName) {
    std::string path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        RefuseForeignLinkInSharedFolder(path, info, fileName);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) FailFile(FileAction::Write, fileName, errno);
        const std::string link(target, static_cast<std::size_t>(length));
        const auto slash = path.find_last_of('/');
        path = link.front() == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    FailFile(FileAction::Write, fileName, ELOOP);
}

// How long a save or an edit waits for another one of the same file before it calls the file busy.
constexpr std::chrono::milliseconds kLockWait = std::chrono::seconds(10);

// The lock on the file now at target, taken once every other holder has let it go, or none when
// no file is there. Every save takes it on the file it replaces and holds the new file's from
// before that file has a name, so a holder keeps the file it has until it ends.
FileHandle LockTarget(const std::string& target, const std::string& fileName, bool mustExist,
                      std::chrono::milliseconds wait = kLockWait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        FileHandle file(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (!file) {
            // A save alone may replace a file it cannot read (the folder decides), unlocked then.
            if ((errno == ENOENT || errno == EACCES) && !mustExist) return {};
            FailFile(mustExist ? FileAction::Open : FileAction::Write, fileName, errno);
        }
        struct stat held {};
        if (::fstat(file.Get(), &held) != 0) FailFile(FileAction::Open, fileName, errno);
        if (!S_ISREG(held.st_mode))
            FailNotRegular(mustExist ? FileAction::Open : FileAction::Write, fileName, held.st_mode);
        while (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) FailFile(FileAction::Lock, fileName, errno);
            if (std::chrono::steady_clock::now() >= deadline)
                throw EDatabaseError(FormatResourceString(SListFileBusy, {fileName}));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The holder before may have replaced the file meanwhile: then the lock is on a file
        // that is no longer there, and the new one is locked instead.
        struct stat now {};
        if (::lstat(target.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) return file;
        if (std::chrono::steady_clock::now() >= deadline)
            throw EDatabaseError(FormatResourceString(SListFileBusy, {fileName}));
    }
}

// Temporaries are named after the file they replace; a saving process holds a lock on its own
// from before it has a name until it is renamed, so one that nobody holds was left by a save that
// was killed.
constexpr std::string_view kTemporaryMark = ".partial-";
constexpr std::size_t kTemporarySuffix = 6;

void RemoveAbandonedTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const auto slash = target.find_last_of('/');
    const std::string prefix =
        (slash == std::string::npos ? target : target.substr(slash + 1)) + std::string(kTemporaryMark);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kTemporarySuffix || name.substr(0, prefix.size()) != prefix) continue;
        const std::string path = folder + "/" + std::string(name);
        const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!file) continue;
        struct stat info {};
        if (::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode) && ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

std::string RandomSuffix() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::string suffix(kTemporarySuffix, 'A');
    for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

// A new, locked temporary beside target. Made without a name where the file system allows it
// (O_TMPFILE) and named only once written, so no other save can take it for abandoned while it is
// written; elsewhere named at once and locked right after.
struct Temporary {
    FileHandle file;
    std::string name;  // empty while it has none
};

Temporary CreateTemporary(const std::string& target, const std::string& fileName) {
    Temporary temporary;
    temporary.file = FileHandle(::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!temporary.file) {
        temporary.name = target + std::string(kTemporaryMark) + std::string(kTemporarySuffix, 'X');
        temporary.file = FileHandle(::mkstemp(temporary.name.data()));
        if (!temporary.file) FailFile(FileAction::Write, fileName, errno);
    }
    ::flock(temporary.file.Get(), LOCK_EX);
    return temporary;
}

// Gives a temporary made without a name its name.
int NameTemporary(Temporary& temporary, const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(temporary.file.Get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target + std::string(kTemporaryMark) + RandomSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary.name = std::move(name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int SyncFolder(const std::string& path) {
    const FileHandle folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return errno;
    return ::fsync(folder.Get()) == 0 ? 0 : errno;
}

// Replaces target with bytes through a temporary renamed over it, keeping the owner, group and
// permissions of the file replaced (replaced: its status, or null for a new file). The content
// and the folder's entry are on disk before this returns. Answers the lock on the new file.
FileHandle ReplaceFile(const std::string& target, const std::string& fileName, std::string_view bytes,
                       const struct stat* replaced) {
    RemoveAbandonedTemporaries(target);
    Temporary temporary = CreateTemporary(target, fileName);
    const int fd = temporary.file.Get();
    auto fail = [&](int error) {
        if (!temporary.name.empty()) ::unlink(temporary.name.c_str());
        FailFile(FileAction::Write, fileName, error);
    };
    if (replaced) {
        // Root saving another user's file gives it back to that user; anyone else keeps at least
        // the group where they belong to it. The owner change comes first: it clears set-id bits.
        if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid);
        ::fchmod(fd, replaced->st_mode & 07777);
    } else {
        ::fchmod(fd, 0644);
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) fail(errno);
    if (temporary.name.empty()) {
        if (const int error = NameTemporary(temporary, target)) fail(error);
    }
    // Renamed while still locked, so that no other save takes it for an abandoned one.
    if (::rename(temporary.name.c_str(), target.c_str()) != 0) fail(errno);
    // Without the folder on disk a power cut could bring the old file back after a save that
    // reported success.
    if (const int error = SyncFolder(target)) FailFile(FileAction::Write, fileName, error);
    return std::move(temporary.file);
}

std::string WriteForm(const TDataPacket& packet, TDataPacketFormat format) {
    return format == TDataPacketFormat::dfXML ? WritePacketXml(packet) : WritePacketBinary(packet);
}

}  // namespace

void SavePacketFile(const TDataPacket& packet, const std::string& fileName) {
    SavePacketFile(packet, fileName, PacketFormatOfName(fileName));
}

void SavePacketFile(const TDataPacket& packet, const std::string& fileName, TDataPacketFormat format) {
    // A packet that cannot be written touches no file.
    const std::string bytes = WriteForm(packet, format);
    const std::string target = SaveTarget(fileName);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) FailNotRegular(FileAction::Write, fileName, old.st_mode);
    const FileHandle lock = LockTarget(target, fileName, false);
    if (lock) ::fstat(lock.Get(), &old);
    ReplaceFile(target, fileName, bytes, lock || replacing ? &old : nullptr);
}

// ---- TPacketFileLock ----

struct TPacketFileLock::State {
    std::string fileName;
    std::string target;
    FileHandle lock;
};

TPacketFileLock::TPacketFileLock(const std::string& fileName, std::chrono::milliseconds wait)
    : m_state(std::make_unique<State>()) {
    m_state->fileName = fileName;
    m_state->target = SaveTarget(fileName);
    m_state->lock = LockTarget(m_state->target, fileName, true, wait);
}

TPacketFileLock::~TPacketFileLock() = default;

namespace {

FileBytes ReadLocked(const FileHandle& lock, const std::string& fileName) {
    if (::lseek(lock.Get(), 0, SEEK_SET) != 0) FailFile(FileAction::Read, fileName, errno);
    return ReadWholeFile(lock.Get(), fileName);
}

}  // namespace

TDataPacketFormat TPacketFileLock::Form() const {
    char magic[4] = {};
    const bool binary = ::pread(m_state->lock.Get(), magic, sizeof magic, 0) == sizeof magic &&
                        packetxml::IsBinaryPacket(std::string_view(magic, sizeof magic));
    return binary ? TDataPacketFormat::dfBinary : TDataPacketFormat::dfXML;
}

TDataPacketPtr TPacketFileLock::Load() const {
    return ReadFileBytes(ReadLocked(m_state->lock, m_state->fileName), m_state->fileName);
}

TStoredRows TPacketFileLock::LoadStoredRows() const {
    return ReadStoredFileBytes(ReadLocked(m_state->lock, m_state->fileName), m_state->fileName);
}

void TPacketFileLock::Save(const TDataPacket& packet, TDataPacketFormat format) {
    SaveBytes(WriteForm(packet, format));
}

void TPacketFileLock::SaveStoredRows(const TStoredRows& stored) { SaveBytes(WriteStoredRowsXml(stored)); }

void TPacketFileLock::SaveBytes(std::string_view bytes) {
    struct stat old {};
    if (::fstat(m_state->lock.Get(), &old) != 0) FailFile(FileAction::Write, m_state->fileName, errno);
    m_state->lock = ReplaceFile(m_state->target, m_state->fileName, bytes, &old);
}

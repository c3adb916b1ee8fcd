// Packet files in either form: read whole, written beside the target and renamed over it.
#include "platform/data/PacketXml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/Exception.h"

namespace {

[[noreturn]] void FailFile(const std::string& action, const std::string& fileName, int error) {
    throw EDatabaseError("Cannot " + action + " '" + fileName + "': " + std::strerror(error));
}

std::string ReadWholeFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FailFile("open", fileName, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        FailFile("open", fileName, error);
    }
    std::string content(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == content.size()) content.resize(content.size() * 2 + 4096);
        const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            FailFile("read", fileName, error);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    content.resize(filled);
    return content;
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

TDataPacketPtr ReadPacket(std::string_view bytes, const std::string& sourceName) {
    if (packetxml::IsBinaryPacket(bytes)) return ReadPacketBinary(bytes, sourceName);
    if (!LooksLikeXml(bytes)) throw EDatabaseError(sourceName + " is not a list file");
    return ReadPacketXml(bytes, sourceName);
}

TDataPacketPtr LoadPacketFile(const std::string& fileName) { return ReadPacket(ReadWholeFile(fileName), fileName); }

TStoredRows LoadStoredRows(const std::string& fileName) {
    const std::string bytes = ReadWholeFile(fileName);
    if (!packetxml::IsBinaryPacket(bytes) && LooksLikeXml(bytes)) return ReadStoredRowsXml(bytes, fileName);
    TStoredRows stored;
    stored.packet = ReadPacket(bytes, fileName);
    stored.states.assign(stored.packet->rows.size(), 0);
    return stored;
}

TDataPacketFormat PacketFormatOfName(const std::string& fileName) {
    const std::string_view name = fileName;
    return name.size() >= 4 && packetxml::EqualsIgnoreCase(name.substr(name.size() - 4), ".xml") ? TDataPacketFormat::dfXML
                                                                                                 : TDataPacketFormat::dfBinary;
}

void SavePacketFile(const TDataPacket& packet, const std::string& fileName) {
    SavePacketFile(packet, fileName, PacketFormatOfName(fileName));
}

void SavePacketFile(const TDataPacket& packet, const std::string& fileName, TDataPacketFormat format) {
    // A packet that cannot be written touches no file.
    const std::string bytes = format == TDataPacketFormat::dfXML ? WritePacketXml(packet) : WritePacketBinary(packet);

    std::string temporary = fileName + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) FailFile("write", fileName, errno);
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    ::fchmod(fd, ::stat(fileName.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        FailFile("write", fileName, error);
    }
    if (::rename(temporary.c_str(), fileName.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        FailFile("write", fileName, error);
    }
}

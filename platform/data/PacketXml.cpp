// Packet files: read whole, written beside the target and renamed over it.
#include "platform/data/PacketXml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/data/PacketXml_p.h"
#include "platform/rtl/Exception.h"

namespace {

[[noreturn]] void FailFile(const std::string& action, const std::string& fileName, int error) {
    throw EDatabaseError("Cannot " + action + " '" + fileName + "': " + std::strerror(error));
}

// A file's bytes in a buffer of its own size, not zero-filled first: the reader parses them in place.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

FileBytes ReadWholeFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FailFile("open", fileName, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        FailFile("open", fileName, error);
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

}  // namespace

TDataPacketPtr LoadPacketFile(const std::string& fileName) {
    FileBytes bytes = ReadWholeFile(fileName);
    if (packetxml::IsBinaryPacket(std::string_view(bytes.data.get(), bytes.size)))
        throw EDatabaseError(fileName + ": the list is in the binary packet form, which cannot be read; save it in the XML form");
    return packetxml::ReadPacketXmlInPlace(bytes.data.get(), bytes.size, fileName);
}

void SavePacketFile(const TDataPacket& packet, const std::string& fileName) {
    const std::string xml = WritePacketXml(packet);  // a packet that cannot be written touches no file

    std::string temporary = fileName + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) FailFile("write", fileName, errno);
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    ::fchmod(fd, ::stat(fileName.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644);
    const bool written = WriteAll(fd, xml) && ::fsync(fd) == 0;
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

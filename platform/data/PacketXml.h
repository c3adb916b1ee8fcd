#pragma once
// The XML data packet form, and packet files in either form: how lists travel through files and
// to hosts that are not C++.
// Reading is all or nothing: a malformed document, an unknown field type, a value that does not
// parse for its type, a text longer than its width or a duplicate field name raises an
// EDatabaseError naming the source and the place, and nothing is returned.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataPacket.h"
#include "platform/rtl/ResourceStrings.h"

#pragma GCC visibility push(default)

// sourceName names the text in error messages (a file name, "packet").
TDataPacketPtr ReadPacketXml(std::string_view xml, const TResourceText& sourceName = "packet");
// Every row a packet stores, change log included, in the order stored, each with its RowState
// (bits: 1 original of a modified row, 2 deleted, 4 inserted, 8 modified; 0 unchanged): what
// support tools show of a list's history. The binary form carries no change log here, so its rows
// are all unchanged.
struct TStoredRows {
    TDataPacketPtr packet;
    std::vector<int> states;  // one per row of packet
    std::string changeLog;    // CHANGE_LOG as read: (row, earlier row or 0, action) triples
};
TStoredRows ReadStoredRowsXml(std::string_view xml, const TResourceText& sourceName = "packet");
TStoredRows LoadStoredRows(const std::string& fileName);
// The XML form of stored rows, each with its RowState, and their CHANGE_LOG: read back with
// ReadStoredRowsXml, the same rows, states and log.
std::string WriteStoredRowsXml(const TStoredRows& stored);
// Stored rows with one more modification: the current record (0-based, in the natural order)
// takes the values given, its old version staying in the log as the original.
TStoredRows WithModification(const TStoredRows& stored, std::size_t record, const TPacketRow& values);

// Either form, told apart by the first bytes (96 19 E0 BD for the binary one); bytes that are
// neither are refused as "not a list file".
TDataPacketPtr ReadPacket(std::string_view bytes, const TResourceText& sourceName = "packet");
TDataPacketPtr LoadPacketFile(const std::string& fileName);

// UTF-8 prolog, one ROW per row, values in the packet's own formats. Written and read back, a
// packet is unchanged.
std::string WritePacketXml(const TDataPacket& packet);
// Writes to a temporary file beside the target and renames it, so a failure leaves the old file.
// Without a form, a name ending in ".xml" (any case) gives XML and every other name the binary
// form, as the component library chooses.
void SavePacketFile(const TDataPacket& packet, const std::string& fileName);
void SavePacketFile(const TDataPacket& packet, const std::string& fileName, TDataPacketFormat format);
TDataPacketFormat PacketFormatOfName(const std::string& fileName);

// Holds a list file from its construction to its end against every save of it, in this process
// or another, so that a load, a change and a save lose no one else's change: each save waits for
// the holder (and a holder for the save before it) up to 10 seconds, then fails saying the file
// is busy. The file must exist. A holder saves through Save, never through SavePacketFile (which
// would wait for the holder itself).
class TPacketFileLock {
public:
    explicit TPacketFileLock(const std::string& fileName, std::chrono::milliseconds wait = std::chrono::seconds(10));
    ~TPacketFileLock();
    TPacketFileLock(const TPacketFileLock&) = delete;
    TPacketFileLock& operator=(const TPacketFileLock&) = delete;

    TDataPacketFormat Form() const;  // the form the file is in
    TDataPacketPtr Load() const;
    TStoredRows LoadStoredRows() const;
    // Replace the file as SavePacketFile does; the lock goes on with the new file.
    void Save(const TDataPacket& packet, TDataPacketFormat format);
    void SaveStoredRows(const TStoredRows& stored);  // in the XML form

private:
    void SaveBytes(std::string_view bytes);
    struct State;
    std::unique_ptr<State> m_state;
};

#pragma GCC visibility pop

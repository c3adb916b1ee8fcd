// The change log of the XML form: which stored rows are current, in which order, and one more
// modification added to it.
#include <algorithm>

#include "platform/data/DataStrings.h"
#include "platform/data/PacketXml.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MessageText.h"

namespace packetxml {

namespace {

[[noreturn]] void Fail(const TResourceText& source, const std::string& problem) {
    throw EDatabaseError(source.Original() + ": " + problem, FormatResourceString(SPacketUnreadable, {source}));
}

// RowState bits, combined in one number per row; kModified also serves as the action number
// WithModification writes into the log.
constexpr int kOriginal = 1, kDeleted = 2, kInserted = 4, kModified = 8;

}  // namespace

// Returns a sort key for each stored row, indexed by its 1-based number, so slot 0 stands for no
// row. A row starts with its own number as key and takes over the key of the earlier row it
// replaced: with three rows and the log "3 1 8", key[3] becomes 1 and row 3 sorts where row 1
// stood.
std::vector<int> NaturalOrderKeys(std::string_view changeLog, int rowCount, const TResourceText& source) {
    std::vector<int> key(static_cast<std::size_t>(rowCount) + 1);
    for (int i = 0; i <= rowCount; ++i) key[i] = i;
    std::vector<std::int64_t> numbers;
    std::size_t pos = 0;
    while (pos < changeLog.size()) {
        if (changeLog[pos] == ' ' || changeLog[pos] == '\t' || changeLog[pos] == '\n' || changeLog[pos] == '\r') {
            ++pos;
            continue;
        }
        const std::size_t end = std::min(changeLog.find_first_of(" \t\r\n", pos), changeLog.size());
        std::int64_t number;
        if (!ParseInteger(changeLog.substr(pos, end - pos), number) || number < 0)
            Fail(source,
                 "PARAMS: CHANGE_LOG " + QuotedValue(changeLog.substr(pos, end - pos)) + " is not a row number");
        numbers.push_back(number);
        pos = end;
    }
    // An empty log passes and leaves each row its own number; whole triples keep numbers[i + 1]
    // below within bounds.
    if (numbers.size() % 3 != 0)
        Fail(source, "PARAMS: CHANGE_LOG does not hold whole (row, earlier row, action) triples");
    for (std::size_t i = 0; i < numbers.size(); i += 3) {
        const std::int64_t row = numbers[i], earlier = numbers[i + 1];
        // Earlier may be 0, meaning there is no earlier row; negative numbers were refused while
        // parsing.
        if (row < 1 || row > rowCount || earlier > rowCount)
            Fail(source, "PARAMS: CHANGE_LOG names row " + std::to_string(row > rowCount ? row : earlier) +
                             ", which the packet does not hold");
        // Triples apply in log order, so a chain settles on the first version's place: after "3 1
        // 8", "4 3 8" gives key[4] = key[3] = 1.
        if (earlier != 0 && earlier != row) key[row] = key[earlier];
    }
    return key;
}

// Returns 0-based indices into states, while the keys are 1-based, hence the + 1 in the
// comparison.
std::vector<std::size_t> CurrentRowsInOrder(const std::vector<int>& states, std::string_view changeLog,
                                            const TResourceText& source) {
    const std::vector<int> key = NaturalOrderKeys(changeLog, static_cast<int>(states.size()), source);
    std::vector<std::size_t> current;
    // State 12 (inserted and modified) stays; 9 (modified, but since replaced) is left out.
    for (std::size_t i = 0; i < states.size(); ++i)
        if ((states[i] & (kOriginal | kDeleted)) == 0) current.push_back(i);
    std::stable_sort(current.begin(), current.end(),
                     [&](std::size_t a, std::size_t b) { return key[a + 1] < key[b + 1]; });
    return current;
}

}  // namespace packetxml

// Works on copies, leaving stored as it was. The new version is appended, so row numbers already
// in the log stay valid.
TStoredRows WithModification(const TStoredRows& stored, std::size_t record, const TPacketRow& values) {
    using namespace packetxml;
    const std::vector<std::size_t> current = CurrentRowsInOrder(stored.states, stored.changeLog, "packet");
    if (record >= current.size())
        throw EDatabaseError("the list has " + std::to_string(current.size()) + " records; there is no record " +
                             std::to_string(record + 1));
    const std::size_t replaced = current[record];
    TDataPacket packet = *stored.packet;
    packet.rows.push_back(values);
    TStoredRows changed;
    changed.states = stored.states;
    // The version replaced stays in the log as the original of the new one, which takes its
    // place in the order and keeps whether the record was inserted since the log began.
    const int state = changed.states[replaced];
    changed.states[replaced] = state | kOriginal;
    // An inserted record (4) becomes 5 and its new version 12; an unchanged one (0) gives 1 and 8.
    changed.states.push_back(kModified | (state & kInserted));
    changed.changeLog = stored.changeLog;
    if (!changed.changeLog.empty()) changed.changeLog.push_back(' ');
    // The size already counts the appended row, so it is that row's 1-based number: changing the
    // first of three unchanged rows adds "4 1 8".
    changed.changeLog +=
        std::to_string(packet.rows.size()) + " " + std::to_string(replaced + 1) + " " + std::to_string(kModified);
    changed.packet = MakePacket(std::move(packet));
    return changed;
}

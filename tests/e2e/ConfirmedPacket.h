#pragma once
// What `pos --once` printed when the combination screen closed: the confirmed packet (its XML
// form) or null.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// One row of the confirmed packet as the host reads it: the product's code (CDPRODINTE) and its
// share (VRQUANT, three decimals).
struct ConfirmedRow {
    std::string code;
    std::string share;
    bool operator==(const ConfirmedRow&) const = default;
};
using ConfirmedRows = std::vector<ConfirmedRow>;
std::ostream& operator<<(std::ostream& out, const ConfirmedRow& row);

// The rows of the confirmed packet in the packet's order, or none when the program printed null.
// Raises std::runtime_error when the output holds neither.
std::optional<ConfirmedRows> confirmedRows(const std::string& output);
// The rows of a packet (either form) in its order, as a host printed it.
ConfirmedRows packetRows(const std::string& packet);

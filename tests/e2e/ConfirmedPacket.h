#pragma once
// What `pos --once` printed when the combination screen closed: the confirmed packet (its XML
// form) or null.

#include <map>
#include <optional>
#include <string>

// The CDPRODINTE of each row of the confirmed packet with the number of rows holding it, or none
// when the program printed null. Raises std::runtime_error when the output holds neither.
std::optional<std::map<std::string, int>> confirmedCodes(const std::string& output);

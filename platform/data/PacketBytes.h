#pragma once
// What tools that show list files need of the packet forms, as the library itself does it: which
// form a file's first bytes announce, and binary values written as the XML form writes them.

#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace packetxml {

// Whether bytes start like the binary form (96 19 E0 BD); anything else is read as XML.
bool IsBinaryPacket(std::string_view bytes);
// Appends bytes in base64, as the XML form writes a binary value.
void AppendBase64(std::string& out, std::string_view bytes);

}  // namespace packetxml

#pragma GCC visibility pop

/*
 * Picks the output form by testing for a packet first, then for null, and taking what remains as
 * empty; a line end is added to the XML only when it lacks one.
 */
#include "pos/ResultOutput.h"

#include <iostream>
#include <string>

#include "platform/data/PacketXml.h"

void printResult(const Variant& result) {
    if (result.IsPacket()) {
        std::string xml = WritePacketXml(*result.AsPacket());
        if (xml.empty() || xml.back() != '\n') xml += '\n';
        std::cout << xml;
    } else if (result.IsNull()) {
        std::cout << "null\n";
    } else {
        std::cout << "empty\n";
    }
    std::cout.flush();
}

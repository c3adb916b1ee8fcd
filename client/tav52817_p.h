#pragma once
// What the C interface's pieces share: a callback's answer, and the packets' byte forms.

#include <string>
#include <string_view>

#include "client/tav52817.h"
#include "platform/data/DataPacket.h"
#include "platform/rtl/ResourceStrings.h"

struct tav52817_reply {
    bool hasPacket = false;
    std::string packet;
    std::string text;
};

// The text a failed callback gave, or what failed and the code it returned.
TResourceText FailureText(const tav52817_reply& reply, const TResourceText& what, int status);

// The one place where packets from the host are read (the lists, a price reply) and written (the
// result): role names the packet in error messages ("candidate list"). The reader tells the
// forms apart by their first bytes.
TDataPacketPtr PacketFromBytes(std::string_view bytes, const TResourceText& role);
// Raises unless this build writes packets in form.
void RequireWritableForm(int form);
std::string BytesOfPacket(const TDataPacket& packet, int form);

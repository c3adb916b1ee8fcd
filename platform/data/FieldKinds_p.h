#pragma once
// What each field type holds, from one table (FieldTypes.cpp): the kind of its values, as the
// packet forms read and write them and as a list converts them, and its name in messages (FieldTypeName,
// TClientDataSet_p.h).

#include <cstdint>

#include "platform/data/DataPacket.h"

namespace dataset_detail {

enum class ValueKind : std::uint8_t {
    Text,      // string: text of at most its width in characters, in Windows-1252 in the files
    WideText,  // string.uni: the same in any character
    Memo,      // bin.hex with SUBTYPE Text or WideText: text without width
    Blob,      // bin.hex otherwise: bytes
    Integer,   // i1 ... i8, and AutoInc
    Unsigned,  // ui1 ... ui8
    Float,     // floats, money and BCD
    Boolean,
    Date,
    Time,
    DateTime,
    Detail,  // nested: the detail records of each record
};

// The kind of a type's values; a packet field's own token tells the wide texts and the unsigned
// integers apart.
ValueKind ValueKindOf(TFieldType type);
ValueKind ValueKindOf(const TPacketField& field);

}  // namespace dataset_detail

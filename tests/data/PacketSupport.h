/*
 * Builds packet fields and compares whole packets for tests. A comparison goes from the outside
 * in: field definitions first, then parameters, then the rows cell by cell, and it stops at the
 * first difference with a message that says where it is. The order matters, because the later
 * loops index both packets with the counts of the first one. Field definitions may nest, so their
 * comparison calls itself for detail fields. A list's types can also be checked as one short word.
 */
#pragma once
// Small builders and comparisons for packet tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/DataPacket.h"

namespace packettest {

// Members without an argument here, such as realName, decimals, the flags and the detail lists,
// keep the defaults of TPacketField; a test that needs them sets them on the returned field.
inline TPacketField Field(std::string name, TFieldType type, std::string xmlType, int width = 0,
                          std::string subtype = {}) {
    TPacketField field;
    field.name = std::move(name);
    field.type = type;
    field.xmlType = std::move(xmlType);
    field.width = width;
    field.subtype = std::move(subtype);
    return field;
}

// One letter per field type, so that a list's types read as one short word in a table.
inline char TypeLetter(TFieldType type) {
    // Case tells types apart: 'S' is text and 's' a small integer, 'B' is BCD and 'b' a truth
    // value, 'M' is a date with time and 'm' a memo. A type without a case falls out of the switch
    // and gives '?'.
    switch (type) {
        case TFieldType::ftString:
            return 'S';
        case TFieldType::ftSmallint:
            return 's';
        case TFieldType::ftInteger:
            return 'I';
        case TFieldType::ftLargeint:
            return 'L';
        case TFieldType::ftFloat:
            return 'F';
        case TFieldType::ftCurrency:
            return 'C';
        case TFieldType::ftBCD:
            return 'B';
        case TFieldType::ftBoolean:
            return 'b';
        case TFieldType::ftDate:
            return 'D';
        case TFieldType::ftTime:
            return 'T';
        case TFieldType::ftDateTime:
            return 'M';
        case TFieldType::ftAutoInc:
            return 'A';
        case TFieldType::ftMemo:
            return 'm';
        case TFieldType::ftBlob:
            return 'X';
        case TFieldType::ftDataSet:
            return 'N';
    }
    return '?';
}

// A text, an integer and a date-time field give "SIM". A nested list adds just its 'N'; its detail
// fields are not spelled out.
inline std::string TypeWord(const TDataPacket& packet) {
    std::string word;
    for (const auto& field : packet.fields) word.push_back(TypeLetter(field.type));
    return word;
}

inline bool SameField(const TPacketField& a, const TPacketField& b) {
    // Must come before the loop, which reads b.detailFields at positions counted in a.
    if (a.detailFields.size() != b.detailFields.size()) return false;
    for (std::size_t i = 0; i < a.detailFields.size(); ++i)
        if (!SameField(a.detailFields[i], b.detailFields[i])) return false;
    return a.name == b.name && a.realName == b.realName && a.type == b.type && a.xmlType == b.xmlType &&
           a.subtype == b.subtype && a.width == b.width && a.decimals == b.decimals && a.required == b.required &&
           a.readonly == b.readonly && a.hidden == b.hidden && a.params == b.params && a.detailParams == b.detailParams;
}

// Equal packets: the same fields, parameters and rows, value for value (the same kind too).
inline ::testing::AssertionResult SamePacket(const TDataPacket& a, const TDataPacket& b) {
    if (a.fields.size() != b.fields.size()) return ::testing::AssertionFailure() << "field counts differ";
    for (std::size_t i = 0; i < a.fields.size(); ++i)
        if (!SameField(a.fields[i], b.fields[i]))
            return ::testing::AssertionFailure() << "field " << i + 1 << " ('" << a.fields[i].name << "') differs";
    if (a.params != b.params) return ::testing::AssertionFailure() << "parameters differ";
    if (a.rows.size() != b.rows.size())
        return ::testing::AssertionFailure() << "row counts differ: " << a.rows.size() << " and " << b.rows.size();
    // Equal counts were checked above, so a's row and field numbers are valid in b too. Rows are
    // reported from 1: a difference at r = 0 reads "row 1".
    for (std::size_t r = 0; r < a.rows.size(); ++r)
        for (std::size_t f = 0; f < a.fields.size(); ++f)
            if (!(a.rows.Value(r, f) == b.rows.Value(r, f)))  // detail records compared record by record
                return ::testing::AssertionFailure()
                       << "row " << r + 1 << ", field '" << a.fields[f].name << "' differs";
    return ::testing::AssertionSuccess();
}

}  // namespace packettest

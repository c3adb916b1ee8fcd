#pragma once
// Filter expressions, parsed once into a tree and evaluated per record; never matched as text.
// Grammar (precedence OR < AND < NOT < comparison, keywords in any case):
//   expr    := and ('OR' and)*
//   and     := not ('AND' not)*
//   not     := 'NOT' not | primary
//   primary := '(' expr ')' | operand (('=' | '<>' | '<' | '>' | '<=' | '>=') operand
//                                     | 'IS' ['NOT'] 'NULL')
//   operand := field name | 'text with '' for an apostrophe' | number
// Text comparisons are exact and case-sensitive; a null field satisfies no comparison.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataPacket.h"

#pragma GCC visibility push(default)

class TBoundFilter;

class TFilterExpression {
public:
    // EDatabaseError naming the position (1-based character) of what could not be parsed.
    static TFilterExpression Parse(std::string_view text);
    // Resolves field names against a packet's fields; EDatabaseError "Field 'X' not found".
    TBoundFilter Bind(const std::vector<TPacketField>& fields) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

// A text field's value compared for equality with a constant.
struct TTextEquality {
    int column;
    std::string text;
};

class TBoundFilter {
public:
    bool Matches(const TPacketRows::RowRef& row) const;  // the row's values, one per field bound
    bool Matches(const TDataPacket::Row& row) const;
    // Sets of equalities of which every record the filter accepts satisfies at least one of each
    // set: a text field equal to a constant gives one set, an OR of such sets their union, an
    // AND each set of its terms. A view may then look for its records only among those holding
    // one of the texts of a set (the one that names the fewest records); it still tests each
    // with Matches. Empty when the filter implies none.
    std::vector<std::vector<TTextEquality>> RequiredEqualities() const;

    struct Node;

private:
    friend class TFilterExpression;
    std::shared_ptr<const Node> m_root;
};

#pragma GCC visibility pop

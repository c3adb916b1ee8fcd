#pragma once
// The trees behind TFilterExpression and TBoundFilter. The parsed tree keeps names and literals as
// written; binding resolves each name to its column and fixes how each comparison compares, so
// evaluation per record does no lookup and no parsing of the expression.

#include <string>
#include <vector>

#include "platform/data/FilterExpression.h"

namespace filterexpr {

enum class NodeKind { All, Or, And, Not, Compare, IsNull, IsNotNull };
enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

struct Operand {
    enum class Kind { Field, Text, Number };
    Kind kind = Kind::Text;
    std::string text;  // the field name, the text, or the number as written
    double number = 0;
    std::size_t position = 0;  // 1-based character position in the expression
};

// How a bound comparison compares its sides.
enum class CompareMode {
    Text,    // exact, case-sensitive, byte order (UTF-8 keeps code point order)
    Number,  // as numbers; a text that does not read as a number satisfies nothing
};

struct BoundOperand {
    int column = -1;  // -1: a constant
    std::string text;
    double number = 0;
};

}  // namespace filterexpr

struct TFilterExpression::Node {
    filterexpr::NodeKind kind = filterexpr::NodeKind::All;
    std::vector<Node> children;
    filterexpr::CompareOp op = filterexpr::CompareOp::Equal;
    filterexpr::Operand left, right;  // right unused for IS [NOT] NULL
};

struct TBoundFilter::Node {
    filterexpr::NodeKind kind = filterexpr::NodeKind::All;
    std::vector<Node> children;
    filterexpr::CompareOp op = filterexpr::CompareOp::Equal;
    filterexpr::CompareMode mode = filterexpr::CompareMode::Text;
    filterexpr::BoundOperand left, right;
};

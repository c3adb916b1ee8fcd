// Binding a parsed filter to a packet's fields and evaluating it per record.
//
// A constant compared with a field takes the field's kind: a text compared with a number field
// must read as a number (checked once, here), a number compared with a text field compares as
// the text it was written as. Two fields of different kinds compare as numbers.
#include "platform/data/FilterExpression.h"

#include <algorithm>

#include <charconv>

#include "platform/data/DataStrings.h"
#include "platform/data/FilterExpression_p.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MessageText.h"
#include "platform/rtl/TextCase.h"

using namespace filterexpr;

namespace {

// Turns a parsed filter into a tree whose operands are column indexes or constants, then evaluates
// that tree for each record. Binding does the work that need not be repeated: it finds the
// columns, chooses text or number comparison for each node, converts the constants and puts cheap
// terms first. Evaluation is a template over the row type, so packet rows and rows still being
// built go through the same code. The bound tree can also be asked which text equalities an
// accepted record must satisfy, to narrow a search before testing records.
enum class ValueClass { Text, Number, Boolean };

// The default takes in dates and times, which compare by their stored number. A text constant such
// as '2024-01-05' against a date field therefore fails in binding, as it does not read as a
// number.
ValueClass ClassOf(TFieldType type) {
    switch (type) {
        case TFieldType::ftString:
        case TFieldType::ftMemo:
        case TFieldType::ftBlob:
            return ValueClass::Text;
        case TFieldType::ftBoolean:
            return ValueClass::Boolean;
        default:
            return ValueClass::Number;
    }
}

bool ReadNumber(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars takes a minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    // Looks past a minus to the first character of the number itself, since from_chars would
    // accept the words for infinity and NaN.
    const char c = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!((c >= '0' && c <= '9') || c == '.')) return false;  // no inf, no nan
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12 kg" stops after 12 and is no number.
    return ec == std::errc{} && ptr == text.data() + text.size();
}

[[noreturn]] void Fail(std::size_t position, const std::string& problem) {
    throw EDatabaseError("Filter expression error at position " + std::to_string(position) + ": " + problem,
                         LoadResourceString(SFilterInvalid));
}

// An exact match wins over one that differs in case, so with columns "Id" and "ID" each can be
// named. Never returns a negative index; an unknown name throws.
int FindColumn(const std::vector<TPacketField>& fields, const std::string& name) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return static_cast<int>(i);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (SameText(fields[i].name, name)) return static_cast<int>(i);
    throw EDatabaseError(FormatResourceString(SFilterFieldNotFound, {name}));
}

// Working state for binding one comparison. Only the bound part goes into the tree; the rest
// serves to choose the mode and to report errors. The source points into the parsed tree and is
// not kept beyond BindNode.
struct Side {
    BoundOperand bound;
    ValueClass valueClass = ValueClass::Text;
    bool isConstant = true;
    const Operand* source = nullptr;
};

Side BindOperand(const Operand& operand, const std::vector<TPacketField>& fields) {
    Side side;
    side.source = &operand;
    switch (operand.kind) {
        case Operand::Kind::Field:
            // Only a field sets the column. Evaluation takes a negative column to mean a constant.
            side.bound.column = FindColumn(fields, operand.text);
            side.valueClass = ClassOf(fields[side.bound.column].type);
            side.isConstant = false;
            break;
        case Operand::Kind::Text:
            side.bound.text = operand.text;
            side.valueClass = ValueClass::Text;
            break;
        case Operand::Kind::Number:
            // Keeps both the spelling and the value, as the mode that decides between them is
            // chosen only once both sides are bound.
            side.bound.text = operand.text;
            side.bound.number = operand.number;
            side.valueClass = ValueClass::Number;
            break;
    }
    return side;
}

// A constant made to compare as a number: texts must read as one, TRUE and FALSE as 1 and 0.
void ConstantAsNumber(Side& side, bool truthWords) {
    // Fields are converted for each record in NumberOf, and number constants already carry their
    // value.
    if (!side.isConstant || side.valueClass == ValueClass::Number) return;
    // The words count only when the other side is Boolean; against a number field 'TRUE' is an
    // error.
    if (truthWords && SameText(side.bound.text, "TRUE")) {
        side.bound.number = 1;
    } else if (truthWords && SameText(side.bound.text, "FALSE")) {
        side.bound.number = 0;
    } else if (!ReadNumber(side.bound.text, side.bound.number)) {
        Fail(side.source->position,
             QuotedValue(side.bound.text) + " is not a valid " + (truthWords ? "truth value" : "number"));
    }
}

// The record values a node reads: what evaluating it costs, each value a likely cache miss.
int ValuesRead(const TBoundFilter::Node& node) {
    // A field against a constant costs 1, a field against a field 2, and a group the sum of its
    // terms.
    int count = (node.left.column >= 0 ? 1 : 0) + (node.right.column >= 0 ? 1 : 0);
    for (const auto& child : node.children) count += ValuesRead(child);
    return count;
}

TBoundFilter::Node BindNode(const TFilterExpression::Node& node, const std::vector<TPacketField>& fields) {
    TBoundFilter::Node bound;
    bound.kind = node.kind;
    // The children are bound before the sort, because ValuesRead counts the columns that binding
    // sets.
    for (const auto& child : node.children) bound.children.push_back(BindNode(child, fields));
    // Evaluation is free of effects, so the terms of AND and OR may run in any order: the cheaper
    // first, so that one deciding the result spares reading the others' values.
    if (node.kind == NodeKind::And || node.kind == NodeKind::Or)
        std::stable_sort(
            bound.children.begin(), bound.children.end(),
            [](const TBoundFilter::Node& a, const TBoundFilter::Node& b) { return ValuesRead(a) < ValuesRead(b); });
    // A null test uses the left operand alone and needs no comparison mode.
    if (node.kind == NodeKind::IsNull || node.kind == NodeKind::IsNotNull) {
        bound.left = BindOperand(node.left, fields).bound;
        return bound;
    }
    // AND, OR, NOT and the accept-all node consist of their children and are complete here.
    if (node.kind != NodeKind::Compare) return bound;

    bound.op = node.op;
    Side left = BindOperand(node.left, fields), right = BindOperand(node.right, fields);
    const bool anyBoolean = left.valueClass == ValueClass::Boolean || right.valueClass == ValueClass::Boolean;
    // With a text field Code, the filter Code = 7 compares spellings, so a record holding "07"
    // does not match. A text field against a number field falls through to number mode, where the
    // field's text is read for each record.
    if (left.valueClass == ValueClass::Text && right.valueClass == ValueClass::Text) {
        bound.mode = CompareMode::Text;
    } else if (left.isConstant != right.isConstant &&
               (left.isConstant ? right.valueClass : left.valueClass) == ValueClass::Text) {
        bound.mode = CompareMode::Text;  // a number constant against a text field: its own spelling
    } else {
        bound.mode = CompareMode::Number;
        // Must run before the operands are moved into the node, because it writes the number into
        // them and may report their text.
        ConstantAsNumber(left, anyBoolean);
        ConstantAsNumber(right, anyBoolean);
    }
    bound.left = std::move(left.bound);
    bound.right = std::move(right.bound);
    return bound;
}

// ---- Evaluation ---------------------------------------------------------------------------

template <class Row>
bool TextOf(const BoundOperand& operand, const Row& row, std::string_view& text) {
    if (operand.column < 0) {
        text = operand.text;
        return true;
    }
    const TPacketValue value = row.Value(static_cast<std::size_t>(operand.column));
    if (value.IsText()) {
        text = value.TextView();
        return true;
    }
    return false;  // null (or a value of another kind, which no text equals)
}

template <class Row>
bool NumberOf(const BoundOperand& operand, const Row& row, double& number) {
    // The constant's number was set while binding, so a constant costs no parsing per record.
    if (operand.column < 0) {
        number = operand.number;
        return true;
    }
    const TPacketValue value = row.Value(static_cast<std::size_t>(operand.column));
    switch (value.kind()) {
        case TPacketValue::Text:
            // A text that is not a number makes the comparison false, whatever the operator, just
            // as null does.
            return ReadNumber(value.TextView(), number);
        case TPacketValue::Integer:
            number = static_cast<double>(value.IntegerValue());
            return true;
        case TPacketValue::Number:
            number = value.NumberValue();
            // NaN is the one value unequal to itself; it is treated as having no number, since
            // otherwise it would satisfy <>.
            return number == number;
        case TPacketValue::Boolean:
            // The same 1 and 0 that ConstantAsNumber gives to TRUE and FALSE.
            number = value.BooleanValue() ? 1 : 0;
            return true;
        default:
            return false;
    }
}

template <typename T>
bool Holds(CompareOp op, const T& a, const T& b) {
    switch (op) {
        case CompareOp::Equal:
            return a == b;
        case CompareOp::NotEqual:
            return a != b;
        case CompareOp::Less:
            return a < b;
        case CompareOp::Greater:
            return a > b;
        case CompareOp::LessEqual:
            return a <= b;
        case CompareOp::GreaterEqual:
            return a >= b;
    }
    return false;
}

// Logic is two-valued: a comparison with null is false, not unknown, and NOT turns it into true.
// For a record with a null City, City <> 'Rome' rejects it but NOT (City = 'Rome') accepts it.
template <class Row>
bool Evaluate(const TBoundFilter::Node& node, const Row& row) {
    switch (node.kind) {
        case NodeKind::All:
            return true;
        case NodeKind::Or:
            for (const auto& child : node.children)
                if (Evaluate(child, row)) return true;
            return false;
        case NodeKind::And:
            for (const auto& child : node.children)
                if (!Evaluate(child, row)) return false;
            return true;
        case NodeKind::Not:
            return !Evaluate(node.children.front(), row);
        case NodeKind::IsNull:
        case NodeKind::IsNotNull: {
            // A constant is never null, so IS NULL on one is false and IS NOT NULL true.
            const bool isNull = node.left.column >= 0 && row.Value(static_cast<std::size_t>(node.left.column)).IsNull();
            return isNull == (node.kind == NodeKind::IsNull);
        }
        case NodeKind::Compare:
            if (node.mode == CompareMode::Text) {
                std::string_view a, b;
                return TextOf(node.left, row, a) && TextOf(node.right, row, b) && Holds(node.op, a, b);
            } else {
                // Left unset here: the && chain reaches Holds only after both reads have succeeded
                // and filled them.
                double a, b;
                return NumberOf(node.left, row, a) && NumberOf(node.right, row, b) && Holds(node.op, a, b);
            }
    }
    return false;
}

using Alternatives = std::vector<std::vector<TTextEquality>>;

// Each inner vector is one set, of which an accepted record satisfies at least one member. An
// empty result claims nothing, which is always a valid answer; NOT and the null tests give it
// through the default.
Alternatives Required(const TBoundFilter::Node& node) {
    switch (node.kind) {
        case NodeKind::Compare: {
            // Number mode is left out because different texts can be the same number, as "7" and
            // "7.0" are, so no single text could be looked up.
            if (node.op != CompareOp::Equal || node.mode != CompareMode::Text) return {};
            const bool leftField = node.left.column >= 0, rightField = node.right.column >= 0;
            // Two fields or two constants do not tie a column to a known text.
            if (leftField == rightField) return {};
            const BoundOperand& field = leftField ? node.left : node.right;
            const BoundOperand& constant = leftField ? node.right : node.left;
            return {{{field.column, constant.text}}};
        }
        case NodeKind::Or: {
            // One set for the whole OR: each term's first set, joined.
            std::vector<TTextEquality> all;
            for (const auto& child : node.children) {
                const Alternatives some = Required(child);
                if (some.empty()) return {};  // a record may pass through this term alone
                // City = 'Rome' OR City = 'Oslo' gives one set of two. A term with several sets
                // adds only its first; that suffices, as a record passing the term satisfies every
                // one of its sets.
                all.insert(all.end(), some.front().begin(), some.front().end());
            }
            return {all};
        }
        case NodeKind::And: {
            Alternatives each;
            for (const auto& child : node.children) {
                Alternatives some = Required(child);
                // Every term must hold, so all sets stand side by side: City = 'Rome' AND Code =
                // 'A' gives two sets of one. A term without sets adds none and takes nothing from
                // the others.
                each.insert(each.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
            }
            return each;
        }
        default:
            return {};
    }
}

}  // namespace

std::vector<std::vector<TTextEquality>> TBoundFilter::RequiredEqualities() const {
    if (!m_root) return {};
    return Required(*m_root);
}

// The result holds positions in the given fields, so it fits only rows with the same column order.
// Its tree is const and shared, so copies of the filter use the same one.
TBoundFilter TFilterExpression::Bind(const std::vector<TPacketField>& fields) const {
    TBoundFilter filter;
    filter.m_root =
        std::make_shared<const TBoundFilter::Node>(m_root ? BindNode(*m_root, fields) : TBoundFilter::Node{});
    return filter;
}

// A filter that was never bound has no root and accepts every record.
bool TBoundFilter::Matches(const TPacketRows::RowRef& row) const { return !m_root || Evaluate(*m_root, row); }

namespace {

// Views of a row being built, read as a packet's row is.
struct ViewedRow {
    std::vector<TPacketValue> values;
    // The index is not checked: the row must have a value for each column the filter was bound to.
    TPacketValue Value(std::size_t column) const { return values[column]; }
};

}  // namespace

bool TBoundFilter::Matches(const TDataPacket::Row& row) const {
    if (!m_root) return true;
    // Makes a TPacketValue of every column on each call, including those the filter does not read.
    return Evaluate(*m_root, ViewedRow{{row.begin(), row.end()}});
}

// Tokens and the recursive-descent parser of filter expressions.
#include "platform/data/FilterExpression.h"

#include <algorithm>
#include <charconv>

#include "platform/data/DataStrings.h"
#include "platform/data/FilterExpression_p.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MessageText.h"

using namespace filterexpr;

namespace {

// Deeper nesting than any real filter; it bounds the recursion of parsing, evaluating and freeing.
constexpr int kMaxDepth = 1000;  // parser levels: four per parenthesis

// Blanks yield no token. And, Or, Not, Is and Null come only from bare words; the same words in
// brackets or apostrophes arrive as Name or Text.
enum class TokenKind { End, Name, Text, Number, LeftParen, RightParen, Operator, And, Or, Not, Is, Null };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        // name, text literal without quotes, number or operator as written
    // Counts bytes, not characters; Position turns it into the number shown in messages and kept
    // in operands.
    std::size_t offset = 0;  // byte offset in the expression
};

// Every byte from 0x80 on counts as a letter, so the bytes of a multi-byte UTF-8 character stay
// together in a name without being decoded. The parameter is unsigned because a plain char may be
// negative there.
bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || IsDigit(c); }

// Only word is folded to upper case, so keyword must be passed in upper case. The folding covers
// ASCII alone and does not depend on the locale.
bool IsKeyword(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
        if (c != keyword[i]) return false;
    }
    return true;
}

class Parser {
public:
    // Reads the first token at once: from here on m_token is the next token not yet consumed, and
    // each parse method leaves it on the first token it did not use. The parser only views the
    // text, which must outlive it.
    explicit Parser(std::string_view text) : m_text(text) { Advance(); }

    TFilterExpression::Node ParseAll() {
        if (m_token.kind == TokenKind::End) return {};  // a blank filter lets every record through
        TFilterExpression::Node root = ParseOr(0);
        // ParseOr stops at the first token it cannot use, so anything left over is an error here.
        // In "A = 1 B = 2" it stops at B and the message names position 7.
        if (m_token.kind != TokenKind::End) Fail(m_token.offset, "unexpected " + Describe(m_token));
        return root;
    }

private:
    // The character position (from 1) of a byte offset. Offsets grow as the parse goes on, so
    // the count goes on from the last one asked: linear in the text, not in the square of it.
    std::size_t Position(std::size_t offset) const {
        offset = std::min(offset, m_text.size());
        // An offset before the last one counted cannot be reached by going on, so the count starts
        // again from the beginning.
        if (offset < m_countedOffset) {
            m_countedOffset = 0;
            m_countedCharacters = 0;
        }
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. In "é = 1"
        // the equals sign is at byte offset 3, but two characters precede it, so its position is 3
        // and not 4.
        for (; m_countedOffset < offset; ++m_countedOffset)
            m_countedCharacters += (static_cast<unsigned char>(m_text[m_countedOffset]) & 0xC0) != 0x80;
        return m_countedCharacters + 1;
    }

    // Never returns, and callers rely on that: after a check that calls it they go on as if the
    // condition held, and the default case in ParseOperand needs no break.
    [[noreturn]] void Fail(std::size_t offset, const std::string& problem) const {
        throw EDatabaseError("Filter expression error at position " + std::to_string(Position(offset)) + ": " + problem,
                             LoadResourceString(SFilterInvalid));
    }

    // The end token has no text to quote, so it gets words of its own; a literal is marked as text
    // so that 'AND' in apostrophes is not mistaken for the keyword.
    static std::string Describe(const Token& token) {
        switch (token.kind) {
            case TokenKind::End:
                return "end of expression";
            case TokenKind::Text:
                return "text " + QuotedValue(token.text);
            default:
                return QuotedValue(token.text);
        }
    }

    void Advance() { m_token = Scan(); }

    Token Scan() {
        while (m_pos < m_text.size() &&
               (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r' || m_text[m_pos] == '\n'))
            ++m_pos;
        Token token;
        token.offset = m_pos;
        // The token is still of kind End with the text's length as its offset, so an error there
        // points just past the last character. Further calls return End again.
        if (m_pos >= m_text.size()) return token;
        const auto c = static_cast<unsigned char>(m_text[m_pos]);
        // Gives 0 past the end, which matches none of the characters it is compared with, so
        // looking ahead needs no bounds check of its own.
        const auto next = [&](std::size_t k) -> unsigned char {
            return m_pos + k < m_text.size() ? static_cast<unsigned char>(m_text[m_pos + k]) : 0;
        };
        if (c == '(' || c == ')') {
            token.kind = c == '(' ? TokenKind::LeftParen : TokenKind::RightParen;
            token.text = static_cast<char>(c);
            ++m_pos;
        } else if (c == '=' || c == '<' || c == '>') {
            token.kind = TokenKind::Operator;
            const unsigned char d = next(1);
            // Only <>, <= and >= are joined. "=>" becomes "=" and then ">", and ParseOperand
            // refuses the second.
            const bool two = (c == '<' && (d == '>' || d == '=')) || (c == '>' && d == '=');
            token.text = m_text.substr(m_pos, two ? 2 : 1);
            m_pos += token.text.size();
        } else if (c == '\'') {
            token.kind = TokenKind::Text;
            ++m_pos;
            // Reads 'it''s' as it's: at the first inner apostrophe the next character is one too,
            // so one is skipped and the other stored; the last has none after it and ends the
            // loop. An empty pair '' gives an empty text.
            while (true) {
                if (m_pos >= m_text.size()) Fail(token.offset, "the text is not closed with an apostrophe");
                if (m_text[m_pos] == '\'') {
                    if (next(1) != '\'') break;
                    ++m_pos;  // '' stands for one apostrophe
                }
                token.text.push_back(m_text[m_pos++]);
            }
            ++m_pos;
        } else if (c == '[') {
            token.kind = TokenKind::Name;
            // Everything up to the first ']' is the name, spaces and keywords included, so [Order
            // Date] and [Not] are field names. A name holding ']' cannot be written, as there is
            // no escape for it.
            const std::size_t close = m_text.find(']', m_pos + 1);
            if (close == std::string_view::npos) Fail(token.offset, "the field name is not closed with ']'");
            token.text = m_text.substr(m_pos + 1, close - m_pos - 1);
            if (token.text.empty()) Fail(token.offset, "empty field name");
            m_pos = close + 1;
        } else if (IsDigit(c) ||
                   ((c == '.' || c == '-' || c == '+') && (IsDigit(next(1)) || (next(1) == '.' && IsDigit(next(2)))))) {
            token.kind = TokenKind::Number;
            // Takes letters and extra dots too, so that "12abc" or "1.2.3" is one token which
            // ParseOperand refuses whole. A sign is taken only after an e: "1e-5" is one number,
            // while "1-5" splits into "1" and "-5".
            std::size_t end = m_pos + 1;
            while (end < m_text.size() &&
                   (IsNameChar(static_cast<unsigned char>(m_text[end])) || m_text[end] == '.' ||
                    ((m_text[end] == '-' || m_text[end] == '+') && (m_text[end - 1] == 'e' || m_text[end - 1] == 'E'))))
                ++end;
            token.text = m_text.substr(m_pos, end - m_pos);
            m_pos = end;
        } else if (IsNameStart(c)) {
            std::size_t end = m_pos + 1;
            while (end < m_text.size() && IsNameChar(static_cast<unsigned char>(m_text[end]))) ++end;
            token.text = m_text.substr(m_pos, end - m_pos);
            m_pos = end;
            token.kind = IsKeyword(token.text, "AND")    ? TokenKind::And
                         : IsKeyword(token.text, "OR")   ? TokenKind::Or
                         : IsKeyword(token.text, "NOT")  ? TokenKind::Not
                         : IsKeyword(token.text, "IS")   ? TokenKind::Is
                         : IsKeyword(token.text, "NULL") ? TokenKind::Null
                                                         : TokenKind::Name;
        } else {
            std::size_t length = 1;
            while (m_pos + length < m_text.size() &&
                   (static_cast<unsigned char>(m_text[m_pos + length]) & 0xC0) == 0x80)
                ++length;
            Fail(token.offset, "unexpected character '" + std::string(m_text.substr(m_pos, length)) + "'");
        }
        return token;
    }

    // Each parse method calls this before going deeper. ParsePrimary inside n parentheses runs at
    // depth 4n + 3, so 249 nested ones reach 999 and pass, while the 250th takes ParseAnd to 1001
    // and fails. Each NOT in a row adds one level.
    void Enter(int depth) const {
        if (depth > kMaxDepth) Fail(m_token.offset, "the expression is nested too deeply");
    }

    TFilterExpression::Node ParseOr(int depth) {
        Enter(depth);
        TFilterExpression::Node first = ParseAnd(depth + 1);
        // A single operand is returned as it is, so an Or node has at least two children. "A = 1
        // OR B = 2 OR C = 3" becomes one node with three children, and a long chain adds no depth.
        if (m_token.kind != TokenKind::Or) return first;
        TFilterExpression::Node node;
        node.kind = NodeKind::Or;
        node.children.push_back(std::move(first));
        while (m_token.kind == TokenKind::Or) {
            Advance();
            node.children.push_back(ParseAnd(depth + 1));
        }
        return node;
    }

    TFilterExpression::Node ParseAnd(int depth) {
        Enter(depth);
        // Operands come from ParseNot, so AND binds tighter than OR: "A = 1 OR B = 2 AND C = 3" is
        // an Or of the first comparison and an And of the other two.
        TFilterExpression::Node first = ParseNot(depth + 1);
        if (m_token.kind != TokenKind::And) return first;
        TFilterExpression::Node node;
        node.kind = NodeKind::And;
        node.children.push_back(std::move(first));
        while (m_token.kind == TokenKind::And) {
            Advance();
            node.children.push_back(ParseNot(depth + 1));
        }
        return node;
    }

    TFilterExpression::Node ParseNot(int depth) {
        Enter(depth);
        if (m_token.kind != TokenKind::Not) return ParsePrimary(depth + 1);
        Advance();
        TFilterExpression::Node node;
        node.kind = NodeKind::Not;
        // Calls itself so that NOT may be repeated, and takes one comparison or parenthesis only:
        // "NOT A = 1 AND B = 2" negates just the first comparison.
        node.children.push_back(ParseNot(depth + 1));
        return node;
    }

    TFilterExpression::Node ParsePrimary(int depth) {
        Enter(depth);
        if (m_token.kind == TokenKind::LeftParen) {
            Advance();
            // Starts again at the lowest precedence. Parentheses leave no node of their own; they
            // show only in the shape of the tree.
            TFilterExpression::Node inner = ParseOr(depth + 1);
            if (m_token.kind != TokenKind::RightParen)
                Fail(m_token.offset, "expected ')' but found " + Describe(m_token));
            Advance();
            return inner;
        }
        TFilterExpression::Node node;
        // Either side may be a field or a literal, so "1 < Qty" is as good as "Qty > 1".
        node.left = ParseOperand();
        if (m_token.kind == TokenKind::Is) {
            Advance();
            node.kind = NodeKind::IsNull;
            if (m_token.kind == TokenKind::Not) {
                node.kind = NodeKind::IsNotNull;
                Advance();
            }
            if (m_token.kind != TokenKind::Null) Fail(m_token.offset, "expected NULL but found " + Describe(m_token));
            Advance();
            return node;
        }
        if (m_token.kind != TokenKind::Operator)
            Fail(m_token.offset, "expected a comparison operator but found " + Describe(m_token));
        node.kind = NodeKind::Compare;
        // A reference into m_token, which Advance overwrites, so the operator must be turned into
        // node.op before the next token is read. Scan makes six operators, which leaves ">=" for
        // the last branch.
        const std::string& op = m_token.text;
        node.op = op == "="    ? CompareOp::Equal
                  : op == "<>" ? CompareOp::NotEqual
                  : op == "<"  ? CompareOp::Less
                  : op == ">"  ? CompareOp::Greater
                  : op == "<=" ? CompareOp::LessEqual
                               : CompareOp::GreaterEqual;
        Advance();
        // Comparisons do not chain: in "1 < A < 5" the second "<" is left over and ParseAll
        // refuses it.
        node.right = ParseOperand();
        return node;
    }

    Operand ParseOperand() {
        Operand operand;
        operand.text = m_token.text;
        // Taken before Advance, while m_token is still this operand's token.
        operand.position = Position(m_token.offset);
        switch (m_token.kind) {
            case TokenKind::Name:
                operand.kind = Operand::Kind::Field;
                break;
            case TokenKind::Text:
                operand.kind = Operand::Kind::Text;
                break;
            case TokenKind::Number: {
                operand.kind = Operand::Kind::Number;
                const char* first = operand.text.data();
                const char* last = first + operand.text.size();
                // from_chars accepts a leading minus but no plus, so the plus is stepped over;
                // operand.text keeps it as written.
                if (first != last && *first == '+') ++first;
                auto [ptr, ec] = std::from_chars(first, last, operand.number);
                // Both tests are needed: "1e999" is read to its end but is out of range, while
                // "1.2.3" gives a value but stops at the second dot.
                if (ec != std::errc{} || ptr != last)
                    Fail(m_token.offset, QuotedValue(operand.text) + " is not a valid number");
                break;
            }
            // Keywords land here as well, so "A = NULL" is an error; NULL is accepted only after
            // IS or IS NOT.
            default:
                Fail(m_token.offset, "expected a field name, a text or a number but found " + Describe(m_token));
        }
        Advance();
        return operand;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    Token m_token;
    // Progress of Position, mutable because Fail is const: m_countedCharacters is the number of
    // characters that start before m_countedOffset, so the two must change together.
    mutable std::size_t m_countedOffset = 0;
    mutable std::size_t m_countedCharacters = 0;
};

}  // namespace

TFilterExpression TFilterExpression::Parse(std::string_view text) {
    TFilterExpression expression;
    // The nodes hold their own copies of names and literals, so the tree does not depend on text
    // after this. When parsing throws, no expression is returned.
    expression.m_root = std::make_shared<const Node>(Parser(text).ParseAll());
    return expression;
}

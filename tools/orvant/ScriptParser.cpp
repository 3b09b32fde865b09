/*
 * Turns script text into a list of statements, one source line at a time. Parse cuts the text at
 * line feeds, has a LineLexer split each line into tokens, and hands the tokens to a LineParser,
 * which builds an expression tree by recursive descent. The token list ends with an End token, and
 * the parser relies on it to look ahead without checking bounds. No state passes from one line to
 * the next except the line number, which both classes put into the ScriptSyntaxError that stops
 * the whole parse at the first fault.
 */
#include "ScriptParser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "OrvantConstants.h"
#include "ScriptErrors.h"

namespace orvant {
namespace {

// Compared with case, so `void` is an ordinary name. The lexer yields this word as a Name token;
// the parser gives it its meaning, in ParseStatement and ParsePrimary.
constexpr const char* kVoidKeyword = "VOID";

struct Token {
    enum class Kind {
        Name,
        Number,
        String,
        Open,
        Close,
        OpenBracket,
        CloseBracket,
        OpenBrace,
        CloseBrace,
        Comma,
        Equals,
        End
    };
    // A default-made token is an End token; Tokens() uses this to close its list.
    Kind kind = Kind::End;
    std::string text;  // a name, or a string's value
    // Set for a Number token only, and finite, since NumberToken rejects anything else.
    double number = 0.0;
};

// Wording of a token for error messages: a name is shown as written, while a number or string is
// named by kind only.
std::string Describe(const Token& token) {
    switch (token.kind) {
        case Token::Kind::Name:
            return "\"" + token.text + "\"";
        case Token::Kind::Number:
            return "number";
        case Token::Kind::String:
            return "string";
        case Token::Kind::Open:
            return "\"(\"";
        case Token::Kind::Close:
            return "\")\"";
        case Token::Kind::OpenBracket:
            return "\"[\"";
        case Token::Kind::CloseBracket:
            return "\"]\"";
        case Token::Kind::OpenBrace:
            return "\"{\"";
        case Token::Kind::CloseBrace:
            return "\"}\"";
        case Token::Kind::Comma:
            return "\",\"";
        case Token::Kind::Equals:
            return "\"=\"";
        case Token::Kind::End:
            return "end of line";
    }
    return "token";
}

// The cast matters: a plain char may be negative for bytes above 127, and passing such a value to
// isalpha is undefined.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The tokens of one line, up to a comment.
class LineLexer {
  public:
    // Keeps a reference to `line`, not a copy, so the string must outlive the lexer.
    LineLexer(const std::string& line, int lineNumber) : m_line(line), m_lineNumber(lineNumber) {}

    std::vector<Token> Tokens() {
        std::vector<Token> tokens;
        while (true) {
            SkipBlanks();
            // The comment mark is looked for between tokens only, so a `#` inside a string never
            // gets here and stays part of the string.
            if (m_pos >= m_line.size() || m_line[m_pos] == '#') break;
            tokens.push_back(Next());
        }
        // The parser's Peek and Take need this End token; a blank or comment line yields it alone.
        tokens.push_back(Token());
        return tokens;
    }

  private:
    [[noreturn]] void Fail(const std::string& message) const { throw ScriptSyntaxError(message, m_lineNumber); }

    void SkipBlanks() {
        // The carriage return counts as a blank so that files with CR LF line ends parse too, as
        // Parse cuts at the line feed only.
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t' || m_line[m_pos] == '\r'))
            ++m_pos;
    }

    Token Next() {
        const char c = m_line[m_pos];
        const char next = m_pos + 1 < m_line.size() ? m_line[m_pos + 1] : '\0';
        // A sign belongs to the number when a digit or point follows it directly. There are no
        // arithmetic operators: `1-2` gives the two numbers 1 and -2, which the parser then
        // refuses, and `-x` fails as an unexpected character.
        if (IsDigit(c) || c == '.' || ((c == '-' || c == '+') && (IsDigit(next) || next == '.'))) return NumberToken();
        if (c == '"') return StringToken();
        if (IsNameStart(c)) {
            const std::size_t start = m_pos;
            while (m_pos < m_line.size() && IsNameChar(m_line[m_pos])) ++m_pos;
            Token token;
            token.kind = Token::Kind::Name;
            token.text = m_line.substr(start, m_pos - start);
            return token;
        }
        Token token;
        switch (c) {
            case '(':
                token.kind = Token::Kind::Open;
                break;
            case ')':
                token.kind = Token::Kind::Close;
                break;
            case '[':
                token.kind = Token::Kind::OpenBracket;
                break;
            case ']':
                token.kind = Token::Kind::CloseBracket;
                break;
            case '{':
                token.kind = Token::Kind::OpenBrace;
                break;
            case '}':
                token.kind = Token::Kind::CloseBrace;
                break;
            case ',':
                token.kind = Token::Kind::Comma;
                break;
            case '=':
                token.kind = Token::Kind::Equals;
                break;
            default:
                // A byte that cannot be printed is left out of the message, such as a control
                // character.
                if (std::isprint(static_cast<unsigned char>(c)))
                    Fail(std::string("unexpected character \"") + c + "\"");
                Fail("unexpected character");
        }
        ++m_pos;
        return token;
    }

    // [+-] digits [. digits] [e [+-] digits], with at least one mantissa digit.
    Token NumberToken() {
        const std::size_t start = m_pos;
        if (m_line[m_pos] == '-' || m_line[m_pos] == '+') ++m_pos;
        // Counts digits on both sides of the point, so `5.` and `.5` pass, while `.` or `-.` has
        // none and fails.
        std::size_t digits = 0;
        while (m_pos < m_line.size() && IsDigit(m_line[m_pos])) {
            ++m_pos;
            ++digits;
        }
        if (m_pos < m_line.size() && m_line[m_pos] == '.') {
            ++m_pos;
            while (m_pos < m_line.size() && IsDigit(m_line[m_pos])) {
                ++m_pos;
                ++digits;
            }
        }
        if (digits == 0) Fail("bad number \"" + m_line.substr(start, m_pos - start) + "\"");
        if (m_pos < m_line.size() && (m_line[m_pos] == 'e' || m_line[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_line.size() && (m_line[m_pos] == '-' || m_line[m_pos] == '+')) ++m_pos;
            std::size_t exponentDigits = 0;
            while (m_pos < m_line.size() && IsDigit(m_line[m_pos])) {
                ++m_pos;
                ++exponentDigits;
            }
            if (exponentDigits == 0) Fail("bad number \"" + m_line.substr(start, m_pos - start) + "\"");
        }
        // A number must not run straight into a name or a second point: `12ab` fails as "12a" and
        // `1.2.3` as "1.2.", each message ending with the offending character.
        if (m_pos < m_line.size() && (IsNameChar(m_line[m_pos]) || m_line[m_pos] == '.'))
            Fail("bad number \"" + m_line.substr(start, m_pos + 1 - start) + "\"");
        const std::string text = m_line.substr(start, m_pos - start);
        Token token;
        token.kind = Token::Kind::Number;
        token.number = std::strtod(text.c_str(), nullptr);
        // strtod returns infinity on overflow, so `1e999` is caught here. A value too small, such
        // as `1e-999`, stays finite and is accepted.
        if (!std::isfinite(token.number)) Fail("number out of range \"" + text + "\"");
        return token;
    }

    Token StringToken() {
        ++m_pos;  // the opening quote
        Token token;
        token.kind = Token::Kind::String;
        while (true) {
            if (m_pos >= m_line.size()) Fail("unterminated string");
            const char c = m_line[m_pos++];
            if (c == '"') return token;
            if (c == '\\') {
                // A backslash as the last character of the line gives '\0' here and fails as an
                // unknown escape, without a read past the end.
                const char escaped = m_pos < m_line.size() ? m_line[m_pos] : '\0';
                if (escaped != '"' && escaped != '\\') Fail("unknown escape in string (only \\\" and \\\\ are known)");
                ++m_pos;
                token.text += escaped;
            } else {
                token.text += c;
            }
        }
    }

    const std::string& m_line;
    int m_lineNumber;
    std::size_t m_pos = 0;
};

// Recursive descent over the tokens of one line.
class LineParser {
  public:
    LineParser(std::vector<Token> tokens, int lineNumber) : m_tokens(std::move(tokens)), m_lineNumber(lineNumber) {}

    Statement ParseStatement() {
        Statement statement;
        statement.line = m_lineNumber;
        // Two tokens of lookahead tell an assignment from a bare expression. Only a plain name can
        // be a target: `a[0] = 1` is parsed as an expression and then fails at the "=".
        if (m_tokens.size() > 2 && m_tokens[0].kind == Token::Kind::Name && m_tokens[1].kind == Token::Kind::Equals) {
            if (m_tokens[0].text == kVoidKeyword) Fail("cannot assign to VOID");
            statement.target = m_tokens[0].text;
            m_pos = 2;
        }
        statement.expression = ParseExpression(0);
        // Without this test the rest of a line such as `f(1) 2` would be dropped silently.
        if (Peek().kind != Token::Kind::End) Fail("unexpected " + Describe(Peek()) + " after the expression");
        return statement;
    }

  private:
    [[noreturn]] void Fail(const std::string& message) const { throw ScriptSyntaxError(message, m_lineNumber); }

    const Token& Peek() const { return m_tokens[m_pos]; }
    // Stops at the last token, so End can be taken repeatedly and m_pos stays a valid index. With
    // three tokens m_pos goes 0, 1, 2 and then remains 2.
    const Token& Take() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }

    void Expect(Token::Kind kind, const char* what) {
        if (Peek().kind != kind) Fail(std::string("expected ") + what + ", found " + Describe(Peek()));
        Take();
    }

    // Expressions separated by commas up to `close` (which is taken).
    std::vector<Expression> ParseList(Token::Kind close, const char* closeText, int depth) {
        std::vector<Expression> items;
        // The empty list is accepted here alone, which allows `[]` and `f()`. After a comma an
        // expression must follow, so `[1,]` fails at the bracket.
        if (Peek().kind == close) {
            Take();
            return items;
        }
        while (true) {
            items.push_back(ParseExpression(depth + 1));
            if (Peek().kind == Token::Kind::Comma) {
                Take();
                continue;
            }
            if (Peek().kind != close)
                Fail(std::string("expected \",\" or ") + closeText + ", found " + Describe(Peek()));
            Take();
            return items;
        }
    }

    // A primary expression followed by any number of indexes `[i]`.
    Expression ParseExpression(int depth) {
        Expression expression = ParsePrimary(depth);
        while (Peek().kind == Token::Kind::OpenBracket) {
            // Each index wraps the tree in one more node, so a chain counts towards the limit
            // although this loop does not recurse for it. For `a[0][1]` from depth 0, the first
            // index raises depth to 1 and the second to 2.
            if (++depth > kMaxExpressionDepth) Fail("expression nested too deeply");
            Take();
            Expression indexed;
            indexed.kind = Expression::Kind::Index;
            // items[0] is the indexed value and items[1] the index. The chain groups to the left:
            // `a[0][1]` becomes Index(Index(a, 0), 1).
            indexed.items.push_back(std::move(expression));
            indexed.items.push_back(ParseExpression(depth + 1));
            Expect(Token::Kind::CloseBracket, "\"]\" after the index");
            expression = std::move(indexed);
        }
        return expression;
    }

    Expression ParsePrimary(int depth) {
        // Nested lists and indexes come back here with a larger depth, so this bounds the
        // recursion and protects the stack from a line of endless brackets.
        if (depth > kMaxExpressionDepth) Fail("expression nested too deeply");
        Expression expression;
        const Token token = Take();
        switch (token.kind) {
            case Token::Kind::Number:
                expression.kind = Expression::Kind::Number;
                expression.number = token.number;
                return expression;
            case Token::Kind::String:
                expression.kind = Expression::Kind::String;
                expression.text = token.text;
                return expression;
            case Token::Kind::OpenBracket:
                expression.kind = Expression::Kind::Array;
                expression.items = ParseList(Token::Kind::CloseBracket, "\"]\"", depth);
                return expression;
            case Token::Kind::OpenBrace:
                expression.kind = Expression::Kind::Point;
                expression.items = ParseList(Token::Kind::CloseBrace, "\"}\"", depth);
                // ParseList takes any count, so `{}` and `{1, 2}` get this far and are refused
                // with the count they gave.
                if (expression.items.size() != 3)
                    Fail("a point has three coordinates, " + std::to_string(expression.items.size()) + " given");
                return expression;
            case Token::Kind::Name:
                // Tested before the call check, so `VOID(1)` is no call: it yields Void and
                // ParseStatement then rejects the "(".
                if (token.text == kVoidKeyword) {
                    expression.kind = Expression::Kind::Void;
                    return expression;
                }
                expression.text = token.text;
                // Blanks are gone by now, so `f (1)` is a call as well. Only a name can be called;
                // `f(1)(2)` fails at the second "(".
                if (Peek().kind == Token::Kind::Open) {
                    Take();
                    expression.kind = Expression::Kind::Call;
                    expression.items = ParseList(Token::Kind::Close, "\")\"", depth);
                } else {
                    expression.kind = Expression::Kind::Variable;
                }
                return expression;
            default:
                Fail("unexpected " + Describe(token));
        }
    }

    std::vector<Token> m_tokens;
    int m_lineNumber;
    std::size_t m_pos = 0;
};

}  // namespace

Script ScriptParser::Parse(const std::string& text) {
    Script script;
    int lineNumber = 0;
    std::size_t start = 0;
    // The `<=` lets an empty text, or the empty piece after a final line feed, pass as one last
    // blank line. The loop ends because start becomes text.size() + 1 after the piece that has no
    // line feed.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++lineNumber;
        const std::string line = text.substr(start, end - start);
        std::vector<Token> tokens = LineLexer(line, lineNumber).Tokens();
        // A lone End token means a blank or comment line: it adds no statement but has been
        // counted, so later errors keep their true line.
        if (tokens.size() > 1) script.push_back(LineParser(std::move(tokens), lineNumber).ParseStatement());
        start = end + 1;
    }
    return script;
}

}  // namespace orvant

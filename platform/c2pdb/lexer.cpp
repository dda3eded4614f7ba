// c2pdb: the tokens of plain C text.
#include "lexer.h"

#include <limits.h>

#include <string_view>

namespace c2pdb {

// Asking libclang for each token's location and spelling costs more than
// the rest of the conversion of a header's declarations.
bool lex_plain_c(const char* text, size_t size, std::vector<PlainToken>& out) {
    // Built once, on the first call, so that testing a character is one array read. Digits and '$'
    // count as name characters here; bytes from 0x80 up do not.
    static const struct IdentTable {
        bool in[256];
        IdentTable() : in() {
            for (int c = 0; c < 256; c++)
                in[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '$';
        }
    } table;
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise index before the
    // table.
    auto ident = [](char c) { return table.in[(unsigned char)c]; };
    // Lookahead past the end reads as '\0', so the text needs no terminator. A real NUL in the
    // text ends up refused by the switch's default.
    auto at = [&](size_t k) { return k < size ? text[k] : '\0'; };
    // Token offsets are stored as unsigned; a larger text would have them truncated.
    if (size > UINT_MAX) return false;
    size_t p = 0;
    bool line_end = false;
    // No token holds a line end: literals that would are left to the
    // compiler.
    auto token = [&](size_t start, size_t end) {
        // Tokens are appended and out is never cleared: after a false return it still holds those
        // cut so far.
        out.push_back({(unsigned)start, (unsigned)end, line_end});
        line_end = false;
    };
    while (p < size) {
        char c = text[p];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            line_end = line_end || c == '\n' || c == '\r';
            p++;
            continue;
        }
        size_t start = p;
        if (ident(c) && !(c >= '0' && c <= '9')) {
            while (p < size && ident(text[p])) p++;
            char q = at(p);
            // A backslash or a byte outside ASCII could continue the name, so its end is not
            // certain here.
            if (q == '\\' || (unsigned char)q >= 0x80) return false;
            std::string_view prefix(text + start, p - start);
            // u8 is a prefix of character literals only in newer standards; in older ones it is a
            // name of its own.
            if (q == '\'' && prefix == "u8") return false;
            // An encoding prefix joins the literal that follows it.
            bool joins = (q == '"' || q == '\'') &&
                (prefix == "L" || prefix == "u" || prefix == "U" || (q == '"' && prefix == "u8"));
            if (!joins) {
                token(start, p);
                continue;
            }
            // start stays at the prefix, so L"ab" becomes one token of five characters.
            c = q;
        }
        if (c == '"' || c == '\'') {
            // p is at the opening quote.
            char close = text[p++];
            size_t body = p;
            for (;;) {
                if (p >= size) return false;
                char d = text[p];
                if (d == '\n' || d == '\r' || d == '\0') return false;
                if (d == '\\') {
                    char e = at(p + 1);
                    // This also catches a backslash as the last character, so the step of two
                    // below cannot pass size.
                    if (e == '\n' || e == '\r' || e == '\0') return false;
                    // The escaped character is skipped unseen, so \" does not close the literal.
                    // The rest of a longer escape, as in \x41, passes as ordinary characters.
                    p += 2;
                    continue;
                }
                p++;
                if (d == close) break;
            }
            if (close == '\'' && p == body + 1) return false; // ''
            token(start, p);
            continue;
        }
        if ((c >= '0' && c <= '9') || (c == '.' && at(p + 1) >= '0' && at(p + 1) <= '9')) {
            char prev = 0;
            // Follows the preprocessing number, which is wider than a valid constant: 1.5e+3f is
            // one token, and so is 0x1e+2, because the sign follows an e. In 1+2 the sign follows
            // a 1 and ends the number.
            for (;;) {
                char d = at(p);
                if (ident(d) && d != '$') {
                    prev = d;
                    p++;
                } else if (d == '.') {
                    prev = d;
                    p++;
                } else if ((d == '+' || d == '-') &&
                           (prev == 'e' || prev == 'E' || prev == 'p' || prev == 'P')) {
                    prev = d;
                    p++;
                } else {
                    break;
                }
            }
            char d = at(p);
            if (d == '\\' || d == '\'' || d == '$' || (unsigned char)d >= 0x80) return false;
            token(start, p);
            continue;
        }
        char n = at(p + 1), n2 = at(p + 2);
        size_t len = 1;
        switch (c) {
            case '[':
            case ']':
            case '(':
            case ')':
            case '{':
            case '}':
            case '~':
            case ';':
            case ',':
                break;
            case '?':
                if (n == '?') return false;
                break;
            case '.':
                // Two dots without a third are cut as separate tokens.
                if (n == '.' && n2 == '.') len = 3;
                break;
            case '-':
                if (n == '>' || n == '-' || n == '=') len = 2;
                break;
            case '+':
                if (n == '+' || n == '=') len = 2;
                break;
            case '*':
            case '!':
            case '^':
                if (n == '=') len = 2;
                break;
            case '/':
                if (n == '/' || n == '*') return false;
                if (n == '=') len = 2;
                break;
            case '%':
                if (n == '>' || n == ':') return false;
                if (n == '=') len = 2;
                break;
            case ':':
                // Whether :: is one token or two depends on the language standard.
                if (n == '>' || n == ':') return false;
                break;
            case '#':
                if (n == '@') return false;
                if (n == '#') len = 2;
                break;
            case '&':
            case '|':
            case '=':
            case '<':
            case '>':
                if (c == '<' && (n == ':' || n == '%')) return false;
                if (n == c) {
                    // Conflict markers are the compiler's to see.
                    if (at(p + 2) == c && at(p + 3) == c) return false;
                    // Only shifts have a three-character form: <<= is one token, while &&= is cut
                    // as && and =.
                    len = (c == '<' || c == '>') && n2 == '=' ? 3 : 2;
                } else if (n == '=' && c != '=') {
                    len = 2;
                } else if (c == '=' && n == '=') {
                    len = 2;
                }
                break;
            default:
                return false;
        }
        p += len;
        token(start, p);
    }
    // Empty or blank text also gets here, with no token added.
    return true;
}

} // namespace c2pdb

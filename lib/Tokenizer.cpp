#include "lib/Tokenizer.h"

#include <cstring>

int Tokenizer::instance = 0;

Tokenizer::Tokenizer(const char* text, const char* delimiters, int strip)
    : current(nullptr), delimiters(delimiters), strip(strip), position(0), hasText(text != nullptr) {
    instance++;
    if (!text) return;
    work = text;
    pristine = text;
    advance();
}

Tokenizer::~Tokenizer() { instance--; }

bool Tokenizer::isDelimiter(char c) const {
    return c != 0 && strchr(static_cast<const char*>(delimiters), c) != nullptr;
}

void Tokenizer::advance() {
    current = nullptr;
    if (!hasText) return;
    const size_t len = work.size();
    char* w = &work[0];
    size_t start = position;
    while (start < len && isDelimiter(w[start])) start++;
    if (start >= len) {
        position = len;
        return;
    }
    size_t end = start;
    while (end < len && !isDelimiter(w[end])) end++;
    w[end] = 0; // end may be len: the string's own terminator
    position = end < len ? end + 1 : len;

    // A quote keeps pieces together until a later, unescaped quote closes it;
    // an unclosed quote runs to the end of the text.
    bool quoted = false, closed = false;
    for (;;) {
        char* first = static_cast<char*>(memchr(w + start, '"', end - start));
        if (!first) break;
        quoted = true;
        char* last = w + start;
        for (char* p = w + end; p > w + start; p--)
            if (p[-1] == '"') {
                last = p - 1;
                break;
            }
        if (last > first && last[-1] != '\\') {
            closed = true;
            break;
        }
        if (end >= len) break;
        w[end] = pristine[end];
        size_t next = end + 1;
        while (next < len && isDelimiter(w[next])) next++;
        if (next >= len) {
            end = len;
            position = len;
            break;
        }
        end = next;
        while (end < len && !isDelimiter(w[end])) end++;
        w[end] = 0;
        position = end < len ? end + 1 : len;
    }

    char* token = w + start;
    if (strip) {
        size_t n = end - start;
        if (quoted && token[0] == '"') {
            // Only a closing quote is dropped from the end: an unclosed one
            // keeps its last character, and "\"" alone becomes empty.
            if (closed && n >= 2) token[n - 1] = 0;
            token++;
        }
        char* out = token;
        for (char* in = token; *in; in++) {
            if (in[0] == '\\' && in[1] == '"') continue;
            *out++ = *in;
        }
        *out = 0;
    }
    current = token;
}

const char* Tokenizer::operator++(int) {
    const char* t = current;
    if (t) advance();
    return t;
}

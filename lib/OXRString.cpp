/*
 * Holds text in a block owned by one string, or points at the shared empty array when there is
 * nothing to hold. Appends and growing assignments build the new block first, then release() the
 * old one and store the pointer, so a source inside the old text stays readable while it is
 * copied. Lengths come from strlen(), so a text ends at its first zero byte. Numbers are stored as
 * their printed text.
 */
#include "lib/OXRString.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/SmallBlocks.h"

char OXRString::empty[1] = {0};
OXRString OXRString::nil{OXRString::NilTag{}};

// Plain new[] memory without the size byte, because callers of dupStr() free it with delete[].
static char* heapCopy(const char* s, size_t len) {
    char* t = new char[len + 1];
    memcpy(t, s, len);
    t[len] = 0;
    return t;
}

// A string's own text: a small block whose first byte, before the text,
// keeps the block's size in grains (0 for a block from the heap), since the
// text may have been shortened in place.
static char* textBlock(size_t len) {
    // One byte for the block's size and one for the terminator. Within kLargest, 20 characters ask
    // for 22 bytes, (22 + 15) / 16 = 2 grains, and freeText() gives back 32.
    size_t size = len + 2;
    char* b = static_cast<char*>(SmallBlocks::take(size));
    b[0] = static_cast<char>(size <= SmallBlocks::kLargest ? (size + 15) / 16 : 0);
    return b + 1;
}

static char* textCopy(const char* s, size_t len) {
    char* t = textBlock(len);
    memcpy(t, s, len);
    t[len] = 0;
    return t;
}

static void freeText(char* text) {
    char* b = text - 1;
    size_t grains = static_cast<unsigned char>(b[0]);
    // A zero size byte means the block was taken with a size past kLargest, so it is given back
    // with one too.
    SmallBlocks::give(b, grains != 0 ? grains * 16 : SmallBlocks::kLargest + 1);
}

static std::string intText(int n) {
    char buf[100];
    snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

// 1.5 becomes "1.500000000000000e+00".
static std::string doubleText(double d) {
    char buf[100];
    snprintf(buf, sizeof buf, "%.15e", d);
    return buf;
}

OXRString::OXRString(const char* s) : text(empty) {
    if (s && *s) text = textCopy(s, strlen(s));
}

// The temporary std::string lives until the assignment has copied its text.
OXRString::OXRString(int n) : text(empty) { *this = intText(n).c_str(); }

OXRString::OXRString(double d) : text(empty) { *this = doubleText(d).c_str(); }

OXRString::OXRString(const OXRString& other) : Object(other), text(empty) {
    if (other.text != empty) text = textCopy(other.text, strlen(other.text));
}

OXRString::~OXRString() { release(); }

void OXRString::release() {
    if (text != empty) freeText(text);
    // Back at the shared empty text, so a second release() frees nothing.
    text = empty;
}

int OXRString::hashValue() const {
    // A text cut to nothing through operator char* hashes like the shared empty one.
    if (text == empty || !*text) return 0;
    // Unsigned arithmetic: long texts must not overflow an int.
    unsigned h = 113;
    // "ab" gives 113 + 97 + 98 = 308; order does not count, so "ba" hashes the same.
    for (const char* p = text; *p; p++)
        h += static_cast<unsigned>(static_cast<int>(static_cast<signed char>(*p)));
    return static_cast<int>(h);
}

int OXRString::isEquiv(const Object* other) const {
    const OXRString* o = static_cast<const OXRString*>(other);
    return o && strcmp(text, o->text) == 0;
}

OXRString& OXRString::operator=(const char* s) {
    if (!s || !*s) {
        release();
        return *this;
    }
    size_t len = strlen(s);
    // Only the present length counts as room: after "abcdef" becomes "xyz" in place, "abcde" takes
    // a new block since 5 > 3.
    if (text == empty || len > strlen(text)) {
        char* t = textCopy(s, len);
        release();
        text = t;
    } else {
        // s may point into our own text.
        memmove(text, s, len + 1);
    }
    return *this;
}

OXRString& OXRString::operator=(const OXRString& other) {
    if (this != &other) *this = other.text;
    return *this;
}

OXRString& OXRString::operator=(int n) { return *this = intText(n).c_str(); }

OXRString& OXRString::operator=(double d) { return *this = doubleText(d).c_str(); }

OXRString& OXRString::operator+=(const char* s) {
    if (!s || !*s) return *this;
    size_t a = strlen(text), b = strlen(s);
    char* t = textBlock(a + b);
    // Both parts are copied before release(), so appending a string to itself works.
    memcpy(t, text, a);
    memcpy(t + a, s, b + 1);
    release();
    text = t;
    return *this;
}

OXRString& OXRString::operator+=(const OXRString& other) { return *this += other.text; }

OXRString& OXRString::operator+=(char c) {
    size_t a = strlen(text);
    char* t = textBlock(a + 1);
    memcpy(t, text, a);
    t[a] = c;
    t[a + 1] = 0;
    release();
    text = t;
    return *this;
}

OXRString OXRString::operator+(const char* s) const {
    OXRString r(*this);
    r += s;
    return r;
}

OXRString OXRString::operator+(const OXRString& other) const {
    return *this + static_cast<const char*>(other.text);
}

bool OXRString::operator==(const char* s) const {
    if (!s) return *text == 0;
    return strcmp(text, s) == 0;
}

OXRString::operator int() const { return atoi(text); }

OXRString::operator double() const { return atof(text); }

char OXRString::operator[](int i) const {
    if (i < 0 || i >= length()) return 0;
    return text[i];
}

int OXRString::length() const { return text == empty ? 0 : static_cast<int>(strlen(text)); }

StringPair::StringPair(const char* key, const char* value) : OXRString(key), value(value) {}

StringPair::StringPair(const char* key, OXRString value) : OXRString(key), value(value) {}

StringPair::StringPair(const char* key, int value) : OXRString(key), value(value) {}

StringPair::StringPair(const char* key, double value) : OXRString(key), value(value) {}

Object* StringPair::copy() const {
    // The const char* casts pick the constructor that copies both texts.
    return new StringPair(static_cast<const char*>(*this), static_cast<const char*>(value));
}

StringNum::StringNum(const char* key, int value) : OXRString(key), value(value) {}

Object* StringNum::copy() const { return new StringNum(static_cast<const char*>(*this), value); }

OXRString& catStrings(const char* first, ...) {
    std::string joined;
    va_list ap;
    va_start(ap, first);
    // A null first gives an empty string. The arguments must end with a null pointer, or the loop
    // reads past them.
    for (const char* s = first; s; s = va_arg(ap, const char*)) joined += s;
    va_end(ap);
    return *new OXRString(joined.c_str());
}

char* dupStr(const char* s) {
    assert(s != nullptr);
    return heapCopy(s, strlen(s));
}

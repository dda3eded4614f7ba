#ifndef TAVO_LIB_OXRSTRING_H
#define TAVO_LIB_OXRSTRING_H

#include "lib/Object.h"

// Heap text that is never NULL. Every empty string points at the shared,
// never written OXRString::empty; non-empty strings own a buffer of their own.
// Do not test a string with `if (s)`: it is always true. Use length().
class OXRString : public Object {
public:
    OXRString(const char* s = nullptr);
    explicit OXRString(int n); // "%d"
    explicit OXRString(double d); // "%.15e"
    OXRString(const OXRString& other);
    ~OXRString() override;

    int isA() const override { return ISA_OXR_STRING; }
    Object* copy() const override { return new OXRString(*this); }
    // 0 for the empty text, else 113 plus the sum of the signed bytes.
    int hashValue() const override;
    // `other` must be a string (callers test isA() first): equal texts.
    int isEquiv(const Object* other) const override;

    OXRString& operator=(const char* s);
    OXRString& operator=(const OXRString& other);
    OXRString& operator=(int n);
    OXRString& operator=(double d);
    OXRString& operator+=(const char* s);
    OXRString& operator+=(const OXRString& other);
    OXRString& operator+=(char c);
    OXRString operator+(const char* s) const;
    OXRString operator+(const OXRString& other) const;
    // char* forms, so that a plain buffer does not compete with the built-in
    // pointer operators reached through operator int/char*.
    OXRString operator+(char* s) const { return *this + static_cast<const char*>(s); }

    // NULL equals the empty text.
    bool operator==(const char* s) const;
    bool operator!=(const char* s) const { return !(*this == s); }
    bool operator==(const OXRString& o) const { return *this == o.text; }
    bool operator!=(const OXRString& o) const { return !(*this == o.text); }
    bool operator==(char* s) const { return *this == static_cast<const char*>(s); }
    bool operator!=(char* s) const { return !(*this == static_cast<const char*>(s)); }

    operator const char*() const { return text; }
    // Writable only within the length of a non-empty string.
    operator char*() { return text; }
    operator int() const; // as atoi
    operator double() const; // as atof
    // Character at i; 0 outside 0 to length() - 1.
    char operator[](int i) const;
    int length() const;

    static char empty[1];
    static OXRString nil;

private:
    struct NilTag {};
    // Constant initialisation, so that other static objects can use nil.
    constexpr explicit OXRString(NilTag) : text(empty) {}
    void release();

    char* text;
};

// A key (the string itself) with a string value; equal by key only.
class StringPair : public OXRString {
public:
    StringPair(const char* key, const char* value);
    StringPair(const char* key, OXRString value);
    StringPair(const char* key, int value);
    StringPair(const char* key, double value);
    StringPair(const StringPair& other) = default;
    ~StringPair() override {}

    Object* copy() const override;
    OXRString& getValue() { return value; }
    const OXRString& getValue() const { return value; }

private:
    OXRString value;
};

// A key (the string itself) with an int value; equal by key only.
class StringNum : public OXRString {
public:
    StringNum(const char* key, int value);
    StringNum(const StringNum& other) = default;
    ~StringNum() override {}

    Object* copy() const override;
    int& getValue() { return value; }
    int getValue() const { return value; }

private:
    int value;
};

// Joins `first` and the following const char* arguments up to a NULL one
// into a new heap string that the caller deletes.
OXRString& catStrings(const char* first, ...);
// A heap copy of a non-NULL C string, freed with delete[].
char* dupStr(const char* s);

#endif

/*
 * Checks the string class, its keyed variants and the joining helpers. Empty strings are compared
 * by address, as they must all share one text, and other strings by content. The hash tests fix
 * exact sums, and the copy tests show that a copy has a value of its own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lib/OXRString.h"

namespace {
// Read during static initialisation, possibly before the library's own
// initialisers ran: nil must already hold the shared empty text.
const char* nilTextAtStart = OXRString::nil;
const int nilLengthAtStart = OXRString::nil.length();
} // namespace

TEST(OXRString, NilIsUsableDuringStaticInitialisation) {
    // Compares two addresses, not two texts: EXPECT_EQ on char pointers does not look at the
    // characters.
    EXPECT_EQ(nilTextAtStart, OXRString::empty);
    EXPECT_EQ(nilLengthAtStart, 0);
}

TEST(OXRString, EveryEmptyFormSharesTheEmptyText) {
    // Covers construction from NULL and "", and below it assignment of both to strings that held
    // "x" and the copy of an empty string.
    OXRString a(nullptr), b(""), c("x"), d(c);
    c = "";
    d = static_cast<const char*>(nullptr);
    OXRString e(a);
    for (const OXRString* s : {&a, &b, &c, &d, &e, &OXRString::nil}) {
        EXPECT_EQ(static_cast<const char*>(*s), OXRString::empty);
        EXPECT_EQ(s->hashValue(), 0);
        EXPECT_EQ(s->length(), 0);
        EXPECT_TRUE(*s == static_cast<const char*>(nullptr));
    }
}

TEST(OXRString, NumberTexts) {
    EXPECT_STREQ(OXRString(42), "42");
    // A double is always written with 15 decimals and an exponent, an int plainly.
    EXPECT_STREQ(OXRString(-1.5), "-1.500000000000000e+00");
    OXRString s;
    s = 7;
    EXPECT_STREQ(s, "7");
    s = 1.5;
    EXPECT_STREQ(s, "1.500000000000000e+00");
    // Reads the leading number and ignores the rest.
    EXPECT_EQ(static_cast<int>(OXRString("12abc")), 12);
    EXPECT_DOUBLE_EQ(static_cast<double>(OXRString("2.5")), 2.5);
}

TEST(OXRString, AssignmentKeepsOrGrowsTheBuffer) {
    OXRString s("hello");
    // Kept only to compare addresses; it must not be read once a longer text has been assigned.
    const char* buf = s;
    s = "hi";
    EXPECT_EQ(static_cast<const char*>(s), buf); // kept
    EXPECT_STREQ(s, "hi");
    EXPECT_EQ(s.length(), 2);
    s = "a longer text";
    EXPECT_STREQ(s, "a longer text");
    // Assigning a tail of its own text.
    s = static_cast<const char*>(s) + 2;
    EXPECT_STREQ(s, "longer text");
    s = s;
    EXPECT_STREQ(s, "longer text");
}

TEST(OXRString, Concatenation) {
    OXRString s("ab");
    s += static_cast<const char*>(nullptr);
    s += "";
    EXPECT_STREQ(s, "ab");
    s += 'x';
    EXPECT_STREQ(s, "abx");
    EXPECT_EQ(s[3], 0);
    // The source is the string's own buffer, which growth may replace, so the old text must last
    // until it is copied.
    s += s;
    EXPECT_STREQ(s, "abxabx");
    OXRString t("t");
    OXRString u = t + "1";
    EXPECT_STREQ(u, "t1");
    EXPECT_STREQ(t, "t");
    EXPECT_STREQ(t + u, "tt1");
    char buf[] = "z";
    EXPECT_STREQ(t + buf, "tz");
    OXRString e;
    e += 'c';
    EXPECT_STREQ(e, "c");
}

TEST(OXRString, ComparisonAndAccess) {
    OXRString s("abc");
    char buf[] = "abc";
    EXPECT_TRUE(s == "abc");
    EXPECT_TRUE(s == buf);
    EXPECT_TRUE(s != "abd");
    // NULL equals only an empty string.
    EXPECT_FALSE(s == static_cast<const char*>(nullptr));
    EXPECT_EQ(s[0], 'a');
    EXPECT_EQ(s[size_t(2)], 'c');
    // The position after the last character and a negative one both read as 0.
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s[-1], 0);
    EXPECT_EQ(strcmp(s, "abc"), 0);
    OXRString t("abc");
    EXPECT_TRUE(s == t); // by text
}

TEST(OXRString, HashValue) {
    // The sum starts at 113 and adds each character: 113 + 97 = 210 for "a". The high bytes below
    // count as negative, so ten of -1 give 103, and 300 of -128 give -38287.
    EXPECT_EQ(OXRString("a").hashValue(), 210);
    EXPECT_EQ(OXRString("ab").hashValue(), 113 + 97 + 98);
    std::string high(10, '\xff');
    EXPECT_EQ(OXRString(high.c_str()).hashValue(), 113 - 10);
    std::string many(300, '\x80');
    EXPECT_LT(OXRString(many.c_str()).hashValue(), 0);
}

TEST(StringPair, KeyedByKeyTextOnly) {
    // The values differ on purpose: equality, type and hash come from the key alone, so a plain
    // string can stand in for a pair in a search.
    StringPair a("k", "v"), b("k", "w");
    OXRString probe("k");
    EXPECT_TRUE(a == probe);
    EXPECT_TRUE(b == a);
    EXPECT_EQ(a.isA(), ISA_OXR_STRING);
    EXPECT_EQ(a.hashValue(), probe.hashValue());
    EXPECT_STREQ(StringPair("n", 3).getValue(), "3");
    EXPECT_STREQ(StringPair("d", 0.5).getValue(), "5.000000000000000e-01");
    EXPECT_STREQ(StringPair("o", OXRString("x")).getValue(), "x");
    EXPECT_STREQ(StringPair(nullptr, static_cast<const char*>(nullptr)).getValue(), "");

    StringPair* c = static_cast<StringPair*>(a.copy());
    EXPECT_STREQ(*c, "k");
    EXPECT_STREQ(c->getValue(), "v");
    c->getValue() = "changed";
    EXPECT_STREQ(a.getValue(), "v");
    delete c;

    StringNum n("n", 4);
    // getValue gives access to the stored number itself, so this makes it 5 before the copy is
    // taken.
    n.getValue()++;
    StringNum* m = static_cast<StringNum*>(n.copy());
    EXPECT_EQ(m->getValue(), 5);
    EXPECT_STREQ(*m, "n");
    delete m;
}

TEST(StringHelpers, CatStringsAndDupStr) {
    // The result is a heap object returned by reference, which the caller must delete. A null
    // pointer ends the arguments.
    OXRString& s = catStrings("a", "b", "c", static_cast<const char*>(nullptr));
    EXPECT_STREQ(s, "abc");
    delete &s;
    // No length limit on a join.
    std::string big(3000, 'q');
    OXRString& t = catStrings(big.c_str(), "-", big.c_str(), static_cast<const char*>(nullptr));
    // 3000 + 1 + 3000 characters, with the dash at index 3000.
    EXPECT_EQ(t.length(), 6001);
    EXPECT_EQ(t[3000], '-');
    delete &t;
    char* d = dupStr("xyz");
    EXPECT_STREQ(d, "xyz");
    // The duplicate is a char array, so it is released with delete[].
    delete[] d;
}

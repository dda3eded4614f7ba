#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include "lib/unlinked/LineParser.h"
#include "lib/unlinked/Values.h"

namespace {

int intAt(const Parser& p, int i) {
    Object* o = p.get(i);
    EXPECT_TRUE(o && o->isA() == ISA_INTEGER);
    return o ? static_cast<Integer*>(o)->getValue() : -999;
}

Object* repeatAt(const Parser& p, int field, int i) {
    Object* o = p.get(field);
    if (!o || o->isA() != ISA_ARRAY) return nullptr;
    return static_cast<Array*>(o)->at(i);
}

} // namespace

TEST(LineParser, FieldsOfEachKind) {
    Parser p("ids", 0);
    EXPECT_EQ(p.getFieldCount(), 3);
    ASSERT_EQ(p.parse("3 2.5 x", 0), 0);
    EXPECT_EQ(intAt(p, 0), 3);
    ASSERT_EQ(p.get(1)->isA(), ISA_DOUBLE);
    EXPECT_DOUBLE_EQ(static_cast<Double*>(p.get(1))->getValue(), 2.5);
    ASSERT_EQ(p.get(2)->isA(), ISA_OXR_STRING);
    EXPECT_STREQ(*static_cast<OXRString*>(p.get(2)), "x");
}

TEST(LineParser, MatchTable) {
    struct Case {
        const char* format;
        const char* line;
        int optional;
        int result;
    } cases[] = {
        {"ids", "3 2.5", 0, 1}, // a field missing
        {"ids", "3 2.5", 1, 0}, // ... allowed
        {"ids", "3,2.5,(x)", 0, 0}, // ',' '(' ')' separate tokens
        {"i", "-3", 0, 1}, // i needs a leading digit
        {"d", ".5", 0, 1}, // so does d
        {"i", "3 4", 0, 1}, // a token left over
        {"s:i", "a : 4", 0, 0}, // punctuation
        {"s:i", "a ; 4", 0, 1},
        {"s:i", "a :x 4", 0, 0}, // only the first character counts
        {"s:i", "a :: 4", 0, 0},
        {"s:i", "a 4 4", 0, 1}, // a digit is not punctuation
        {"x", "1", 0, 1}, // a letter other than i, d, s never matches
        {"s<i>", "n < 1 2 3 >", 0, 0},
        {"s<i>", "n < >", 0, 0},
        {"s<i>", "n < a >", 0, 1},
        {"s<i>", "n 1 2", 0, 1}, // '<' missing
        {"<ii>", "< 1 2 3 >", 0, 1}, // an unfinished repetition
        {"<ii>", "< 1 2 3 4 >", 0, 0},
        {"<i:i>s", "< 1 : 2 3 : 4 > z", 0, 0}, // punctuation inside a group
        // A ">" in the line while no group is open is an ordinary token,
        // never a format error.
        {"<i>", ">", 0, 1},
        {"s<i>", "> < 1 >", 0, 0},
        {"<:>s<i>", "< > > < 1 >", 0, 0},
        {"", "", 0, 0},
        {"", "x", 0, 1},
    };
    for (const Case& c : cases) {
        Parser p(c.format, 0);
        EXPECT_EQ(p.parse(c.line, c.optional), c.result) << c.format << " / " << c.line;
    }
}

TEST(LineParser, IntegersBeyondIntAreHeldAtTheLimit) {
    Parser p("ii", 0);
    ASSERT_EQ(p.parse("2147483647 99999999999999999999", 0), 0);
    EXPECT_EQ(intAt(p, 0), 2147483647);
    EXPECT_EQ(intAt(p, 1), 2147483647);
    ASSERT_EQ(p.parse("12abc 007", 0), 0);
    EXPECT_EQ(intAt(p, 0), 12);
    EXPECT_EQ(intAt(p, 1), 7);
}

TEST(LineParser, RepeatGroups) {
    Parser p("s<i>", 0);
    ASSERT_EQ(p.parse("name < 1 2 3 >", 0), 0);
    EXPECT_STREQ(*static_cast<OXRString*>(p.get(0)), "name");
    EXPECT_EQ(p.getRepeatSize(1), 3);
    EXPECT_EQ(static_cast<Integer*>(repeatAt(p, 1, 2))->getValue(), 3);
    EXPECT_EQ(p.getRepeatSize(0), 0);

    // A second parse replaces the values and starts the groups empty.
    ASSERT_EQ(p.parse("other < >", 0), 0);
    EXPECT_STREQ(*static_cast<OXRString*>(p.get(0)), "other");
    EXPECT_EQ(p.getRepeatSize(1), 0);

    Parser two("<ii>", 0);
    ASSERT_EQ(two.parse("< 1 2 3 4 >", 0), 0);
    EXPECT_EQ(two.getRepeatSize(0), 2);
    EXPECT_EQ(two.getRepeatSize(1), 2);
    EXPECT_EQ(static_cast<Integer*>(repeatAt(two, 1, 1))->getValue(), 4);
}

TEST(LineParser, CommentCutsACopyOnly) {
    Parser p("si", '#');
    // A literal: cutting in place would write into read-only storage.
    EXPECT_EQ(p.parse("abc 7 # 8 9", 0), 0);
    EXPECT_EQ(intAt(p, 1), 7);
    char line[] = "k 5#x";
    EXPECT_EQ(p.parse(line, 0), 0);
    EXPECT_STREQ(line, "k 5#x");
    EXPECT_EQ(p.parse("# all comment", 0), 1);
    EXPECT_EQ(p.parse("# all comment", 2), 0);
    EXPECT_EQ(p.get(0), nullptr);
}

TEST(LineParser, SecondParseDropsOldValues) {
    Parser p("ii", 0);
    ASSERT_EQ(p.parse("1 2", 0), 0);
    ASSERT_EQ(p.parse("5", 1), 0);
    EXPECT_EQ(intAt(p, 0), 5);
    EXPECT_EQ(p.get(1), nullptr);
    // Values before a mismatch stay until the next parse; those of the
    // previous parse are gone.
    ASSERT_EQ(p.parse("1 2", 0), 0);
    EXPECT_EQ(p.parse("9 x", 0), 1);
    EXPECT_EQ(intAt(p, 0), 9);
    EXPECT_EQ(p.get(1), nullptr);
}

TEST(LineParserDeath, FormatErrorsAreAssertions) {
    EXPECT_DEATH(endsRun([&] {
                     Parser p("<i<i>", 0);
                     p.parse("< 1 < 2 >", 0);
                 }),
                 "pRepeatStart");
    EXPECT_DEATH(endsRun([&] {
                     Parser p("i>", 0);
                     p.parse("1 >", 0);
                 }),
                 "pRepeatStart");
}

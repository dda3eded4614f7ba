// The tokens that c2pdb cuts itself from plain C text are those that
// clang_tokenize cuts, and the text it leaves to clang_tokenize is refused.
#include <clang-c/Index.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/c2pdb/lexer.h"

namespace {

using Cut = std::vector<std::pair<unsigned, unsigned>>;

// [start, end) of each token of text, as clang_tokenize cuts it.
Cut clang_tokens(const std::string& text) {
    // The file exists only in memory. The unsaved buffer, the parse and clang_getFile must all use
    // this one name to reach the same text.
    static const char* const name = "/c2pdb-lexer-test.c";
    CXIndex index = clang_createIndex(0, 0);
    CXUnsavedFile unsaved = {name, text.data(), (unsigned long)text.size()};
    const char* args[] = {"-x", "c", "-std=gnu11"};
    CXTranslationUnit tu = nullptr;
    Cut out;
    // Many of the texts are not valid C, but errors in the source still leave a unit that can be
    // tokenized. If no unit is made, the result stays empty and the caller's comparison fails for
    // any text that has tokens.
    if (clang_parseTranslationUnit2(index, name, args, 3, &unsaved, 1, CXTranslationUnit_KeepGoing, &tu) ==
            CXError_Success &&
        tu != nullptr) {
        CXFile f = clang_getFile(tu, name);
        CXSourceRange whole = clang_getRange(clang_getLocationForOffset(tu, f, 0),
                                             clang_getLocationForOffset(tu, f, (unsigned)text.size()));
        CXToken* toks = nullptr;
        unsigned n = 0;
        clang_tokenize(tu, whole, &toks, &n);
        for (unsigned i = 0; i < n; i++) {
            CXSourceRange r = clang_getTokenExtent(tu, toks[i]);
            unsigned start = 0, end = 0;
            // Spelling offsets count bytes in the buffer itself, so a line marker such as # 1
            // "lib.h" does not shift them.
            clang_getSpellingLocation(clang_getRangeStart(r), nullptr, nullptr, nullptr, &start);
            clang_getSpellingLocation(clang_getRangeEnd(r), nullptr, nullptr, nullptr, &end);
            out.push_back({start, end});
        }
        clang_disposeTokens(tu, toks, n);
        clang_disposeTranslationUnit(tu);
    }
    clang_disposeIndex(index);
    return out;
}

TEST(C2pdbLexer, CutsPlainTextAsTheCompilerDoes) {
    // Several texts test the longest match: a+++b is a, ++, +, b, while 1..2 and 0x1e+1 are one
    // preprocessing number each.
    const char* const texts[] = {
        "# 1 \"lib.h\" 3 4\nextern int $x, a$b, _y9;\n#pragma pack(1)\n",
        "double d[] = {1e+5, 1.5E-3, .5, 0x1p-3, 1.f, 0x1P+4, 0xffUL, 07, 1..2, 0x1e+1, 1e-x};",
        "const char *s = \"a\\\"b\\\\\" \"x y\", c = 'a', q = '\\'', b = '\\\\', e = '\"';",
        "int w = L'c' + u'c' + U'c'; void *p = L\"w\", *u = u\"x\", *v = U\"y\", *z = u8\"z\", *t = x\"s\";",
        "a->b ++ -- && || << >> <<= >>= <= >= == != += -= *= /= %= &= |= ^= ... . ? : ; , # ## ~ ! [ ] ( ) { "
        "}"
        " a+++b a---b a&&&b a|||b a<<<b a>>>b a===b a!==b a..b",
        "int\tf(void)\f{\v return 0 ; }\r\n\r\nint g;\n\n",
        "",
    };
    for (const char* text : texts) {
        std::string t = text;
        std::vector<c2pdb::PlainToken> mine;
        ASSERT_TRUE(c2pdb::lex_plain_c(t.data(), t.size(), mine)) << t;
        Cut cut;
        for (size_t i = 0; i < mine.size(); i++) {
            cut.push_back({mine[i].start, mine[i].end});
            // Only the gap before the token is searched. After "# 1 \"lib.h\" 3 4" the gap starts
            // at 15, the newline is at 15 and extern at 16, so the flag is expected. With no line
            // end left, find_first_of gives npos, which is never below start.
            unsigned from = i == 0 ? 0 : mine[i - 1].end;
            bool line_end = t.find_first_of("\r\n", from) < mine[i].start;
            EXPECT_EQ(line_end, mine[i].after_line_end) << t << " at " << mine[i].start;
        }
        EXPECT_EQ(clang_tokens(t), cut) << t;
    }
}

TEST(C2pdbLexer, LeavesEverythingElseToTheCompiler) {
    const char* const texts[] = {
        "int a; /* c */",  "int a; // c",   "int a = 1 \\\n + 2;",
        "int a<:3:>;",     "a <% b %>",     "%: define X",
        "a ?\?= b",        "int \xc3\xa9;", "x = \"open",
        "x = 'o",          "x = ''",        "a @ b",
        "a ` b",           "c = u8'a';",    "n = 1'000;",
        "s = \"a\\\nb\";", "a::b",          "a :> b",
        "<<<<<<< HEAD",    "x = 1\\u00e9;", "x\\u00e9 = 1;",
    };
    for (const char* text : texts) {
        std::string t = text;
        std::vector<c2pdb::PlainToken> mine;
        EXPECT_FALSE(c2pdb::lex_plain_c(t.data(), t.size(), mine)) << t;
    }
    // The length is explicit because construction from a plain C string, as in the loop, would
    // stop at the NUL and test only "f(a ".
    std::string nul("f(a \0 b);", 9);
    std::vector<c2pdb::PlainToken> mine;
    EXPECT_FALSE(c2pdb::lex_plain_c(nul.data(), nul.size(), mine));
}

} // namespace

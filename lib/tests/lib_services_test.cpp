/*
 * Checks the printing, file, tokenizing, option-parsing and file-name helpers through their public
 * calls against literal results. Text printed in the test process is read back between
 * CaptureStdout and GetCapturedStdout. Calls that end the run go to a death-test child, where
 * endsRun turns the failure into exit status 1. File tests share one directory through the
 * fixture's path, write and read. The helpers tokens and parse flatten a whole tokenizer or parser
 * run into one value, so that tables and one-line checks can compare it.
 */
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "lib/FileName.h"
#include "lib/Filer.h"
#include "lib/Messages.h"
#include "lib/OptionsParser.h"
#include "lib/Tokenizer.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

// Messages go to standard output; death tests match standard error.
void stdoutToStderr() {
    // Flushed first, so that text already buffered still goes to the old standard output and
    // cannot get into the matched text.
    fflush(stdout);
    dup2(2, 1);
}

// A fresh directory for file tests, removed with its files afterwards.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp puts the chosen name over the X characters in place.
        char tmpl[] = "/tmp/tavo-l1-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string path(const char* name) const { return dir + "/" + name; }
    void write(const char* name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a test opens it.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string read(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir;
};

// Collects every token as a string of its own: the pointers lead into the tokenizer, which is gone
// on return. Only NULL ends the loop, so an empty token such as the one from "" is kept.
std::vector<std::string> tokens(const char* text, const char* delims, int strip) {
    std::vector<std::string> out;
    Tokenizer t(text, delims, strip);
    while (const char* s = t++) out.push_back(s);
    return out;
}

} // namespace

TEST(Messages, MsgAndMsgString) {
    CaptureStdout();
    // msg ends its text with a newline, msgString adds none; the joined output shows both.
    msg("a %d %s", 1, "b");
    msgString("no newline %c", 'x');
    EXPECT_EQ(GetCapturedStdout(), "a 1 b\nno newline x");
}

TEST(MessagesDeath, FatalExitsWithStatusOneAfterCleanUp) {
    EXPECT_EXIT(endsRun([&] {
                    stdoutToStderr();
                    // Handlers registered with atexit run only if the process leaves through exit.
                    // endsRun flushes standard output before that, which puts "bye 3" ahead of
                    // "cleanup".
                    atexit([] { fputs("cleanup\n", stderr); });
                    fatal("bye %d", 3);
                }),
                ::testing::ExitedWithCode(1), "^bye 3\ncleanup\n$");
    EXPECT_EXIT(endsRun([&] {
                    stdoutToStderr();
                    fatalRun("x");
                }),
                ::testing::ExitedWithCode(1), "^Runtime Error: x\n$");
}

TEST(Messages, TextHelpers) {
    char s[] = "ab.c1";
    // Works in place and returns its argument; characters other than letters stay, and NULL comes
    // back as NULL.
    EXPECT_EQ(toUpper(s), s);
    EXPECT_STREQ(s, "AB.C1");
    EXPECT_EQ(toUpper(nullptr), nullptr);

    int a = 1, b = 2;
    // The null pointer that ends the arguments is stored as well, so two entries give an array of
    // three. The caller releases it with delete[].
    void** arr = buildArrays(&a, &b, static_cast<void*>(nullptr));
    EXPECT_EQ(arr[0], &a);
    EXPECT_EQ(arr[1], &b);
    EXPECT_EQ(arr[2], nullptr);
    delete[] arr;
    // No limit on the number of entries: 128 pointers and the NULL.
    std::vector<int> many(128);
// Spell out 128 separate arguments: the last group, TAVO_P32(96), reaches TAVO_P8(120) and so ends
// at many[127].
#define TAVO_P8(b) \
    &many[b], &many[b + 1], &many[b + 2], &many[b + 3], &many[b + 4], &many[b + 5], &many[b + 6], &many[b + 7]
#define TAVO_P32(b) TAVO_P8(b), TAVO_P8(b + 8), TAVO_P8(b + 16), TAVO_P8(b + 24)
    void** big =
        buildArrays(TAVO_P32(0), TAVO_P32(32), TAVO_P32(64), TAVO_P32(96), static_cast<void*>(nullptr));
#undef TAVO_P32
#undef TAVO_P8
    for (int i = 0; i < 128; i++) EXPECT_EQ(big[i], &many[i]) << i;
    EXPECT_EQ(big[128], nullptr);
    delete[] big;
}

TEST_F(TempDir, TouchFile) {
    write("t", "old");
    // An existing file is emptied, not just opened; a missing directory gives 0.
    EXPECT_EQ(touchFile(path("t").c_str()), 1);
    EXPECT_EQ(read("t"), "");
    EXPECT_EQ(touchFile(path("no/such/t").c_str()), 0);
}

TEST_F(TempDir, FilerWritesAndReadsLines) {
    {
        Filer out(path("f").c_str(), 100, "w");
        EXPECT_EQ(out.writeLine("line %d", 1), 6);
        out.writeBlankLine();
        EXPECT_EQ(out.writeString("tail"), 4);
        EXPECT_EQ(out.writeBytes(const_cast<char*>("!\n"), 2), 2);
        EXPECT_EQ(out.getPosition(), 14);
    }
    EXPECT_EQ(read("f"), "line 1\n\ntail!\n");

    Filer in(path("f").c_str(), 100);
    std::vector<std::string> got;
    // hasMore is still true after "tail!", because the end of the file is noticed only by a read
    // that meets it. A text ending in a newline therefore gives one extra turn with an empty line.
    while (in.hasMore()) {
        int n = in.readLine();
        got.push_back(std::to_string(n) + ":" + in.getLine());
    }
    // The empty line gives 0 while the file goes on; the last 0 is end of file.
    EXPECT_EQ(got, (std::vector<std::string>{"6:line 1", "0:", "5:tail!", "0:"}));
    EXPECT_EQ(in.readLine(), 0);
}

TEST_F(TempDir, FilerKeepsLongLinesWhole) {
    std::string longLine(5000, 'x');
    write("f", "12345678\n" + longLine + "\nlast");
    CaptureStdout();
    // The size is only a starting one: the first line with its newline and terminator takes
    // exactly 10 bytes, the second needs far more.
    Filer in(path("f").c_str(), 10);
    EXPECT_EQ(in.readLine(), 8);
    // Each capture is ended before the next begins; only one may be open at a time.
    EXPECT_EQ(GetCapturedStdout(), "");
    CaptureStdout();
    EXPECT_EQ(in.readLine(), 5000);
    EXPECT_EQ(in.getLine(), longLine);
    // Read whole, so nothing to report.
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(in.readLine(), 4);
    EXPECT_STREQ(in.getLine(), "last");
    // Without a final newline the read of "last" itself meets the end of the file, so hasMore is
    // false at once.
    EXPECT_FALSE(in.hasMore());
}

TEST_F(TempDir, FilerOpensUnderTheDirectoryOrReportsTheName) {
    write("only-here", "x\n");
    std::string longDir = dir + "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(longDir.c_str(), 0700), 0);
    std::ofstream(longDir + "/deep") << "deep\n";

    // The file exists only in the test's directory, so the open succeeds through the last
    // argument.
    Filer viaDir("only-here", 10, "r", dir.c_str());
    EXPECT_EQ(viaDir.readLine(), 1);
    Filer viaLongDir("deep", 10, "r", longDir.c_str()); // path far beyond 100 bytes
    EXPECT_EQ(viaLongDir.readLine(), 4);

    CaptureStdout();
    // A Filer that could not open its file can still be called: reads and writes give 0 and the
    // position is -1. The message names the file as it was passed, without the directory.
    Filer none("missing-file", 10, "r", dir.c_str());
    EXPECT_EQ(GetCapturedStdout(), "Cannot open file: missing-file.\n");
    EXPECT_FALSE(none.hasMore());
    EXPECT_EQ(none.readLine(), 0);
    EXPECT_EQ(none.readBytes(3), 0);
    EXPECT_EQ(none.writeLine("x"), 0);
    EXPECT_EQ(none.writeString("x"), 0);
    EXPECT_EQ(none.writeBytes(const_cast<char*>("x"), 1), 0);
    none.writeBlankLine();
    EXPECT_EQ(none.getPosition(), -1);

    Filer noName(nullptr, 10);
    EXPECT_EQ(noName.readLine(), 0);
}

TEST_F(TempDir, FilerReadBytesAndEmptyWriteMessage) {
    write("b", "abcdef");
    Filer in(path("b").c_str(), 4);
    EXPECT_EQ(in.readBytes(3), 3);
    // Built from a pointer and a count, so the check does not rely on a terminator after the
    // bytes.
    EXPECT_EQ(std::string(in.getLine(), 3), "abc");
    EXPECT_EQ(in.readBytes(10), 3); // beyond the buffer size: grows
    EXPECT_EQ(std::string(in.getLine(), 3), "def");

    Filer out(path("e").c_str(), 4, "w");
    CaptureStdout();
    // An empty line returns 0 and is reported like a failed write. The errno value is not fixed
    // here, so rfind from position 0 compares only the start of the message.
    EXPECT_EQ(out.writeLine("%s", ""), 0);
    EXPECT_EQ(GetCapturedStdout().rfind("Error: writing to file: errno ", 0), 0u);
}

// Buffered lines that cannot be written when the file is closed are not
// lost in silence.
TEST(FilerStreams, FailedWriteAtCloseIsReported) {
    // This device opens normally but refuses written data with ENOSPC. The short line fits in the
    // stream's buffer, so writeLine still returns 6 and the error comes out when the block ends.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    CaptureStdout();
    {
        Filer full("/dev/full", 100, "w");
        EXPECT_EQ(full.writeLine("a line"), 6);
    }
    EXPECT_EQ(GetCapturedStdout(), "Error: writing to file: errno " + std::to_string(ENOSPC) + "\n");
}

TEST(FilerStreams, StandardOutputStaysOpenAfterTheFiler) {
    CaptureStdout();
    {
        // The name "-o" stands for standard output, which the Filer must not close when it goes.
        Filer out("-o", 10, "w");
        out.writeLine("to stdout");
    }
    msg("still here");
    EXPECT_EQ(GetCapturedStdout(), "to stdout\nstill here\n");
}

TEST_F(TempDir, FilerReadsStandardInput) {
    write("in", "from stdin\n");
    std::string p = path("in");
    EXPECT_EXIT(endsRun([&] {
                    // Runs in the child, so only its standard input is replaced. Status 2 marks a
                    // wrong line, apart from the 1 of a failed run.
                    int fd = open(p.c_str(), O_RDONLY);
                    dup2(fd, 0);
                    Filer in("-i", 100);
                    in.readLine();
                    exit(strcmp(in.getLine(), "from stdin") == 0 ? 0 : 2);
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST(Tokenizer, Cases) {
    using V = std::vector<std::string>;
    // In the row with an escaped quote, the first piece is "a with its opening quote. The cut is
    // undone and the piece extended to the escaped quote, which does not close it, then to b and
    // its closing quote. Stripping drops the outer quotes and the backslash, leaving a " b.
    struct Case {
        const char* text;
        const char* delims;
        int strip;
        V want;
    } cases[] = {
        {"a,,b", ",", 0, {"a", "b"}},
        {",,a,b,,", ",", 0, {"a", "b"}},
        {"", ",", 0, {}},
        {",,,", ",", 0, {}},
        {"key = \"two words\"", " =", 1, {"key", "two words"}},
        {"key = \"two words\"", " =", 0, {"key", "\"two words\""}},
        {"k \"a  =b\" z", " =", 1, {"k", "a  =b", "z"}},
        {"x\\\"y", " ", 1, {"x\"y"}},
        {"x\\\"y", " ", 0, {"x\\\"y"}},
        {"\"a \\\" b\" c", " ", 1, {"a \" b", "c"}},
        {"[section]", "[]", 0, {"section"}},
        // One quote alone, and unclosed quotes: nothing outside the token
        // is touched and the last character stays.
        {"key = \"", " =", 1, {"key", ""}},
        {"\"", " ", 1, {""}},
        {"\"abc", " ", 1, {"abc"}},
        {"a \"bc d  ", " ", 1, {"a", "bc d  "}},
        {"\"\"", " ", 1, {""}},
        {"\"\\\"", " ", 1, {"\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tokens(c.text, c.delims, c.strip), c.want);
    }
}

TEST(Tokenizer, NullTextLongTextAndLifetime) {
    // Compared with the earlier count, so other live tokenizers do not matter.
    int before = Tokenizer::instance;
    {
        Tokenizer none(nullptr, " ", 0);
        EXPECT_EQ(Tokenizer::instance, before + 1);
        EXPECT_EQ(none++, nullptr);
        EXPECT_EQ(none++, nullptr);
    }
    EXPECT_EQ(Tokenizer::instance, before);

    std::string big(20000, 'w');
    std::string text = big + " \"" + big + " " + big + "\"";
    std::vector<std::string> got = tokens(text.c_str(), " ", 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], big);
    EXPECT_EQ(got[1], big + " " + big);

    // Tokens stay valid while the tokenizer lives; tokenizers are independent.
    Tokenizer a("k1 v1", " ", 0);
    Tokenizer b("x,y", ",", 0);
    // The calls alternate and the texts are compared only afterwards: a token must survive later
    // advances of its own tokenizer, and neither may move the other's position.
    const char* k = a++;
    const char* x = b++;
    const char* v = a++;
    const char* y = b++;
    EXPECT_STREQ(k, "k1");
    EXPECT_STREQ(v, "v1");
    EXPECT_STREQ(x, "x");
    EXPECT_STREQ(y, "y");
    EXPECT_EQ(a++, nullptr);
}

namespace {
// Builds the argument array that main would get. The pointers lead into words, which must not
// change after construction.
struct Argv {
    std::vector<std::string> words;
    std::vector<char*> ptrs;
    explicit Argv(std::vector<std::string> w) : words(std::move(w)) {
        // Inserted before any pointer is taken, since inserting moves the other strings.
        words.insert(words.begin(), "tavo");
        for (auto& s : words) ptrs.push_back(&s[0]);
        // Ends the array as main's does; argc leaves it out because it counts words.
        ptrs.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words.size()); }
    char** argv() { return ptrs.data(); }
};

// Letters (with "=arg" for arguments) until -1, then "|" and the index.
std::string parse(std::vector<std::string> words, const char* options) {
    Argv a(std::move(words));
    OptionsParser p(a.argc(), a.argv(), options);
    std::string out;
    int c;
    while ((c = p.get()) != -1) {
        out += static_cast<char>(c);
        // An option without an argument adds its letter alone, so "so=x;v" reads as s, then o with
        // x, then v.
        if (p.getArgument()) out += std::string("=") + p.getArgument() + ";";
    }
    return out + "|" + std::to_string(p.getIndex());
}
} // namespace

TEST(OptionsParser, Cases) {
    // The index counts the program name as 0: -sv is 1, -o is 2, its argument out is 3, and the
    // first word left over is 4.
    EXPECT_EQ(parse({"-sv", "-o", "out", "a.c"}, "svo:"), "svo=out;|4");
    EXPECT_EQ(parse({"-ofile"}, "svo:"), "o=file;|2");
    EXPECT_EQ(parse({"-so", "x", "-v"}, "svo:"), "so=x;v|4");
    EXPECT_EQ(parse({}, "svo:"), "|1");
    EXPECT_EQ(parse({"a.c", "-s"}, "svo:"), "|1");
    // A lone "-" is a word, not an option.
    EXPECT_EQ(parse({"-s", "-", "-v"}, "svo:"), "s|2");
    // "--" ends the options and is no name itself.
    EXPECT_EQ(parse({"-s", "--", "-v"}, "svo:"), "s|3");
    EXPECT_EQ(parse({"--"}, "svo:"), "|2");
}

TEST(OptionsParserDeath, InvalidLettersAndMissingArguments) {
    auto run = [](std::vector<std::string> words) {
        stdoutToStderr();
        parse(std::move(words), "svo:");
    };
    EXPECT_EXIT(endsRun([&] { run({"-x"}); }), ::testing::ExitedWithCode(1), "^Invalid option: 'x'\n$");
    // The colon is in the option string only to mark that o takes an argument; it is no letter of
    // its own.
    EXPECT_EXIT(endsRun([&] { run({"-:"}); }), ::testing::ExitedWithCode(1), "^Invalid option: ':'\n$");
    EXPECT_EXIT(endsRun([&] { run({"---"}); }), ::testing::ExitedWithCode(1), "^Invalid option: '-'\n$");
    EXPECT_EXIT(endsRun([&] {
                    run({"-s", "-o"});
                }),
                ::testing::ExitedWithCode(1), "^Missing option argument: 'o'\n$");
}

TEST(TranslateFilename, Patterns) {
    // %b gives the name up to its last dot and %s what follows it; capitals give the same in upper
    // case. A dot before the last slash starts no suffix, so dir.d/foo stays whole.
    struct Case {
        const char* pattern;
        const char* name;
        int ok;
        const char* want;
    } cases[] = {
        {"%b.ad.%s", "foo.c", 1, "foo.ad.c"},
        {"%B_%s", "src/x.c", 1, "SRC/X_c"},
        {"%b|%s|%S", "dir/foo.tar.gz", 1, "dir/foo.tar|gz|GZ"},
        {"[%b][%s]", "Makefile", 1, "[Makefile][]"},
        {"[%b][%s]", "dir.d/foo", 1, "[dir.d/foo][]"},
        {"[%b][%s]", "a.", 1, "[a][]"},
        {"plain", "x.c", 1, "plain"},
        {"%x", "x.c", 0, "unchanged"},
        {"a%", "x.c", 0, "unchanged"},
        {"%b%%", "x.c", 0, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
        // Filled beforehand to show that a rejected pattern returns 0 and leaves the result
        // untouched.
        OXRString r("unchanged");
        EXPECT_EQ(translateFilename(c.pattern, c.name, r), c.ok);
        EXPECT_STREQ(r, c.want);
    }
    std::string longName = std::string(3000, 'n') + ".c";
    OXRString r;
    ASSERT_EQ(translateFilename(std::string(600, 'p').append("%b.%S").c_str(), longName.c_str(), r), 1);
    // 600 letters from the pattern, 3000 from the name, and 2 for ".C".
    EXPECT_EQ(r.length(), 600 + 3000 + 2);
}

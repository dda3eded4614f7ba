// Init and control files: the line format, sections, INCLUDE, replacement of
// keys, and the failures that end the run.

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "translator/driver/InitFile.h"
#include "translator/driver/InitFileCheck.h"
#include "translator/driver/tests/DriverTestSupport.h"

using namespace drivertest;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries entriesOf(InitManager& m, const char* section) {
    Entries e;
    m.selectSection(section);
    while (m.more()) {
        StringPair* p = m.next();
        e.emplace_back(static_cast<const char*>(*p), static_cast<const char*>(p->getValue()));
    }
    return e;
}

std::vector<std::string> sectionNames(InitManager& m) {
    std::vector<std::string> v;
    OXRListIterator it(m.getSections());
    while (it) v.push_back(static_cast<const char*>(static_cast<InitSection*>(it++)->name));
    return v;
}

class InitFile : public WorkDir {
protected:
    // Loads `text` as tavo.init (home: dir/home) and returns the manager.
    InitManager& load(const std::string& text, const std::string& control = "") {
        writeFile(path("tavo.init"), text);
        manager.init(control.c_str(), "tavo.init", path("home").c_str());
        return manager;
    }
    InitManager manager;
};

TEST_F(InitFile, EntryLines) {
    struct {
        const char* line;
        Entries expected;
    } cases[] = {
        {"a=1", {{"a", "1"}}},
        {"a = 1", {{"a", "1"}}},
        {"a 1", {{"a", "1"}}},
        {"\ta\t=\t1   ", {{"a", "1"}}},
        {"a", {{"a", ""}}},
        {"a = \"x y\"", {{"a", "x y"}}},
        {"a = x y", {{"a", "x"}}},
        {"a = \"say \\\"hi\\\"\"", {{"a", "say \"hi\""}}},
        {"\"k k\" = v", {{"k k", "v"}}},
        {"; a comment = 1", {}},
        {";a=1", {}},
        {"a = ;x", {{"a", ""}}},
        {"a = \";x\"", {{"a", ""}}},
        {"   ", {}},
        {"= 1", {{"1", ""}}},
        // An unclosed quote ends with the line.
        {"a = \"open", {{"a", "open"}}},
        {"\"open", {{"open", ""}}},
    };
    for (auto& c : cases) {
        InitManager m;
        writeFile(path("t.init"), std::string("[S]\n") + c.line + "\n");
        m.init("", "t.init", "");
        EXPECT_EQ(entriesOf(m, "S"), c.expected) << c.line;
    }
}

TEST_F(InitFile, SectionHeaders) {
    InitManager& m = load(
        "[GENERAL\n"
        "a = 1\n"
        "[ MODULES ] trailing text\n"
        "b = 2\n"
        "[general]\n"
        "INCLUDE = nothing.init\n"
        "[S][T]\n"
        "c = 3\n"
        "[[U]]\n"
        "d = 4\n"
        "[GENERAL]\n"
        "e = 5\n");
    EXPECT_EQ(sectionNames(m), (std::vector<std::string>{"GENERAL", " MODULES ", "general", "S", "U"}));
    // A repeated header continues its section.
    EXPECT_EQ(entriesOf(m, "GENERAL"), (Entries{{"a", "1"}, {"e", "5"}}));
    // In any other section INCLUDE is an ordinary key.
    EXPECT_EQ(entriesOf(m, "general"), (Entries{{"INCLUDE", "nothing.init"}}));
    EXPECT_EQ(entriesOf(m, "S"), (Entries{{"c", "3"}}));
    EXPECT_EQ(entriesOf(m, "U"), (Entries{{"d", "4"}}));
    // A section that does not exist leaves nothing to walk.
    EXPECT_TRUE(entriesOf(m, "MODULES").empty());
    EXPECT_FALSE(m.more());
    EXPECT_EQ(m.next(), nullptr);
}

TEST_F(InitFile, RepeatedKeysAndControlFile) {
    writeFile(path("ctl"), "[S]\nb = control\nz = 9\n[NEW]\nn = 1\n");
    InitManager& m = load("[S]\na = 1\nb = 2\nc = 3\na = 4\n", "ctl");
    // The later entry wins and sits at its own position; the control file
    // reopens sections of the init file.
    EXPECT_EQ(entriesOf(m, "S"), (Entries{{"c", "3"}, {"a", "4"}, {"b", "control"}, {"z", "9"}}));
    EXPECT_EQ(entriesOf(m, "NEW"), (Entries{{"n", "1"}}));

    OXRString v;
    EXPECT_EQ(m.getString("S", "a", v), 1);
    EXPECT_EQ(v, "4");
    v = "unchanged";
    EXPECT_EQ(m.getString("S", "missing", v), 0);
    EXPECT_EQ(m.getString("NOPE", "a", v), 0);
    EXPECT_EQ(v, "unchanged");
    EXPECT_EQ(m.getString("S", "missing"), "");
    int n = 0;
    EXPECT_EQ(m.getInteger("S", "z", n), 1);
    EXPECT_EQ(n, 9);
    m.unload();
    EXPECT_TRUE(sectionNames(m).empty());
}

TEST_F(InitFile, LargeSectionKeepsOrderAndLastEntries) {
    // 100,000 lines over 60,000 keys, so that keys come back at the head,
    // the tail, next to each other and after the entry that followed them.
    // The expected section: each key once, with its last value, in the
    // order of the last entries.
    std::mt19937 random(12345);
    std::string text = "[BIG]\n";
    std::map<std::string, std::pair<int, std::string>> last; // key: line, value
    for (int line = 0; line < 100000; line++) {
        int k = line < 1000 ? line : static_cast<int>(random() % 60000);
        if (line % 5000 == 1) k = 0; // the head, many times
        std::string key = "k" + std::to_string(k), value = "v" + std::to_string(line);
        text += key + " = " + value + "\n";
        if (line % 7 == 3) { // the tail again at once
            text += key + " = " + value + "b\n";
            value += "b";
        }
        last[key] = {line, value};
    }
    std::vector<std::pair<int, std::pair<std::string, std::string>>> byLine;
    for (auto& e : last) byLine.push_back({e.second.first, {e.first, e.second.second}});
    std::sort(byLine.begin(), byLine.end());
    Entries expected;
    for (auto& e : byLine) expected.push_back(e.second);

    InitManager& m = load(text);
    EXPECT_EQ(entriesOf(m, "BIG"), expected);
    for (const char* key : {"k0", "k999", "k59999"}) {
        OXRString v;
        ASSERT_EQ(m.getString("BIG", key, v), 1) << key;
        EXPECT_EQ(std::string(v), last[key].second);
    }
    OXRString v;
    EXPECT_EQ(m.getString("BIG", "k60000", v), 0);
}

TEST_F(InitFile, IncludeLoadsAtThatPoint) {
    std::filesystem::create_directories(path("home"));
    writeFile(path("one.init"), "[S]\nfrom_one = 1\n");
    writeFile(path("home/two.init"), "[T]\nfrom_two = 2\n[GENERAL]\nINCLUDE three.init\n");
    writeFile(path("three.init"), "[S]\nfrom_three = 3\n");
    writeFile(path("home/home_only"), "[H]\nh = 1\n");
    InitManager& m = load(
        "[GENERAL]\n"
        "INCLUDE one.init\n"
        "include = home_only\n" // not found under its name, found in home
        "Include \"two.init\"\n"
        "after = yes\n");
    EXPECT_EQ(entriesOf(m, "S"), (Entries{{"from_one", "1"}, {"from_three", "3"}}));
    EXPECT_EQ(entriesOf(m, "H"), (Entries{{"h", "1"}}));
    EXPECT_EQ(entriesOf(m, "T"), (Entries{{"from_two", "2"}}));
    // Reading goes on in the including file's section; INCLUDE is not kept.
    EXPECT_EQ(entriesOf(m, "GENERAL"), (Entries{{"after", "yes"}}));
}

TEST_F(InitFile, LongLineIsOneEntry) {
    std::string longValue(5000, 'v');
    testing::internal::CaptureStdout();
    InitManager& m = load("[S]\nk = " + longValue + "\nnext = 1\n");
    // One entry, and no message: nothing went wrong.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(entriesOf(m, "S"), (Entries{{"k", longValue}, {"next", "1"}}));
}

TEST_F(InitFile, CrlfLineEnds) {
    writeFile(path("inc.init"), "[S]\r\nc = 3\r\n");
    InitManager& m = load("[GENERAL]\r\nINCLUDE = inc.init\r\n[S]\r\na = 1\r\nb = \"x y\"\r\n\r\n");
    EXPECT_EQ(sectionNames(m), (std::vector<std::string>{"GENERAL", "S"}));
    EXPECT_EQ(entriesOf(m, "S"), (Entries{{"c", "3"}, {"a", "1"}, {"b", "x y"}}));
}

TEST_F(InitFile, Failures) {
    std::filesystem::create_directories(path("adir"));
    writeFile(path("self.init"), "[GENERAL]\nINCLUDE = ./self.init\n");
    writeFile(path("a.init"), "[GENERAL]\nINCLUDE = b.init\n");
    writeFile(path("b.init"), "[GENERAL]\nINCLUDE = a.init\n");
    writeFile(path("headless.init"), "; comment first is fine\nkey = 1\n");
    writeFile(path("inc_headless.init"), "[GENERAL]\nINCLUDE = headless.init\n");
    writeFile(path("good.init"), "[S]\na = 1\n");
    writeFile(path("ctl_headless"), "x = 1\n");
    writeFile(path("noname.init"), "[]\na = 1\n");
    writeFile(path("emptyinc.init"), "[GENERAL]\nINCLUDE = ;x\n");
    writeFile(path("incfifo.init"), "[GENERAL]\nINCLUDE = fifo\n");
    // A binary file reaches the terminal escaped and cut short.
    writeFile(path("binary.init"),
              std::string("\x7f"
                          "ELF\x02\x01\tx") +
                  std::string(200, 'A') + "\n");
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    struct {
        const char* init;
        const char* control;
        const char* message;
    } cases[] = {
        {"missing.init", "",
         "^Cannot find the initialization file: missing.init; it is neither in the working directory \\(.*/"
         "missing.init\\) nor in the tavo home that the variable TAVO names \\(.*/home/missing.init\\); "
         ".*/home "
         "is no directory. Set TAVO to the tavo home, the directory with bin/, include/, lib/ and "
         "tavo.init.\n$"},
        {"good.init", "missing.ctl",
         "^Cannot find the initialization file: missing.ctl; it is neither in the working directory \\(.*/"
         "missing.ctl\\) nor in the tavo home that the variable TAVO names \\(.*/home/missing.ctl\\); "
         ".*/home "
         "is no directory.\n$"},
        {"self.init", "", "^The initialization file ./self.init includes itself \\(INCLUDE cycle\\)\n$"},
        {"a.init", "", "^The initialization file a.init includes itself \\(INCLUDE cycle\\)\n$"},
        {"headless.init", "",
         "^headless.init, line 2: The following init line must be headed by a section:\n key = 1\n$"},
        {"inc_headless.init", "",
         "^headless.init, line 2: The following init line must be headed by a section:\n key = 1\n$"},
        {"good.init", "ctl_headless",
         "^ctl_headless, line 1: The following init line must be headed by a section:\n x = 1\n$"},
        {"noname.init", "", "^noname.init, line 1: The following init line names no section:\n \\[\\]\n$"},
        {"binary.init", "",
         "^binary.init, line 1: The following init line must be headed by a section:\n "
         "\\\\x7fELF\\\\x02\\\\x01\\\\tx(A){72}\\.\\.\\. \\(208 bytes\\)\n$"},
        {"adir", "", "^The initialization file adir is not a regular file.\n$"},
        // A FIFO would wait for a writer for ever, wherever it is named.
        {"fifo", "", "^The initialization file fifo is not a regular file.\n$"},
        {"good.init", "fifo", "^The initialization file fifo is not a regular file.\n$"},
        {"incfifo.init", "", "^The initialization file fifo is not a regular file.\n$"},
        {"emptyinc.init", "",
         "^emptyinc.init, line 2: The following init line names no file to include:\n INCLUDE = ;x\n$"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.init);
        InitManager m;
        expectFatal([&] { m.init(c.control, c.init, path("home").c_str()); }, c.message);
    }
}

} // namespace

// The word a misspelling most likely meant: one slip in a short word, up
// to three in a long one, case ignored, a swap of neighbours one edit.
TEST(InitFileCheck, NearestWord) {
    const std::vector<std::string> words = {"CPP",    "cpp",   "grad_max", "INACTIVE_FUNCTIONS",
                                            "prefix", "scalb", "scale"};
    struct {
        const char* word;
        const char* want;
    } cases[] = {
        {"cp", "cpp"}, // equally close: the one of the same case
        {"CP", "CPP"},
        {"grad_mx", "grad_max"},
        {"gard_max", "grad_max"}, // a swap
        {"INACTIVE_FUNCTION", "INACTIVE_FUNCTIONS"},
        {"inactive_functions", "INACTIVE_FUNCTIONS"},
        {"prefx", "prefix"},
        {"scal", "scalb"}, // equally close: the first in text order
        {"x", ""},
        {"grad", ""},
        {"totally_else", ""},
    };
    for (auto& c : cases) EXPECT_EQ(InitFileCheck::nearest(c.word, words), c.want) << c.word;
    EXPECT_EQ(InitFileCheck::distance("abc", "acb"), 1u);
    EXPECT_EQ(InitFileCheck::distance("", "ab"), 2u);
}

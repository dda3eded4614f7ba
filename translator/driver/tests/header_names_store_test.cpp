// The header check's answer kept between runs: used again only while every
// file and directory it depends on is as it was, and never when the file
// holding it is damaged or made for another key.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "translator/driver/HeaderNamesStore.h"

namespace {

// Drives a stored answer through real files: the fixture builds a small tree of headers and search
// directories in a fresh temporary directory, save() writes an entry for it, and loads() reads it
// back through a second store object made from the key. The tests alter the tree, the entry's text
// or the key between these calls and expect the load to fail. Entry names are relative, so both
// helpers depend on the working directory that SetUp() chooses. The last test needs no tree and
// gives literal text to the parsers of line markers and search reports.
class HeaderNamesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/tavo_names_store_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_NE(getcwd(old, sizeof old), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(mkdir((dir + "/sys").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir + "/sys/bits").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir + "/early").c_str(), 0755), 0);
        // This directory is searched before sys but holds no m.h yet. A file put here later would
        // win the lookup of <bits/m.h>, although no file that was read has changed.
        ASSERT_EQ(mkdir((dir + "/early/bits").c_str(), 0755), 0);
        write(dir + "/sys/math.h", "#include <bits/m.h>\n");
        write(dir + "/sys/bits/m.h", "double sin(double);\n");
        // An hour old: an answer is not kept while what it read is newer
        // than a moment before it was computed.
        for (const char* p : {"/sys/math.h", "/sys/bits/m.h", "/sys/bits", "/sys", "/early/bits", "/early"})
            age(dir + p);
        read = {dir + "/sys/math.h", dir + "/sys/bits/m.h"};
        // In search order. The last directory does not exist on purpose: its later appearance must
        // make the entry stale too.
        dirs = {dir + "/early", dir + "/sys", dir + "/missing"};
        answer.macros = {"M_PI", "DERIV_val"};
        answer.runtimeNames = {"ad_grad_zero"};
        answer.systemNames = {"sin"};
        answer.complaint = "a warning\n";
    }
    void TearDown() override {
        // Leaves the temporary tree before it is deleted, so that the process does not stay in a
        // directory that is gone.
        ASSERT_EQ(chdir(old), 0);
        (void)system(("rm -rf '" + dir + "'").c_str());
    }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static void age(const std::string& path) {
        struct timespec t[2];
        clock_gettime(CLOCK_REALTIME, &t[0]);
        t[0].tv_sec -= 3600;
        // utimensat() takes the access time first and the modification time second; both go back
        // by the same 3600 seconds.
        t[1] = t[0];
        utimensat(AT_FDCWD, path.c_str(), t, 0);
    }
    // Writes the entry as a run does; false when there is none to write.
    static bool save(const HeaderNamesStore::Answer& a, const std::vector<std::string>& files,
                     const std::vector<std::string>& searched, const std::string& key = "key") {
        HeaderNamesStore store(key);
        std::string text = store.entry(a, files, searched);
        // An empty text is how the store declines to keep an answer. Nothing is written then, so
        // an entry saved earlier would still be on disk.
        if (text.empty()) return false;
        write(store.fileName(), text);
        return true;
    }
    bool loads(const std::string& key = "key") {
        HeaderNamesStore::Answer got;
        if (!HeaderNamesStore(key).load(got)) return false;
        // These checks do not stop the function: an entry that is accepted with wrong contents
        // fails the test here and still returns true.
        EXPECT_EQ(got.macros, answer.macros);
        EXPECT_EQ(got.runtimeNames, answer.runtimeNames);
        EXPECT_EQ(got.systemNames, answer.systemNames);
        EXPECT_EQ(got.complaint, answer.complaint);
        return true;
    }
    std::string dir;
    char old[PATH_MAX];
    std::vector<std::string> read, dirs;
    HeaderNamesStore::Answer answer;
};

TEST_F(HeaderNamesStoreTest, KeptWhileNothingItReadChanged) {
    HeaderNamesStore store("key");
    ASSERT_TRUE(save(answer, read, dirs));
    // 12 is the length of ".tavo.names.", so only the fixed start of the name is compared and not
    // the part after it.
    EXPECT_EQ(store.fileName().compare(0, 12, ".tavo.names."), 0);
    EXPECT_TRUE(loads());
    // Another key names another file; this one's text under its name is
    // not taken either.
    EXPECT_FALSE(loads("other key"));
    std::ifstream in(store.fileName());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The refusal above could come merely from a file that is not there. With the text of "key"
    // copied to the other key's name, the file exists and is whole, so the text itself must tell
    // which key it was made for.
    write(HeaderNamesStore("other key").fileName(), text);
    EXPECT_FALSE(loads("other key"));
}

TEST_F(HeaderNamesStoreTest, AChangeToWhatItDependsOnIsSeen) {
    struct Change {
        const char* what;
        std::string path, text;
    } changes[] = {
        {"a header read", "/sys/bits/m.h", "double sin(double); double cos(double);\n"},
        {"a header in an earlier directory's subdirectory", "/early/bits/m.h", "\n"},
        {"a search directory that was missing", "/missing", ""},
        {"a header beside the one read", "/sys/bits/n.h", "\n"},
        {"a header in the working directory", "/bits/m.h", "\n"},
    };
    for (const Change& c : changes) {
        // Each round saves afresh and loads once before the change, so a refusal afterwards comes
        // from this round's change and not from what the round before left behind.
        ASSERT_TRUE(save(answer, read, dirs)) << c.what;
        ASSERT_TRUE(loads()) << c.what;
        std::string path = dir + c.path;
        if (c.path == "/missing") {
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        } else {
            mkdir((dir + "/bits").c_str(), 0755);
            write(path, c.text);
        }
        EXPECT_FALSE(loads()) << c.what;
        if (c.path == "/sys/bits/m.h")
            write(path, "double sin(double);\n");
        else
            (void)system(("rm -rf '" + path + "'").c_str());
        (void)system(("rm -rf '" + dir + "/bits'").c_str());
        // Undoing a change gives the touched files and directories new times, and the next save()
        // would be declined for them. math.h is left out because no round writes to it.
        for (const char* p : {"/sys/bits/m.h", "/sys/bits", "/sys", "/early/bits", "/early"}) age(dir + p);
    }
}

TEST_F(HeaderNamesStoreTest, ADamagedOrUnfinishedFileIsNotTaken) {
    HeaderNamesStore store("key");
    ASSERT_TRUE(save(answer, read, dirs));
    std::ifstream in(store.fileName());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(loads());
    std::string flipped = text;
    // Turns M_PI into N_PI without changing the length, which a check of the size alone would
    // miss. The index relies on the entry spelling macro names as plain text.
    flipped[text.find("M_PI")] = 'N';
    // Half the text, one byte short, one letter changed, empty, and a line too many: both
    // shortened and lengthened files must be refused.
    for (const std::string& bad : {text.substr(0, text.size() / 2), text.substr(0, text.size() - 1), flipped,
                                   std::string(), text + "x\n"}) {
        write(store.fileName(), bad);
        EXPECT_FALSE(loads()) << bad.size();
    }
}

TEST_F(HeaderNamesStoreTest, NotKeptWhenItCannotBeToldAgain) {
    // A header read that is not there, a preprocessor without a search
    // list, a header changed a moment ago.
    std::vector<std::string> gone = read;
    gone.push_back(dir + "/sys/gone.h");
    EXPECT_FALSE(save(answer, gone, dirs));
    EXPECT_FALSE(save(answer, read, {}));
    // The rewrite gives math.h the present time in place of the hour-old one from SetUp(), which
    // is enough for the store to decline.
    write(dir + "/sys/math.h", "#include <bits/m.h>\n\n");
    EXPECT_FALSE(save(answer, read, dirs));
    // None of the three declined saves wrote a file, so there is nothing to load.
    EXPECT_FALSE(loads());
}

TEST(HeaderNamesStore, TheFilesOfLineMarkersAndTheSearchListOfAReport) {
    std::string text =
        "# 0 \"probe.c\"\n# 0 \"<built-in>\"\n#define X 1\n# 1 \"/usr/include/math.h\" 1 3 4\n"
        "# 1 \"/usr/include/a \\\"q\\\".h\" 1\n# 5 \"/usr/include/math.h\" 2\nint x;\n";
    // math.h has two markers but is listed once, at its first place. <built-in> is no file and is
    // dropped, the #define line is passed over, and the escaped quotes come back as plain ones.
    EXPECT_EQ(HeaderNamesStore::filesOfLineMarkers(text),
              (std::vector<std::string>{"probe.c", "/usr/include/math.h", "/usr/include/a \"q\".h"}));
    std::string report =
        "Using built-in specs.\n"
        "ignoring nonexistent directory \"/usr/local/include/x86_64-linux-gnu\"\n"
        " /usr/lib/gcc/x86_64-linux-gnu/12/cc1 -E -quiet -v empty.c\n"
        "#include \"...\" search starts here:\n"
        " inc\n"
        "#include <...> search starts here:\n"
        " /usr/lib/gcc/x86_64-linux-gnu/12/include\n"
        " /usr/include\n"
        "End of search list.\n";
    // The ignored directory is listed as well, since creating it later would change where headers
    // are found. It comes first because the report names it first; the quote and angle lists
    // follow in their order.
    EXPECT_EQ(HeaderNamesStore::searchDirsOfReport(report),
              (std::vector<std::string>{"/usr/local/include/x86_64-linux-gnu", "inc",
                                        "/usr/lib/gcc/x86_64-linux-gnu/12/include", "/usr/include"}));
    // Only the first word of the cc1 line is taken, without its options.
    EXPECT_EQ(HeaderNamesStore::compilerOfReport(report), "/usr/lib/gcc/x86_64-linux-gnu/12/cc1");
    // A report cut short names no directory: nothing can be kept.
    EXPECT_TRUE(HeaderNamesStore::searchDirsOfReport(report.substr(0, report.find("End"))).empty());
}

} // namespace

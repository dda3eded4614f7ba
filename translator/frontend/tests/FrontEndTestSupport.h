#ifndef TAVO_TRANSLATOR_FRONTEND_TESTS_SUPPORT_H
#define TAVO_TRANSLATOR_FRONTEND_TESTS_SUPPORT_H

// Helpers of the front-end tests: C text through the parser of the tavo
// home into a loaded database file, in a working directory of the test's
// own.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pdb/classes/dbclasses.h"

namespace fetest {

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WorkDir : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tavo_frontend_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Parses C text (already preprocessed) with the home's c2pdb and opens
    // it as a one-file project; file 0 is returned selected.
    DbFile* load(const std::string& name, const std::string& text) {
        writeFile(name + "_2.c", text);
        std::string c2pdb = std::string(TAVO_HOME_DIR) + "/bin/" + TAVO_TEST_ARCH + "/c2pdb";
        std::string cmd = "'" + c2pdb + "' '" + name + "_2.c' >c2pdb.log 2>&1";
        if (system(cmd.c_str()) != 0) {
            ADD_FAILURE() << "c2pdb failed: " << readFile("c2pdb.log");
            return nullptr;
        }
        writeFile(name + "_2.proj", name + "_2.dep\n\n");
        project = new DbProject((name + "_2.proj").c_str());
        return project->file(0);
    }

    std::string dir;
    std::filesystem::path old;
    DbProject* project = nullptr;
};

}  // namespace fetest

#endif

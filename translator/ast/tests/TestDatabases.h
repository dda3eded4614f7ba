#ifndef TAVO_TRANSLATOR_AST_TESTS_TESTDATABASES_H
#define TAVO_TRANSLATOR_AST_TESTS_TESTDATABASES_H

// The tree's tests read real database files: each unit (a name and its C
// text) is preprocessed and compiled by c2pdb in a new directory under
// /tmp (dir), and the project of the databases in the order given is
// opened. NULL when c2pdb is not built (the tests then skip) or a step
// failed (recorded as a failure).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "pdb/classes/dbclasses.h"

inline DbProject* openTestDatabases(const char* stem,
                                    const std::vector<std::pair<std::string, const char*>>& units,
                                    std::string& dir) {
    dir.clear();
    std::string c2pdb = std::string(TAVO_HOME_DIR) + "/bin/" TAVO_TEST_ARCH "/c2pdb";
    if (access(c2pdb.c_str(), X_OK) != 0) return nullptr;
    std::string tmpl = std::string("/tmp/") + stem + "_XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        ADD_FAILURE() << "cannot make " << tmpl;
        return nullptr;
    }
    dir = name.data();
    std::string proj;
    for (const auto& u : units) {
        std::ofstream(dir + "/" + u.first + ".c") << u.second;
        std::string cmd = "cd '" + dir + "' && cc -E " + u.first + ".c > " + u.first + ".c_2.c && '" + c2pdb +
            "' " + u.first + ".c_2.c";
        if (system(cmd.c_str()) != 0) {
            ADD_FAILURE() << cmd;
            return nullptr;
        }
        proj += dir + "/" + u.first + ".c_2.dep\n";
    }
    std::ofstream(dir + "/p.proj") << proj;
    return new DbProject((dir + "/p.proj").c_str());
}

inline void removeTestDatabases(const std::string& dir) {
    if (!dir.empty()) (void)system(("rm -rf '" + dir + "'").c_str());
}

#endif

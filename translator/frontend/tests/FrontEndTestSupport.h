#ifndef TAVO_TRANSLATOR_FRONTEND_TESTS_SUPPORT_H
#define TAVO_TRANSLATOR_FRONTEND_TESTS_SUPPORT_H

// Helpers of the front-end tests: C text through the parser of the tavo
// home into a loaded database file, in a working directory of the test's
// own. The files and the directory are the driver tests', the rest the
// tree tests' (treetest).

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "pdb/classes/dbclasses.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/tests/TreeTestSupport.h"
#include "translator/driver/Driver.h"
#include "translator/driver/tests/DriverTestSupport.h"
#include "translator/frontend/Pdb2TranslationUnit.h"

namespace fetest {

using drivertest::readFile;
using drivertest::writeFile;

class WorkDir : public drivertest::WorkDir {
protected:
    WorkDir() : drivertest::WorkDir("tavo_frontend_test") {}

    // Parses C text (already preprocessed) with the home's c2pdb, or C++
    // text with its cxx2pdb, and opens it as a one-file project; file 0 is
    // returned selected.
    DbFile* load(const std::string& name, const std::string& text, const std::string& parser = "c2pdb") {
        writeFile(name + "_2.c", text);
        std::string c2pdb = std::string(TAVO_HOME_DIR) + "/bin/" + TAVO_TEST_ARCH + "/" + parser;
        std::string cmd = "'" + c2pdb + "' '" + name + "_2.c' >c2pdb.log 2>&1";
        if (system(cmd.c_str()) != 0) {
            ADD_FAILURE() << parser << " failed: " << readFile("c2pdb.log");
            return nullptr;
        }
        writeFile(name + "_2.proj", name + "_2.dep\n\n");
        project = new DbProject((name + "_2.proj").c_str());
        return project->file(0);
    }

    DbProject* project = nullptr;
};

// A working directory and a run of the test's own, where a loaded file is
// converted to a unit, kept in `unit` until the test ends.
class ConvertingTest : public WorkDir {
protected:
    void TearDown() override {
        if (unit) treetest::releaseTrees({unit});
        unit = nullptr;
        WorkDir::TearDown();
    }

    // The file f of the source name converted; the unit's text.
    std::string unitText(const std::string& name, DbFile* f) {
        Init_Unparser();
        Pdb2TranslationUnit conv(program, run.stateManager, OXRString(name.c_str()), f);
        unit = conv.getUnit();
        return treetest::text(*unit);
    }

    TAVO run; // its options start afresh
    Program program;
    TranslationUnit* unit = nullptr;
};

} // namespace fetest

#endif

// The converters over database files that cxx2pdb writes from small C++
// sources, read under -C: each shape of the C++ subset reaches the tree
// without an internal error, and the flags the front end records.

#include <string>
#include <vector>

#include "FrontEndTestSupport.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/Driver.h"
#include "translator/driver/StateManager.h"
#include "translator/ast/Program.h"
#include "translator/frontend/Pdb2TranslationUnit.h"
#include "translator/ast/TranslationUnit.h"

using namespace treetest;

namespace {

class CxxConverterTest : public fetest::ConvertingTest {
protected:
    void SetUp() override {
        fetest::ConvertingTest::SetUp();
        run.stateManager.optionFlags |= 1 << OPT_CPLUSPLUS;
    }

    // C++ text as tavo -C runs it (preprocess.pl, c++ -E, cxx2pdb),
    // converted; the unit is kept in `unit` and its text returned.
    std::string convert(const std::string& text) {
        fetest::writeFile("t.cpp", text);
        fetest::writeFile("macros", "");
        std::string pp = "perl '" + std::string(TAVO_HOME_DIR) +
            "/bin/preprocess.pl' t.cpp t.cpp_1.c 0 1 ., ., '' macros >pp.log 2>&1 && "
            "c++ -E t.cpp_1.c > t.cpp_pre.c 2>cpp.log";
        if (system(pp.c_str()) != 0) {
            ADD_FAILURE() << fetest::readFile("pp.log") << fetest::readFile("cpp.log");
            return "";
        }
        DbFile* f = load("t.cpp", fetest::readFile("t.cpp_pre.c"), "cxx2pdb");
        if (f == nullptr) return "";
        messages = fetest::readFile("c2pdb.log");
        return unitText("t.cpp", f);
    }

    std::string messages; // what cxx2pdb printed
};

// The library headers of a C++ program convert without a message; their C
// functions reach the translator as functions of a system header.
TEST_F(CxxConverterTest, LibraryHeadersConvertSilentlyAndTheirCFunctionsAreSystemFunctions) {
    std::string out = convert(
        "#include <cmath>\n#include <cstdio>\n#include <cstdlib>\n#include <iostream>\n#include <vector>\n"
        "double f(double x) { return std::sqrt(x) + sqrt(x); }\n"
        "int main() { printf(\"%g\\n\", f(4.0)); return 0; }\n");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(messages, "");
    for (const char* name : {"printf", "sqrt"}) {
        DbSymbol* s = findSymbol(project->file(0), name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_TRUE(isPdbFlag(s, SYM_SYSTEM_HEADER)) << name;
        EXPECT_TRUE(isPdbFlag(s, SYM_INACTIVE)) << name;
    }
    EXPECT_NE(out.find("#include <cmath>"), std::string::npos) << out;
    // std::sqrt is the C function itself.
    EXPECT_EQ(out.find("std::"), std::string::npos) << out;
    EXPECT_NE(out.find("return sqrt("), std::string::npos) << out;
}

// Every shape of the C++ subset, as the front-end tests' programs hold it,
// read into the tree: no internal error, and the pieces that show the
// shape was read as such.
TEST_F(CxxConverterTest, EveryShapeOfTheSubsetReachesTheTree) {
    struct Row {
        const char* program;
        std::vector<std::string> pieces;
    } rows[] = {
        {"cxx_classes.cpp",
         {"class Account", "public:", "protected:", "private:", "acc.deposit(2.5)", "p->deposit(1.5)"}},
        {"cxx_const_member.cpp", {"class Gauge", "g.bump()", "fixed.scaled(0.5)"}},
        // The mem-initializers run in the fields' order: second first.
        {"cxx_constructors.cpp",
         {"Pair(0.5, 0.5).sum()", "= Pair(1.5, 2.0)", "= Cell(4, 10.0)",
          "second) = DERIV_val(b) * 2.0; DERIV_val(first) ="}},
        {"cxx_member_calls.cpp", {"b->scale(0.5)", "u.dot(v)", "pv->dot(u)"}},
        {"cxx_this.cpp", {"steps = steps + 1", "twice() + twice()"}},
        {"cxx_references.cpp", {"&a,", "&acc,"}},
        {"cxx_extern_c.cpp", {"extern \"C\""}},
        {"cxx_cmath.cpp", {"return (((sqrt("}},
        {"cxx_bool.cpp", {"bool flag = true, other = false", "nullptr", "(int )a"}},
    };
    for (const Row& r : rows) {
        std::string out =
            convert(fetest::readFile(std::string(TAVO_SOURCE_DIR) + "/tests/frontend/" + r.program));
        ASSERT_NE(unit, nullptr) << r.program;
        EXPECT_EQ(messages, "") << r.program;
        std::string flat;
        for (char c : out)
            if (c != ' ' && c != '\n' && c != '\t') flat += c;
        for (const std::string& piece : r.pieces) {
            std::string p;
            for (char c : piece)
                if (c != ' ') p += c;
            EXPECT_NE(flat.find(p), std::string::npos) << r.program << ": missing " << piece << " in:\n"
                                                       << out;
        }
        EXPECT_EQ(out.find("std::"), std::string::npos) << r.program;
        delete project;
        project = nullptr;
        treetest::releaseTrees({unit});
        unit = nullptr;
    }
}

} // namespace

// The converters over database files that cxx2pdb writes from small C++
// sources, read under -C: each shape of the C++ subset reaches the tree
// without an internal error, and the flags the front end records.

#include <string>

#include "FrontEndTestSupport.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/Driver.h"
#include "translator/driver/RunOptions.h"
#include "translator/frontend/Program.h"
#include "translator/frontend/StatementConverter.h"
#include "translator/frontend/TranslationUnit.h"

namespace {

class CxxConverterTest : public fetest::WorkDir {
protected:
    void SetUp() override {
        fetest::WorkDir::SetUp();
        savedOptions = g_tavo.stateManager.optionFlags;
        g_tavo.stateManager.optionFlags |= 1 << OPT_CPLUSPLUS;
    }
    void TearDown() override {
        g_tavo.stateManager.optionFlags = savedOptions;
        fetest::WorkDir::TearDown();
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
        if (f == nullptr)
            return "";
        messages = fetest::readFile("c2pdb.log");
        Init_Unparser();
        Pdb2TranslationUnit conv(program, g_tavo.stateManager, OXRString("t.cpp"), f);
        unit = conv.getUnit();
        std::string out;
        UnparseState us;
        us.setFlags(UNPARSE_NO_BRACES);
        unit->DeclarationList::unparse(&out, us);
        return out;
    }
    DbSymbol* symbol(const std::string& name) {
        for (DbSymbol* s = project->file(0)->firstSymbol(); s != nullptr; s = s->nextInFile())
            if (s->identifier() != nullptr && name == s->identifier())
                return s;
        return nullptr;
    }

    int savedOptions = 0;
    std::string messages;  // what cxx2pdb printed
    Program program;
    TranslationUnit* unit = nullptr;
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
        DbSymbol* s = symbol(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_TRUE(isPdbFlag(s, SYM_SYSTEM_HEADER)) << name;
        EXPECT_TRUE(isPdbFlag(s, SYM_INACTIVE)) << name;
    }
    EXPECT_NE(out.find("#include <cmath>"), std::string::npos) << out;
    // std::sqrt is the C function itself.
    EXPECT_EQ(out.find("std::"), std::string::npos) << out;
    EXPECT_NE(out.find("return sqrt("), std::string::npos) << out;
}

}  // namespace

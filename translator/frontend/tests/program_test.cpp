// Program and TranslationUnit: the generated init and final functions and
// the calls between units, the output names, and post-processing with its
// failures.

#include <sys/stat.h>

#include <string>

#include "FrontEndTestSupport.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/symbols/Type.h"
#include "pdb/db/variants.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/Driver.h"
#include "translator/ast/Program.h"
#include "translator/driver/OutputFiles.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/unparse/OutputFile.h"

using namespace treetest;

namespace {

class ProgramTest : public fetest::WorkDir {
protected:
    void SetUp() override {
        fetest::WorkDir::SetUp();
        // New function symbols go into the current database file.
        ASSERT_NE(load("x.c", "int x;\n"), nullptr);
        a = new TranslationUnit(program, OXRString("a.c"));
        b = new TranslationUnit(program, OXRString("b.c"));
        program.addUnit(*a);
        program.addUnit(*b);
    }
    void TearDown() override {
        // The program leaves its units and its header to whoever made them.
        std::vector<Node*> units{a, b};
        if (!Program::getHeader().isNull()) units.push_back(&Program::getHeader());
        releaseTrees(units);
        fetest::WorkDir::TearDown();
    }
    TAVO run; // the test's own: its options start afresh
    Program program;
    TranslationUnit* a = nullptr;
    TranslationUnit* b = nullptr;
};

TEST_F(ProgramTest, OtherUnitsInitAndFinalFunctionsAreCalledByTheMainOnes) {
    EXPECT_EQ(&Program::getMainUnit(), b);
    EXPECT_EQ(std::string(a->initFuncName()), "AD_Init_a_46_c_");
    EXPECT_EQ(std::string(a->finalFuncName()), "AD_Final_a_46_c_");
    EXPECT_EQ(std::string(b->initFuncName()), "AD_Init");
    a->addToInitFunc(*new StringDeclaration(OXRString("a_ready = 1;")));
    a->addToFinalFunc(*new StringDeclaration(OXRString("a_ready = 0;")));
    Program::addToInitFunc(*new StringDeclaration(OXRString("main_ready = 1;")));
    std::string ta = squeeze(text(*a)), tb = squeeze(text(*b));
    EXPECT_NE(ta.find("voidAD_Init_a_46_c_(){a_ready=1;"), std::string::npos) << text(*a);
    EXPECT_NE(ta.find("voidAD_Final_a_46_c_(){a_ready=0;"), std::string::npos) << text(*a);
    EXPECT_NE(tb.find("voidAD_Init(){AD_Init_a_46_c_();main_ready=1;"), std::string::npos) << text(*b);
    EXPECT_NE(tb.find("voidAD_Final(){AD_Final_a_46_c_();"), std::string::npos) << text(*b);
    EXPECT_TRUE(a->pinitFunc->isFlag(NODE_NO_AUGMENT));
    // The functions of the other file are declared before the main unit
    // calls them.
    EXPECT_NE(tb.find("voidAD_Init_a_46_c_();voidAD_Init(){"), std::string::npos) << text(*b);
    EXPECT_NE(tb.find("voidAD_Final_a_46_c_();voidAD_Final(){"), std::string::npos) << text(*b);
    EXPECT_EQ(ta.find("voidAD_Init_a_46_c_();"), std::string::npos) << text(*a);
}

TEST_F(ProgramTest, UnderMpiTheMainInitHandsItsArgumentsOn) {
    run.stateManager.optionFlags = 1 << OPT_MPI;
    a->addToInitFunc(*new StringDeclaration(OXRString("a_ready = 1;")));
    std::string ta = squeeze(text(*a)), tb = squeeze(text(*b));
    EXPECT_NE(ta.find("voidAD_Init_a_46_c_(int*pargc,char***pargv)"), std::string::npos) << text(*a);
    EXPECT_NE(tb.find("voidAD_Init_a_46_c_(int*,char***);voidAD_Init(int*pargc,char***pargv){AD_Init_a_46_c_("
                      "pargc,pargv);"),
              std::string::npos)
        << text(*b);
    // A parameter list that the modules add after the two (one text with
    // commas of its own) keeps every separator.
    Program::addInitFuncParam(*new StringDeclaration(OXRString("double* seed, int n")));
    EXPECT_NE(squeeze(text(*b)).find("voidAD_Init(int*pargc,char***pargv,double*seed,intn){"),
              std::string::npos)
        << text(*b);
}

TEST_F(ProgramTest, DeclarationsOfOtherUnitsFunctionsCarryThePrefix) {
    run.stateManager.prefix = "ad_";
    a->addToFinalFunc(*new StringDeclaration(OXRString("a_ready = 0;")));
    run.stateManager.prefix = "";
    EXPECT_NE(squeeze(text(*b)).find("voidad_AD_Final_a_46_c_();voidAD_Final(){"), std::string::npos)
        << text(*b);
}

TEST_F(ProgramTest, NoSpecialFunctionsOptionWritesNoAdInitAndNamesEachUnitsOwn) {
    run.stateManager.optionFlags = 1 << OPT_NO_SPECIAL_FUNCS;
    Program::addToInitFunc(*new StringDeclaration(OXRString("module_code = 1;")));
    EXPECT_EQ(b->pinitFunc, nullptr);
    // A unit's own static initialization still makes its function, named
    // after the unit also in the main unit, since a run without -t writes
    // the program's AD_Init; the user is told to call it from there.
    testing::internal::CaptureStdout();
    a->addToInitFunc(*new StringDeclaration(OXRString("a_static = 2;")));
    b->addToFinalFunc(*new StringDeclaration(OXRString("b_static = 0;")));
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Add the call 'AD_Init_a_46_c_()' to the main init function!"), std::string::npos)
        << said;
    EXPECT_NE(said.find("Add the call 'AD_Final_b_46_c_()' to the main cleanup function!"), std::string::npos)
        << said;
    std::string ta = squeeze(text(*a)), tb = squeeze(text(*b));
    EXPECT_NE(ta.find("voidAD_Init_a_46_c_(){a_static=2;"), std::string::npos) << text(*a);
    EXPECT_NE(tb.find("voidAD_Final_b_46_c_(){b_static=0;"), std::string::npos) << text(*b);
    EXPECT_EQ(tb.find("AD_Init"), std::string::npos) << text(*b);
}

TEST_F(ProgramTest, MainDeclarationWithHeaderIsDefinedInMainAndDeclaredExternInTheHeader) {
    program.addToHeader(OXRString("#define AD_X 1"));
    VarDeclaration* v =
        new VarDeclaration(*new DeclSpec(getSimpleType(T_INT), 0),
                           *new Declarator(getSimpleType(T_INT), OXRString("counter"), Expression::nil));
    program.appendMainDeclarationWithHeader(*v);
    program.appendMainDeclarationWithHeader(*new StringDeclaration(OXRString("int ad_line;")));
    std::string tb = squeeze(text(*b)), th = squeeze(text(Program::getHeader()));
    EXPECT_NE(tb.find("intcounter;"), std::string::npos) << text(*b);
    EXPECT_EQ(tb.find("extern"), std::string::npos) << text(*b);
    EXPECT_NE(th.find("#defineAD_X1externintcounter;intad_line;"), std::string::npos)
        << text(Program::getHeader());
    EXPECT_NE(tb.find("intad_line;"), std::string::npos);
    EXPECT_TRUE(Program::getHeader().isHeader());
}

TEST(OutputName, Patterns) {
    EXPECT_EQ(std::string(OutputFiles::outputName("%b.ad.%s", "foo.c")), "foo.ad.c");
    EXPECT_EQ(std::string(OutputFiles::outputName("%b_d.%s", "dir.x/foo.c")), "dir.x/foo_d.c");
    expectFatal([&] { OutputFiles::outputName("%b.%q", "foo.c"); }, "filename_trans pattern \"%b.%q\"");
    // The source is never the output.
    expectFatal([&] { OutputFiles::outputName("%b.%s", "foo.c"); }, "source itself");
}

// Post-processing through stand-ins of the two programs in a home of the
// test's own: each step's status is checked and the output is replaced
// only when both succeeded.
class PostprocessTest : public fetest::WorkDir {
protected:
    void SetUp() override {
        fetest::WorkDir::SetUp();
        mkdir("home", 0755);
        mkdir("home/bin", 0755);
        run.home = (dir + "/home").c_str();
        run.perlCommand = "perl";
        fetest::writeFile("out.c", "int x;\n");
    }
    void program(const char* name, const std::string& body) {
        std::string p = dir + "/home/bin/" + name;
        fetest::writeFile(p, body);
        chmod(p.c_str(), 0755);
    }
    TAVO run; // the test's own, with a home of its own
};

TEST_F(PostprocessTest, SuccessReplacesTheOutputAndRemovesTheRawFile) {
    program("postprocess.pl",
            "my ($o, $i, $r) = @ARGV; open(I, '<', $i); open(R, '>', $r); print R 'pp ', <I>;\n");
    program("run-fold-c", "#!/bin/sh\necho \"level $2\"; cat \"$3\"\n");
    std::string part = run.outputs.stage("out.c");
    fetest::writeFile(part, "int x;\n");
    OutputFile::postprocess("out.c", part);
    run.outputs.commit();
    EXPECT_EQ(fetest::readFile("out.c"), "level -reportonce\npp int x;\n");
    EXPECT_FALSE(std::filesystem::exists("out.c.raw"));
    EXPECT_FALSE(std::filesystem::exists(part + ".raw"));
    run.stateManager.optionFlags = 1 << OPT_KEEP_RAW;
    part = run.outputs.stage("out.c");
    fetest::writeFile(part, "int y;\n");
    OutputFile::postprocess("out.c", part);
    // Nothing is in place before the run has succeeded.
    EXPECT_EQ(fetest::readFile("out.c"), "level -reportonce\npp int x;\n");
    EXPECT_FALSE(std::filesystem::exists("out.c.raw"));
    run.outputs.commit();
    EXPECT_EQ(fetest::readFile("out.c"), "level -reportonce\npp int y;\n");
    EXPECT_EQ(fetest::readFile("out.c.raw"), "pp int y;\n");
}

TEST_F(PostprocessTest, AFailingStepEndsTheRunAndLeavesNoOutput) {
    // The step fails in a run that ends with the failure, as main's does,
    // and takes its files along; the output of an earlier run stays.
    auto failingRun = [&](const char* pattern) {
        expectFatal(
            [&] {
                TAVO failing;
                failing.home = run.home;
                failing.perlCommand = run.perlCommand;
                std::string part = failing.outputs.stage("out.c");
                fetest::writeFile(part, "int y;\n");
                OutputFile::postprocess("out.c", part);
            },
            pattern);
        EXPECT_EQ(fetest::readFile("out.c"), "int x;\n");
        for (auto& e : std::filesystem::directory_iterator("."))
            EXPECT_TRUE(e.path().filename() == "out.c" || e.path().filename() == "home") << e.path();
    };
    program("postprocess.pl", "my ($o, $i, $r) = @ARGV; open(R, '>', $r); print R 'partial';\n");
    program("run-fold-c", "#!/bin/sh\necho partial\nexit 3\n");
    failingRun("^Post-processing of out.c failed \\(run-fold-c\\)");
    program("postprocess.pl", "exit 2;\n");
    failingRun("postprocess.pl");
}

} // namespace

// Module passes over fake module programs (shell scripts) in a scratch
// working directory: the exchange files, the bindings sent and read back,
// and every way a module can fail.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "oxr/Module.h"
#include "translator/augment/ModulePass.h"
#include "translator/driver/ModuleManager.h"
#include "translator/driver/tests/DriverTestSupport.h"

using namespace drivertest;

namespace {

// Gives each test a module table and a pass over it. entry fills the table, and binds holds the
// pairs to send.
class ModulePassTest : public WorkDir {
protected:
    ModulePassTest() : WorkDir("tavo_modpass") {}

    // A module entry running `script` (written to `path`), selected at
    // position `pos` (1-based) of the manager.
    ModuleInfo* entry(const char* name, const std::string& path, const std::string& script, int pos) {
        // The first line lets the system start the script directly, as runProgram uses no shell of
        // its own.
        writeFile(path, "#!/bin/sh\n" + script, true);
        std::string spec = "deriv,x";
        ModuleInfo* m = new ModuleInfo(name, spec.c_str());
        m->programPath = path.c_str();
        // Position 1 reads file 0 and writes file 1; position 2 reads file 1 and writes file 2.
        // Calls must come in the order of the positions, because process runs the table in list
        // order and reads back the file numbered by the table's count.
        ModuleManager::buildFilename(pos - 1, m->inFile);
        ModuleManager::buildFilename(pos, m->outFile);
        owned.add(m);
        mm.add(m);
        return m;
    }
    // Declared before pass, which keeps a reference to it and so must be destroyed first.
    ModuleManager mm;
    ModulePass pass{mm};
    OXRList owned{LIST_OWNS_ELEMENTS};
    OXRList binds{LIST_OWNS_ELEMENTS};
};

// Frees result trees: each with its children, then its next siblings.
void freeTrees(OXR* t) {
    // The sibling link is read before the node is deleted. Recursion goes down the children, while
    // the loop handles siblings, so a long statement list does not deepen the stack.
    while (t) {
        OXR* next = t->nextSibling();
        freeTrees(t->firstChild());
        delete t;
        t = next;
    }
}

// BIND_T carries the bindings and is not handed back as a tree: readers of this text get ASSGN_T
// followed by STMTS_T.
const char* const result =
    "[ BIND_T [+ AD_DERIV_ORDER = 1 +] [+ AD_TYPE_int = scope=global  type=integer  shape=scalar +]  ] \n"
    "[ ASSGN_T [ LOC_T [+ LINK_A = 1 +]  ] [ CONST_T [+ VALUE_A = 2.0 +]  ]  ] \n"
    "[ STMTS_T  ] \n";

TEST_F(ModulePassTest, TwoModulesChainTheExchangeFilesAndTheLastOneIsRead) {
    entry("a", dir + "/a.sh", "cp \"$1\" \"$2\"\n", 1);
    writeFile("canned", result);
    // cmp makes the second script fail unless file 1 equals file 0, so success shows that the
    // first module ran before it and that its output was passed on.
    entry("b", dir + "/b.sh", "cmp -s \"$1\" " + exchangeName(0) + " && cp canned \"$2\"\n", 2);
    binds.add(new StringPair("AD_DERIV_ORDER", "1"));
    binds.add(new StringPair("grad_max", "2"));
    binds.add(new StringPair("AD_DERIV_ORDER", "3")); // a later pair replaces an earlier one
    OXR* tree = new OXR(ASSGN_T);
    OXRList returned(LIST_OWNS_ELEMENTS);
    OXR* r = pass.process(tree, binds, &returned);
    // The replaced AD_DERIV_ORDER takes the place of its last pair, after grad_max, rather than
    // its first.
    EXPECT_EQ(readFile(exchangeName(0)),
              "[ BIND_T [+ grad_max = 2 +] [+ AD_DERIV_ORDER = 3 +]  ] \n[ ASSGN_T  ] \n");
    EXPECT_EQ(readFile(exchangeName(1)), readFile(exchangeName(0)));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type(), ASSGN_T);
    ASSERT_NE(r->nextSibling(), nullptr);
    EXPECT_EQ(r->nextSibling()->type(), STMTS_T);
    EXPECT_EQ(r->nextSibling()->nextSibling(), nullptr);
    ASSERT_EQ(returned.getCount(), 2);
    // Returned bindings keep the order of the text. This value also shows that inner '=' signs and
    // double blanks survive the reading.
    StringPair* second = static_cast<StringPair*>(returned.getHead()->getNext()->getData());
    EXPECT_STREQ(*second, "AD_TYPE_int");
    EXPECT_STREQ(second->getValue(), "scope=global  type=integer  shape=scalar");
    // The exchange files stay.
    EXPECT_EQ(access(exchangeName(2).c_str(), F_OK), 0);
    // process takes over neither the tree it is given nor the result trees, so both are freed
    // here.
    delete tree;
    freeTrees(r);
}

TEST_F(ModulePassTest, NoTreeSendsTheBindingsAloneAndNullReturnedIsAllowed) {
    entry("a", "./a.sh", "cp \"$1\" \"$2\"\n", 1);
    binds.add(new StringPair("AD_PREFIX", ""));
    // The copied file holds bindings but no tree, hence a null result that is not an error.
    EXPECT_EQ(pass.process(nullptr, binds, nullptr), nullptr);
    EXPECT_EQ(readFile(exchangeName(0)), "[ BIND_T [+ AD_PREFIX =  +]  ] \n");
}

TEST_F(ModulePassTest, ShellCharactersInTheProgramPathAreHarmless) {
    // Had a shell seen this path, the touch commands in it would have created the two files looked
    // for below.
    std::string odd = dir + "/my dir;touch pwned;$(touch pwned2)";
    ASSERT_EQ(mkdir(odd.c_str(), 0755), 0);
    entry("a", odd + "/mod 'x'.sh", "cp \"$1\" \"$2\"\n", 1);
    pass.process(nullptr, binds, nullptr);
    // The output must exist as well: missing pwned files would prove nothing if the program had
    // not run.
    EXPECT_NE(access(exchangeName(1).c_str(), F_OK), -1);
    EXPECT_EQ(access("pwned", F_OK), -1);
    EXPECT_EQ(access("pwned2", F_OK), -1);
}

TEST_F(ModulePassTest, NonZeroStatusEndsTheRun) {
    // The script writes a complete output before exit 3, so the status alone ends the run.
    entry("fwd", "./fwd.sh", "cp \"$1\" \"$2\"; exit 3\n", 1);
    expectFatal([&] { pass.process(nullptr, binds, nullptr); },
                "Error in executing the fwd Module \\(file name: \\./fwd\\.sh\\)");
}

TEST_F(ModulePassTest, ProgramThatCannotStartEndsTheRun) {
    entry("fwd", "./fwd.sh", "", 1);
    ModuleInfo* m = static_cast<ModuleInfo*>(owned.getHead()->getData());
    // The entry is redirected to a file that does not exist. A failed start gives a nonzero status
    // and thus the same message as a failing program.
    m->programPath = "./missing";
    expectFatal([&] { pass.process(nullptr, binds, nullptr); },
                "Error in executing the fwd Module \\(file name: \\./missing\\)");
}

TEST_F(ModulePassTest, ModuleThatWritesNothingNeverHandsOverAnEarlierResult) {
    // A complete result of an earlier pass is in place.
    writeFile(exchangeName(1), result);
    // The script succeeds without writing. process has removed file 1 beforehand, so the check
    // after the program finds no file instead of the planted result.
    entry("lazy", "./lazy.sh", "exit 0\n", 1);
    expectFatal([&] { pass.process(nullptr, binds, nullptr); }, "Module error: lazy wrote no output");
}

TEST_F(ModulePassTest, EmptyOutputIsNoOutput) {
    // The redirection creates a file of 0 bytes, which reaches the size check rather than the
    // existence check.
    entry("empty", "./empty.sh", ": > \"$2\"\n", 1);
    expectFatal([&] { pass.process(nullptr, binds, nullptr); }, "Module error: empty wrote no output");
}

TEST_F(ModulePassTest, MalformedOutputIsAModuleErrorNamingTheModule) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"[ BIND_T  ] \n[ ASSGN_T [ LOC_T [+ LINK_A = 1 +]  ] ", "tree 2 is cut off"},
        {"[ BIND_T  ] \n[ ASSGN_T [+ LINK_A = 1", "tree 2 is cut off inside an attribute"},
        {"[ FOO_T [ ( ] ]", "tree 1: \"\\(\" is not a node type"},
        {"[ BIND_T [+ novalue +] ]", "attribute \"novalue\" is not of the form"},
        {"[", "tree 1 is cut off"},
    };
    for (const Case& c : cases) {
        // The text travels in a file of its own, so its brackets and quotes need no quoting in the
        // script. The copy ends with status 0 and is not empty, which leaves the fault to the
        // reading.
        writeFile("canned", c.text);
        ModuleManager m2;
        OXRList own(LIST_OWNS_ELEMENTS);
        writeFile("w.sh", "#!/bin/sh\ncp canned \"$2\"\n", true);
        ModuleInfo* e = new ModuleInfo("writer", "deriv,./w.sh");
        own.add(e);
        ModuleManager::buildFilename(0, e->inFile);
        ModuleManager::buildFilename(1, e->outFile);
        m2.add(e);
        // The pattern is a regular expression: the process number varies from run to run, and one
        // module makes file 1 the last. The case messages are appended to it, so their special
        // characters are escaped.
        std::string pattern =
            std::string("Module error: the output of writer \\(\\.tavo\\.[0-9]+\\.oxr1\\) is malformed: .*") +
            c.message;
        expectFatal([&] { ModulePass(m2).process(nullptr, binds, nullptr); }, pattern.c_str());
    }
}

TEST(ReadExchangeText, AcceptsWhatTheWriterWrites) {
    // Starts non-empty, so that the check below shows a successful reading clears it.
    std::string fault = "x";
    Module in(nullptr, nullptr, nullptr);
    // Empty text and faulty text both give null; only the fault string tells them apart.
    EXPECT_EQ(modulepass::readExchangeText(in, "", fault), nullptr);
    EXPECT_EQ(fault, "");
    OXR* trees = modulepass::readExchangeText(in, result, fault);
    EXPECT_EQ(fault, "");
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(trees->type(), ASSGN_T);
    ASSERT_NE(trees->nextSibling(), nullptr);
    EXPECT_EQ(trees->nextSibling()->type(), STMTS_T);
    freeTrees(trees);
    const char* v = nullptr;
    // The bindings belong to the Module and can still be read after the trees are freed.
    EXPECT_TRUE(in.getBinding("AD_TYPE_int", &v));
    EXPECT_STREQ(v, "scope=global  type=integer  shape=scalar");
    // Values with blanks, '=' and an empty attribute.
    Module in2(nullptr, nullptr, nullptr);
    // The name ends at the first " = ", so the second one stays in the value. The empty attribute
    // is passed over without a fault.
    EXPECT_EQ(modulepass::readExchangeText(in2, "[ BIND_T [+ a = x = y z +] [+  +] ]", fault), nullptr);
    EXPECT_EQ(fault, "");
    EXPECT_TRUE(in2.getBinding("a", &v));
    EXPECT_STREQ(v, "x = y z");
}

// Every fault is told with the tree it is in, and nothing of the text is
// handed out.
TEST(ReadExchangeText, TellsTheFirstFaultAndTheTreeItIsIn) {
    // The text is a std::string because the last case holds a NUL. Its length of 25 is given
    // explicitly, as a C string would end at the NUL; the byte position 18 counts from zero.
    struct Case {
        std::string text;
        const char* fault;
    } cases[] = {
        {"[", "tree 1 is cut off (the text ends where a node type is expected)"},
        {"[ ASSGN_T [ VAL_T  ]  ] \n[ ASSGN_T [",
         "tree 2 is cut off (the text ends where a node type is expected)"},
        {"[ FOO_T [ ( ] ]", "tree 1: \"(\" is not a node type"},
        {"[ BIND_T  ] \n[ ASSGN_T [ LOC_T [+ LINK_A = 1 +]  ] ",
         "tree 2 is cut off (the text ends inside it)"},
        {"[ BIND_T  ] \n[ ASSGN_T [+ LINK_A = 1", "tree 2 is cut off inside an attribute"},
        {"[ ASSGN_T [+", "tree 1 is cut off inside an attribute"},
        {"[ ASSGN_T  ] [ BIND_T [+ novalue +] ]",
         "tree 2: attribute \"novalue\" is not of the form name = value"},
        {"[ ASSGN_T [+ a=1 +] ]", "tree 1: attribute \"a=1\" is not of the form name = value"},
        {std::string("[ ASSGN_T [+ A = x\0y +] ]", 25), "it holds a NUL byte (at byte 18)"},
    };
    for (const Case& c : cases) {
        // A new reader for each case keeps bindings or trees of one text from affecting the next.
        Module in(nullptr, nullptr, nullptr);
        std::string fault;
        EXPECT_EQ(modulepass::readExchangeText(in, c.text, fault), nullptr) << c.text;
        EXPECT_EQ(fault, c.fault) << c.text;
    }
}

} // namespace

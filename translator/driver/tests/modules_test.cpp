// The module table: entries, selection, program lookup, orders and
// exchange files.

#include <string>
#include <vector>

#include "oxr/Module.h"
#include "translator/driver/Driver.h"
#include "translator/driver/ModuleManager.h"
#include "translator/driver/tests/DriverTestSupport.h"

using namespace drivertest;

namespace {

// Follows module entries from their text to a selection that is ready to run: a line is parsed
// into kind, order and program, the chosen names are resolved to program paths, and each gets its
// exchange files. The first test builds ModuleInfo objects directly; the others use a fixture
// whose select() writes an init file, loads it and initialises the manager from
// ModuleManager::ofRun(). That manager is shared, so a reference kept from one select() shows the
// state after the next, and some tests rely on this.
TEST(ModuleSpecification, Table) {
    // Blanks, tabs and commas separate fields in any mixture. Without a number the order is 1,
    // while a written 0 stays 0; "12x" reads as 12 and 99999999999 is held at 2147483647. Words
    // after the program are dropped.
    struct {
        const char* spec;
        ModuleKind kind;
        int order;
        const char* program;
    } cases[] = {
        {"deriv 2 ./fwd", MODULE_KIND_DERIV, 2, "./fwd"},
        {"deriv,./fwd", MODULE_KIND_DERIV, 1, "./fwd"},
        {"other,\t3\tprog extra", MODULE_KIND_OTHER, 3, "prog"},
        {"adj 12x p", MODULE_KIND_ADJ, 12, "p"},
        {"  deriv ,, 0 , /abs/p", MODULE_KIND_DERIV, 0, "/abs/p"},
        {"deriv 99999999999 p", MODULE_KIND_DERIV, 2147483647, "p"},
    };
    for (auto& c : cases) {
        ModuleInfo m("name", c.spec);
        EXPECT_EQ(m, "name");
        EXPECT_EQ(m.kind, c.kind) << c.spec;
        EXPECT_EQ(m.order, c.order) << c.spec;
        EXPECT_EQ(m.programPath, c.program) << c.spec;
        EXPECT_EQ(m.standalone, 1);
        EXPECT_EQ(m.module, nullptr);
        // Parsing alone assigns no exchange file; that waits until the entry is selected.
        EXPECT_EQ(m.inFile, "");
    }
    // In "deriv 2" the number is taken as the order, which leaves no program. "Deriv" fails
    // because the kind is matched with its case.
    for (const char* bad : {"deriv", "deriv 2", "Deriv ./fwd", "", " , ", "fwd"})
        expectFatal([&] { ModuleInfo("k", bad); },
                    std::string("^Invalid module entry in the control file \n\tk=") + bad + "\n$");
}

class ModuleTable : public WorkDir {
protected:
    void SetUp() override {
        WorkDir::SetUp();
        home = path("home");
        // Set here rather than trusting the test environment to carry
        // TAVO_ARCH.
        arch = TAVO_TEST_ARCH;
        TAVO::ofRun().arch = TAVO_TEST_ARCH;
        std::filesystem::create_directories(home + "/bin/" + arch);
    }
    // Loads `init` and selects `names` with the -o value `order`.
    ModuleManager& select(const std::string& init, std::vector<std::string> names, int order = -1) {
        writeFile(path("m.init"), init);
        // The same InitManager serves every call in a test, so the entries of the previous init
        // text have to go before the new text is loaded.
        files.unload();
        files.init("", "m.init", home.c_str());
        // The list owns the strings added below and frees them when select() returns.
        OXRList selected(LIST_OWNS_ELEMENTS);
        for (auto& n : names) selected.add(new OXRString(n.c_str()));
        ModuleManager::ofRun().init(files, home.c_str(), selected, order);
        return ModuleManager::ofRun();
    }
    std::string home, arch;
    InitManager files;
};

TEST_F(ModuleTable, ProgramLookup) {
    const std::string script = "#!/bin/sh\nexit 0\n";
    writeFile(path("here"), script, true);
    // "here" also exists in the working directory, and "inbin" in both bin and its architecture
    // directory, so the paths expected below show which place wins.
    writeFile(home + "/bin/here", script, true);
    writeFile(home + "/bin/inbin", script, true);
    writeFile(home + "/bin/" + arch + "/inarch", script, true);
    writeFile(home + "/bin/" + arch + "/inbin", script, true);
    ModuleManager& m = select(
        "[MODULES]\n"
        "bare = deriv,here\n"
        "rel = deriv,./here\n"
        "abs = deriv," +
            path("here") +
            "\n"
            "bin = deriv,inbin\n"
            "arch = deriv,inarch\n",
        {"bare", "rel", "abs", "bin", "arch"});
    ASSERT_EQ(m.count(), 5);
    // Found as written (a bare name runs from where it was found), else
    // under the home's bin, else under its architecture directory.
    auto program = [&m](int i) { return std::string(m.selected(i)->programPath); };
    EXPECT_EQ(program(0), "./here");
    EXPECT_EQ(program(1), "./here");
    EXPECT_EQ(program(2), path("here"));
    // The copy in the architecture directory loses to the one directly under bin.
    EXPECT_EQ(program(3), home + "/bin/inbin");
    EXPECT_EQ(program(4), home + "/bin/" + arch + "/inarch");
    // Five modules have the indexes 0 to 4; the first index past them gives null.
    EXPECT_EQ(m.selected(5), nullptr);
    EXPECT_EQ(std::string(m.moduleDir), home + "/bin");
}

TEST_F(ModuleTable, ExchangeFilesAndOrder) {
    writeFile(path("p"), "#!/bin/sh\n", true);
    const std::string init = "[MODULES]\na = deriv,2,./p\nb = other,./p\nc = deriv,./p\n";
    ModuleManager& m = select(init, {"a", "b"});
    ASSERT_EQ(m.count(), 2);
    // The modules form a chain: number i reads file i and writes file i + 1. Here a reads 0 and
    // writes 1, then b reads 1 and writes 2.
    EXPECT_EQ(std::string(static_cast<const char*>(m.selected(0)->inFile)), exchangeName(0));
    EXPECT_EQ(std::string(static_cast<const char*>(m.selected(0)->outFile)), exchangeName(1));
    EXPECT_EQ(std::string(static_cast<const char*>(m.selected(1)->inFile)), exchangeName(1));
    EXPECT_EQ(std::string(static_cast<const char*>(m.selected(1)->outFile)), exchangeName(2));
    // Without -o the last selected module's order is the run's.
    EXPECT_EQ(m.getOrder(), 1);
    EXPECT_EQ(select(init, {"b", "a"}).getOrder(), 2);
    // With -o every selected entry and the run take it.
    select(init, {"a", "c"}, 3);
    EXPECT_EQ(m.getOrder(), 3);
    EXPECT_EQ(m.selected(0)->order, 3);
    EXPECT_EQ(m.selected(1)->order, 3);
    // Selection order, not table order; the table keeps file order.
    select(init, {"c", "a"});
    EXPECT_EQ(*m.selected(0), "c");
    // All three entries stay in the table although only two are selected.
    EXPECT_EQ(m.getAvailable().getCount(), 3);
    OXRString name;
    ModuleManager::buildFilename(12, name);
    EXPECT_EQ(std::string(static_cast<const char*>(name)), exchangeName(12));
}

// An in-process module joins the table without changing the selection; once
// selected it gets its exchange files as any entry, without a program.
TEST_F(ModuleTable, InProcessModules) {
    writeFile(path("p"), "#!/bin/sh\n", true);
    ModuleManager& m = select("[MODULES]\na = deriv,2,./p\n", {"a"});
    Module object(nullptr, nullptr);
    m.addModule("inproc", 3, &object);
    m.addAllIntegrated();
    ASSERT_EQ(m.getAvailable().getCount(), 2);
    ASSERT_EQ(m.count(), 1);
    // The new entry joins at the tail, after those read from the init file.
    auto* added = static_cast<ModuleInfo*>(m.getAvailable().getTail()->getData());
    EXPECT_EQ(*added, "inproc");
    EXPECT_EQ(added->standalone, 0);
    EXPECT_EQ(added->kind, MODULE_KIND_DERIV);
    EXPECT_EQ(added->order, 3);
    // The entry holds the address of the caller's object and not a copy, so the object has to
    // outlive its use through the table.
    EXPECT_EQ(added->module, &object);
    EXPECT_EQ(added->programPath, "");
    OXRString a("a"), inproc("inproc"), unknown("zz");
    // a is selected, but it runs as a separate program, so it does not count as integrated.
    EXPECT_FALSE(m.isIntegrated(a));
    EXPECT_FALSE(m.isIntegrated(inproc)); // in the table, not selected
    EXPECT_FALSE(m.isIntegrated(unknown));

    OXRList names(LIST_OWNS_ELEMENTS);
    names.add(new OXRString("a"));
    names.add(new OXRString("inproc"));
    // Empties the selection but not the table: both names are found again by the next call, and
    // the count is then 2 and not 3.
    m.flush();
    m.addStandalones(names);
    ASSERT_EQ(m.count(), 2);
    EXPECT_FALSE(m.isIntegrated(a));
    EXPECT_TRUE(m.isIntegrated(inproc));
    EXPECT_EQ(m.selected(1)->programPath, "");
    // Numbers go by place in the new selection: inproc is second, so it reads file 1 and writes
    // file 2.
    EXPECT_EQ(std::string(static_cast<const char*>(m.selected(1)->inFile)), exchangeName(1));
    EXPECT_EQ(std::string(static_cast<const char*>(m.selected(1)->outFile)), exchangeName(2));
}

TEST_F(ModuleTable, SelectionFailures) {
    writeFile(path("p"), "#!/bin/sh\n", true);
    // Written without the executable flag, so that the lookup finds a file it cannot run.
    writeFile(path("noexec"), "#!/bin/sh\n");
    const std::string init = "[MODULES]\na = deriv,./p\nx = deriv,noexec\nr = adj,./p\n";
    // The messages offer every entry in file order, even r, whose kind cannot be selected.
    const std::string list = "\ta\n\tx\n\tr\n\n\n";
    struct {
        std::string init;
        std::vector<std::string> names;
        std::string message;
    } cases[] = {
        {init, {}, "^Select a derivative module from the following:\n" + list + "$"},
        {init,
         {"a", "zz"},
         "^Specify among the following derivative modules \\(-d modulename\\): \n" + list + "$"},
        // No MODULES section: an empty list.
        {"[GENERAL]\n",
         {"a"},
         "^Specify among the following derivative modules \\(-d modulename\\): \n\n\n$"},
        {init,
         {"x"},
         // The file that is there but cannot run is the one named.
         "^Error: x Module \\(file name: noexec\\) not found or executable! Looked for noexec in the working "
         "directory, in .*/home/bin \\(the variable (TAVO|tavo) names the home\\) and in .*/home/bin/linux "
         "\\(the variable (TAVO_ARCH|tavo_arch)\\).\n$"},
        {init, {"a", "a"}, "^The module a is selected twice with -d!\n$"},
        {init,
         {"r"},
         "^The module r is of kind adj, which is never run; select deriv or other "
         "modules only!\n$"},
    };
    // The table is built inside the checked call, since each failure arises while the names are
    // being selected.
    for (auto& c : cases) expectFatal([&] { select(c.init, c.names); }, c.message);
}

} // namespace

// The front end's invocation c2pdb's layer makes by hand against the one the
// compiler's driver makes of the same arguments: they may differ only in
// what the driver finds on the file system (the system include directories
// and the compilation directory), which a preprocessed file does not use.
#include "platform/c2pdb/cindex/Kinds.h"

#include "clang/Basic/DiagnosticOptions.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Frontend/CompilerInvocation.h"
#include "clang/Frontend/Utils.h"
#include "llvm/Support/StringSaver.h"

#include <gtest/gtest.h>

using namespace clang;

namespace {

// The invocation as front-end arguments.
std::vector<std::string> generated(const CompilerInvocation& ci) {
    llvm::BumpPtrAllocator alloc;
    llvm::StringSaver saver(alloc);
    llvm::SmallVector<const char*, 64> args;
    ci.generateCC1CommandLine(args, [&](const llvm::Twine& t) { return saver.save(t).data(); });
    return std::vector<std::string>(args.begin(), args.end());
}

TEST(Invocation, ByHandIsTheDrivers) {
    // c2pdb's, cxx2pdb's and cursor_dump's arguments.
    const std::vector<std::vector<const char*>> cases = {
        {"clang", "-x", "c", "-std=gnu11", "-ferror-limit=0", "-include", "/p.h", "dir/f_2.c",
         "-fno-spell-checking"},
        {"clang", "-x", "c++", "-std=gnu++17", "-ferror-limit=0", "-Wno-writable-strings", "-include", "/p.h",
         "f_2.c", "-fno-spell-checking"},
        {"clang", "-x", "c", "-std=gnu11", "-ferror-limit=0", "f.c", "-fno-spell-checking"},
        {"clang", "-x", "c++", "-std=gnu++17", "-ferror-limit=0", "-Wno-writable-strings", "f.cpp",
         "-fno-spell-checking"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[2]);
        IntrusiveRefCntPtr<DiagnosticsEngine> diags(
            CompilerInstance::createDiagnostics(new DiagnosticOptions));
        std::unique_ptr<CompilerInvocation> driver = createInvocationFromCommandLine(args, diags);
        ASSERT_TRUE(driver);
        EXPECT_EQ(diags->getNumWarnings(), 0u);
        // As ASTUnit::LoadFromCommandLine sets it.
        driver->getHeaderSearchOpts().ResourceDir = C2PDB_CLANG_RESOURCE_DIR;
        // What the driver found on the file system.
        EXPECT_FALSE(driver->getHeaderSearchOpts().UserEntries.empty());
        driver->getHeaderSearchOpts().UserEntries.clear();
        driver->getCodeGenOpts().DebugCompilationDir.clear();
        driver->getCodeGenOpts().CoverageCompilationDir.clear();

        std::vector<std::string> cc1;
        ASSERT_TRUE(cindex::frontend_args(args, cc1));
        std::vector<const char*> argv;
        for (const std::string& a : cc1) argv.push_back(a.c_str());
        CompilerInvocation hand;
        ASSERT_TRUE(CompilerInvocation::CreateFromArgs(hand, argv, *diags, args[0]));
        EXPECT_EQ(generated(hand), generated(*driver));
        EXPECT_FALSE(diags->hasErrorOccurred());
    }
}

TEST(Invocation, OtherArgumentsGoThroughTheDriver) {
    const std::vector<std::vector<const char*>> cases = {
        {"clang", "-x", "c", "-O2", "f.c", "-fno-spell-checking"},
        {"clang", "-x", "c", "-I", "dir", "f.c", "-fno-spell-checking"},
        {"clang", "-x", "objective-c", "f.m", "-fno-spell-checking"},
        {"clang", "-x", "c", "-Wall", "f.c", "-fno-spell-checking"},
        {"clang", "f.c", "-x", "c", "-fno-spell-checking"},
        {"clang", "-x", "c", "f.c", "g.c", "-fno-spell-checking"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> cc1;
        EXPECT_FALSE(cindex::frontend_args(args, cc1)) << args[3];
    }
}

} // namespace

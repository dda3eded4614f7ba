// The index, the parse, the unit's files and its diagnostics: the part of
// the layer (cindex.h says why it exists) that starts the compiler. A parse
// through the compiler's driver, as the shared library does it, costs a
// start some 130 system calls; here the front end's arguments are written
// by hand for the one target c2pdb runs on, and the driver's way is kept
// for any argument not known here. c2pdb_invocation_test compares the
// hand-made arguments with the driver's, option by option; the parse's
// diagnostics are among what scripts/same-cursors and c2pdb_cindex_oracle
// compare with the shared library's.
#include "Kinds.h"

#include "clang/Basic/Diagnostic.h"
#include "clang/Basic/DiagnosticOptions.h"
#include "clang/Basic/FileManager.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Frontend/CompilerInvocation.h"
#include "clang/Lex/PreprocessorOptions.h"
#include "clang/Serialization/PCHContainerOperations.h"
#include "llvm/Support/Host.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/VirtualFileSystem.h"

#include <string.h>

#include <string>

using namespace clang;
using namespace cindex;

// The compiler's own headers (stddef.h, stdarg.h) lie in its resource
// directory beside the shared library; the build names it, since c2pdb,
// linked statically, lies elsewhere.
#ifndef C2PDB_CLANG_RESOURCE_DIR
#define C2PDB_CLANG_RESOURCE_DIR ""
#endif

// The front end's arguments for the driver's ARGS (after "clang"), written
// by hand, or false when an argument is not one known here. The driver
// spends some 130 system calls a start probing for compiler installations,
// the distribution and the working directory, and what it finds is only the
// system include directories and the compilation directory: a preprocessed
// file includes nothing and the directory is for debug information.
// Everything else must stay what this compiler's driver makes of the same
// arguments for this target (tests/invocation_test.cpp compares the two).
bool cindex::frontend_args(const std::vector<const char*>& args, std::vector<std::string>& out) {
    // The arguments below are this target's; elsewhere the driver makes them.
    if (llvm::sys::getDefaultTargetTriple() != "x86_64-pc-linux-gnu") return false;
    // The layer's own last argument.
    if (args.size() < 2 || args.back() != llvm::StringRef("-fno-spell-checking")) return false;
    std::string lang, std, error_limit, include, file;
    std::vector<std::string> warnings;
    for (size_t i = 1; i + 1 < args.size(); i++) {
        llvm::StringRef a = args[i];
        if (a == "-x" && i + 2 < args.size() && lang.empty() && file.empty())
            lang = args[++i];
        else if (a == "-include" && i + 2 < args.size() && include.empty())
            include = args[++i];
        else if (a.startswith("-std=") && std.empty())
            std = a.str();
        else if (a.consume_front("-ferror-limit=") && error_limit.empty())
            error_limit = a.str();
        else if (a.startswith("-Wno-") &&
                 a.drop_front(5).find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == llvm::StringRef::npos)
            warnings.push_back(a.str());
        else if (!a.startswith("-") && file.empty())
            file = a.str();
        else
            return false;
    }
    bool cxx = lang == "c++";
    if ((lang != "c" && !cxx) || file.empty()) return false;
    // The driver's choices for the target: code generation's (they make
    // predefined macros), the processor and the math library's errno.
    auto words = [&out](llvm::StringRef text) {
        llvm::SmallVector<llvm::StringRef, 24> split;
        llvm::SplitString(text, split, " ");
        for (llvm::StringRef w : split) out.push_back(w.str());
    };
    out.clear();
    words(
        "-cc1 -triple x86_64-pc-linux-gnu -fsyntax-only -disable-free -clear-ast-before-backend "
        "-disable-llvm-verifier -discard-value-names -main-file-name");
    out.push_back(llvm::sys::path::filename(file).str());
    words(
        "-mrelocation-model pic -pic-level 2 -pic-is-pie -mframe-pointer=all -fmath-errno -ffp-contract=on "
        "-fno-rounding-math -mconstructor-aliases -funwind-tables=2 -target-cpu x86-64 -tune-cpu generic "
        "-mllvm -treat-scalable-fixed-error-as-warning -debugger-tuning=gdb");
    out.insert(out.end(), {"-resource-dir", C2PDB_CLANG_RESOURCE_DIR});
    // The arguments given, in the driver's order.
    if (!include.empty()) out.insert(out.end(), {"-include", include});
    out.insert(out.end(), warnings.begin(), warnings.end());
    if (!std.empty()) out.push_back(std);
    if (cxx) out.push_back("-fdeprecated-macro");
    if (!error_limit.empty()) out.insert(out.end(), {"-ferror-limit", error_limit});
    out.push_back("-fgnuc-version=4.2.1");
    if (cxx) out.insert(out.end(), {"-fcxx-exceptions", "-fexceptions"});
    out.insert(out.end(),
               {"-fno-spell-checking", "-faddrsig", "-D__GCC_HAVE_DWARF2_CFI_ASM=1", "-x", lang, file});
    return true;
}

namespace {
// c2pdb asks an index for nothing but a parse: an object that holds
// nothing stands for it, so that creating and disposing of one pair up.
struct Index {};

std::vector<ASTUnit::RemappedFile> remapped_files(const CXUnsavedFile* unsaved_files, unsigned n) {
    std::vector<ASTUnit::RemappedFile> remapped;
    for (unsigned i = 0; i < n; i++) {
        llvm::StringRef text(unsaved_files[i].Contents, unsaved_files[i].Length);
        remapped.emplace_back(
            unsaved_files[i].Filename,
            llvm::MemoryBuffer::getMemBufferCopy(text, unsaved_files[i].Filename).release());
    }
    return remapped;
}

// The unit of the hand-made invocation, set up as ASTUnit::LoadFromCommandLine
// sets up the driver's; null when the arguments are not known here, when the
// front end has a word about them or when the parse fails: the driver's way
// then keeps the messages.
std::unique_ptr<ASTUnit> load_by_hand(const std::vector<const char*>& args,
                                      const CXUnsavedFile* unsaved_files, unsigned num_unsaved_files,
                                      IntrusiveRefCntPtr<DiagnosticsEngine> diags) {
    std::vector<std::string> cc1;
    if (!frontend_args(args, cc1)) return nullptr;
    std::vector<const char*> argv;
    for (const std::string& a : cc1) argv.push_back(a.c_str());
    auto ci = std::make_shared<CompilerInvocation>();
    // A complaint about the arguments is the driver's to give, in its
    // words: any word at all sends the parse the driver's way.
    IgnoringDiagConsumer ignore;
    DiagnosticsEngine quiet(new DiagnosticIDs, new DiagnosticOptions, &ignore, false);
    if (!CompilerInvocation::CreateFromArgs(*ci, argv, quiet, args[0]) || quiet.getNumWarnings() ||
        quiet.hasErrorOccurred())
        return nullptr;
    for (const auto& file : remapped_files(unsaved_files, num_unsaved_files))
        ci->getPreprocessorOpts().addRemappedFile(file.first, file.second);
    ci->getPreprocessorOpts().RemappedFilesKeepOriginalName = true;
    IntrusiveRefCntPtr<FileManager> files(
        new FileManager(ci->getFileSystemOpts(), llvm::vfs::getRealFileSystem()));
    // Every diagnostic kept, no precompiled preamble, a complete unit, no
    // code completion, and the user's files read as volatile (copied, not
    // mapped): the settings of the driver's way below.
    return ASTUnit::LoadFromCompilerInvocation(ci, std::make_shared<PCHContainerOperations>(), diags,
                                               files.get(), false, CaptureDiagsKind::All, 0, TU_Complete,
                                               false, false, true);
}
} // namespace

extern "C" {

CXIndex clang_createIndex(int, int) { return new Index; }
void clang_disposeIndex(CXIndex index) { delete static_cast<Index*>(index); }

enum CXErrorCode clang_parseTranslationUnit2(CXIndex index, const char* source_filename,
                                             const char* const* command_line_args, int num_command_line_args,
                                             struct CXUnsavedFile* unsaved_files, unsigned num_unsaved_files,
                                             unsigned options, CXTranslationUnit* out_tu) {
    if (out_tu != nullptr) *out_tu = nullptr;
    if (index == nullptr || out_tu == nullptr || (num_unsaved_files && unsaved_files == nullptr))
        return CXError_InvalidArguments;
    // The driver's command line: its program name, then the caller's.
    std::vector<const char*> args;
    args.push_back("clang");
    for (int i = 0; i < num_command_line_args; i++) args.push_back(command_line_args[i]);
    if (source_filename != nullptr) args.push_back(source_filename);
    // Words of the unit's diagnostics do not depend on near names.
    args.push_back("-fno-spell-checking");

    auto new_diags = [options] {
        IntrusiveRefCntPtr<DiagnosticsEngine> diags(
            CompilerInstance::createDiagnostics(new DiagnosticOptions));
        if (options & CXTranslationUnit_KeepGoing) diags->setFatalsAsError(true);
        return diags;
    };
    if (std::unique_ptr<ASTUnit> unit = load_by_hand(args, unsaved_files, num_unsaved_files, new_diags())) {
        auto* tu = new CXTranslationUnitImpl;
        tu->unit = std::move(unit);
        *out_tu = tu;
        return CXError_Success;
    }
    // The driver's way, with the same settings as the hand-made one; the
    // unit of a parse that failed is in err, with its diagnostics, which
    // the caller reads.
    std::vector<ASTUnit::RemappedFile> remapped = remapped_files(unsaved_files, num_unsaved_files);
    IntrusiveRefCntPtr<DiagnosticsEngine> diags = new_diags();
    std::unique_ptr<ASTUnit> err;
    std::unique_ptr<ASTUnit> unit(ASTUnit::LoadFromCommandLine(
        args.data(), args.data() + args.size(), std::make_shared<PCHContainerOperations>(), diags,
        C2PDB_CLANG_RESOURCE_DIR, false, CaptureDiagsKind::All, remapped, true, 0, TU_Complete, false, false,
        false, SkipFunctionBodiesScope::None, false, true, false, false, llvm::None, &err));
    if (!unit) unit = std::move(err);
    if (!unit) return CXError_ASTReadError;
    auto* tu = new CXTranslationUnitImpl;
    tu->unit = std::move(unit);
    *out_tu = tu;
    return CXError_Success;
}

CXTranslationUnit clang_parseTranslationUnit(CXIndex index, const char* source_filename,
                                             const char* const* command_line_args, int num_command_line_args,
                                             struct CXUnsavedFile* unsaved_files, unsigned num_unsaved_files,
                                             unsigned options) {
    CXTranslationUnit tu = nullptr;
    clang_parseTranslationUnit2(index, source_filename, command_line_args, num_command_line_args,
                                unsaved_files, num_unsaved_files, options, &tu);
    return tu;
}

void clang_disposeTranslationUnit(CXTranslationUnit tu) { delete tu; }

CXCursor clang_getTranslationUnitCursor(CXTranslationUnit tu) { return unit_cursor(tu); }

CXFile clang_getFile(CXTranslationUnit tu, const char* file_name) {
    if (tu == nullptr || file_name == nullptr) return nullptr;
    auto f = tu->unit->getFileManager().getFile(file_name);
    return f ? const_cast<FileEntry*>(*f) : nullptr;
}

const char* clang_getFileContents(CXTranslationUnit tu, CXFile file, size_t* size) {
    if (tu == nullptr || file == nullptr) return nullptr;
    SourceManager& sm = tu->sources();
    FileID fid = sm.translateFile(static_cast<const FileEntry*>(file));
    bool invalid = false;
    llvm::StringRef buf = sm.getBufferData(fid, &invalid);
    if (invalid) {
        if (size) *size = 0;
        return nullptr;
    }
    if (size) *size = buf.size();
    return buf.data();
}

int clang_File_isEqual(CXFile a, CXFile b) {
    if (a == b) return 1;
    if (a == nullptr || b == nullptr) return 0;
    return static_cast<const FileEntry*>(a)->getUniqueID() == static_cast<const FileEntry*>(b)->getUniqueID();
}

CXString clang_getFileName(CXFile f) {
    if (f == nullptr) return null_string();
    return make_string(static_cast<const FileEntry*>(f)->getName().str());
}

unsigned clang_getNumDiagnostics(CXTranslationUnit tu) { return tu ? tu->unit->stored_diag_size() : 0; }

// A diagnostic is the unit's stored one, which the unit owns: disposing of
// it does nothing.
CXDiagnostic clang_getDiagnostic(CXTranslationUnit tu, unsigned index) {
    if (tu == nullptr || index >= tu->unit->stored_diag_size()) return nullptr;
    return const_cast<StoredDiagnostic*>(tu->unit->stored_diag_begin() + index);
}

void clang_disposeDiagnostic(CXDiagnostic) {}

enum CXDiagnosticSeverity clang_getDiagnosticSeverity(CXDiagnostic d) {
    if (d == nullptr) return CXDiagnostic_Ignored;
    return kinds().levels.get(static_cast<StoredDiagnostic*>(d)->getLevel(), CXDiagnostic_Ignored);
}

CXString clang_getDiagnosticSpelling(CXDiagnostic d) {
    if (d == nullptr) return null_string();
    return make_string(static_cast<StoredDiagnostic*>(d)->getMessage().str());
}

CXSourceLocation clang_getDiagnosticLocation(CXDiagnostic d) {
    if (d == nullptr) return clang_getNullLocation();
    auto* sd = static_cast<StoredDiagnostic*>(d);
    const FullSourceLoc& loc = sd->getLocation();
    if (loc.isInvalid() || !loc.hasManager()) return clang_getNullLocation();
    // The unit is not known here; a location names its source manager.
    CXSourceLocation r = {{&loc.getManager(), nullptr}, loc.getRawEncoding()};
    return r;
}

} // extern "C"

// The index, the parse, the unit's files and its diagnostics.
#include "Kinds.h"

#include "clang/Basic/Diagnostic.h"
#include "clang/Basic/DiagnosticOptions.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Serialization/PCHContainerOperations.h"
#include "llvm/Support/MemoryBuffer.h"

#include <string.h>

using namespace clang;
using namespace cindex;

#ifndef C2PDB_CLANG_RESOURCE_DIR
#define C2PDB_CLANG_RESOURCE_DIR ""
#endif

namespace {
struct Index {};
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
    std::vector<const char*> args;
    args.push_back("clang");
    for (int i = 0; i < num_command_line_args; i++) args.push_back(command_line_args[i]);
    if (source_filename != nullptr) args.push_back(source_filename);
    // Words of the unit's diagnostics do not depend on near names.
    args.push_back("-fno-spell-checking");

    std::vector<ASTUnit::RemappedFile> remapped;
    for (unsigned i = 0; i < num_unsaved_files; i++) {
        llvm::StringRef text(unsaved_files[i].Contents, unsaved_files[i].Length);
        remapped.emplace_back(
            unsaved_files[i].Filename,
            llvm::MemoryBuffer::getMemBufferCopy(text, unsaved_files[i].Filename).release());
    }
    IntrusiveRefCntPtr<DiagnosticsEngine> diags(CompilerInstance::createDiagnostics(new DiagnosticOptions));
    if (options & CXTranslationUnit_KeepGoing) diags->setFatalsAsError(true);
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

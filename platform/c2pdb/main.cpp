// c2pdb: the program: parsing with libclang, then the conversion.
#include "Parser.h"

namespace c2pdb {

// Read by the parser before the input: gcc's spellings that clang does not
// take, so that headers preprocessed by gcc parse.
const char *const kPreludeName = "/tavo-c2pdb-prelude.h";
const char *const kPrelude =
    "#define __malloc__(...) __malloc__\n"
    "typedef float _Float32;\n"
    "typedef double _Float64;\n"
    "typedef double _Float32x;\n"
    "typedef long double _Float64x;\n";


int Parser::run(const std::string &output)
{
    file_ = (file_obj *)calloc(1, sizeof(file_obj));
    file_name *fn = (file_name *)calloc(1, sizeof(file_name));
    if (file_ == nullptr || fn == nullptr) {
        fprintf(stderr, "c2pdb: out of memory\n");
        return 1;
    }
    file_->filename = copys(input_.c_str());
    file_->language = LANGUAGE_C;
    language = LANGUAGE_C;
    fn->id = 1;
    fn->name = copys(input_.c_str());
    file_->first_filename = fn;
    file_->filename_count = 1;
    cur_file = file_;
    Init_Tool_Box();
    SetCurrentFileTo(file_);

    global_ = (bfnd *)newNode(GLOBAL_SCOPE_STMT);
    file_->first_bfnd = global_;
    file_->global_stmt = global_;
    set_global_stmt_file(global_, file_);
    scope_ = global_;

    // The atomic types of every database file, in a fixed order.
    static const int atomic[] = {T_INT, T_FLOAT, T_DOUBLE, T_CHAR, T_STRING, T_BOOL,
                                 T_COMPLEX, T_DEFAULT, T_VOID, T_UNKNOWN, T_IDL_OCTET, T_IDL_ANY};
    for (int v : atomic) {
        data_type *t = (data_type *)newNode(v);
        switch (v) {
        case T_INT: t_int_ = t; break;
        case T_FLOAT: t_float_ = t; break;
        case T_DOUBLE: t_double_ = t; break;
        case T_CHAR: t_char_ = t; break;
        case T_VOID: t_void_ = t; break;
        default: break;
        }
    }

    try {
        top_level();
    } catch (const Unsupported &u) {
        CXFile f = nullptr;
        clang_getSpellingLocation(clang_getCursorLocation(u.where), &f, nullptr, nullptr, nullptr);
        Presumed p = presumed(clang_getCursorLocation(f != nullptr ? u.where : current_));
        fprintf(stderr, "%s:%u:%u: error: %s cannot be stored in the program database\n", p.file.c_str(), p.line,
                p.column, u.what.c_str());
        return 1;
    }

    Redo_Bif_Next_Chain(global_);
    if (write_nodes(file_, output.c_str()) != 0) {
        fprintf(stderr, "c2pdb: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

} // namespace c2pdb

using namespace c2pdb;

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "Usage: c2pdb FILE.c\n");
        return 1;
    }
    std::string input = argv[1];
    std::string output;
    size_t dot = input.find_last_of('.');
    size_t slash = input.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        output = input + ".dep";
    else
        output = input.substr(0, dot + 1) + "dep";
    // A failing run must not leave an older database that looks like its
    // result.
    if (unlink(output.c_str()) != 0 && errno != ENOENT) {
        fprintf(stderr, "c2pdb: cannot remove the old %s: %s\n", output.c_str(), strerror(errno));
        return 1;
    }
    if (access(input.c_str(), R_OK) != 0) {
        fprintf(stderr, "c2pdb: cannot read %s\n", input.c_str());
        return 1;
    }

    CXIndex index = clang_createIndex(0, 0);
    const char *args[] = {"-x", "c", "-std=gnu11", "-ferror-limit=0", "-include", kPreludeName};
    CXUnsavedFile prelude = {kPreludeName, kPrelude, (unsigned long)strlen(kPrelude)};
    CXTranslationUnit tu = nullptr;
    CXErrorCode rc = clang_parseTranslationUnit2(index, input.c_str(), args, 6, &prelude, 1,
                                                 CXTranslationUnit_KeepGoing, &tu);
    if (rc != CXError_Success || tu == nullptr) {
        fprintf(stderr, "c2pdb: cannot parse %s\n", input.c_str());
        return 1;
    }

    // The compiler's messages with the file and line they name. Errors in
    // system headers only leave the declarations that hold them out.
    int errors = 0;
    for (unsigned i = 0, n = clang_getNumDiagnostics(tu); i < n; i++) {
        CXDiagnostic d = clang_getDiagnostic(tu, i);
        CXDiagnosticSeverity sev = clang_getDiagnosticSeverity(d);
        CXSourceLocation loc = clang_getDiagnosticLocation(d);
        bool system = clang_Location_isInSystemHeader(loc) != 0;
        if (sev >= CXDiagnostic_Warning && !system) {
            Presumed p = presumed(loc);
            const char *what = sev >= CXDiagnostic_Error ? "error" : "warning";
            fprintf(stderr, "%s:%u:%u: %s: %s\n", p.file.c_str(), p.line, p.column, what,
                    str(clang_getDiagnosticSpelling(d)).c_str());
            if (sev >= CXDiagnostic_Error)
                errors++;
        }
        clang_disposeDiagnostic(d);
    }
    if (errors > 0) {
        fprintf(stderr, "c2pdb: %s: %d error%s; no database written\n", input.c_str(), errors, errors > 1 ? "s" : "");
        clang_disposeTranslationUnit(tu);
        clang_disposeIndex(index);
        return 1;
    }

    Parser parser(tu, input);
    int status = parser.run(output);
    clang_disposeTranslationUnit(tu);
    clang_disposeIndex(index);
    return status;
}

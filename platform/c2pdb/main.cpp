// c2pdb: the program: parsing with libclang, then the conversion.
#include "Parser.h"

#include <malloc.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "lib/LargeStack.h"
#include "lib/RunFailure.h"

namespace c2pdb {

// One parser, two programs: this file is compiled once for each, the C++
// one with C2PDB_CXX defined.
#ifdef C2PDB_CXX
const char* const program_name = "cxx2pdb";
static const bool kCxx = true;
#else
const char* const program_name = "c2pdb";
static const bool kCxx = false;
#endif

// Read by the parser before the input: gcc's spellings that clang does not
// take, so that headers preprocessed by gcc parse; and whether long long and
// long agree on the target, as the compiler sees them.
const char* const kPreludeName = "/tavo-c2pdb-prelude.h";
const char* const kPrelude =
    "#define __malloc__(...) __malloc__\n"
    "typedef float _Float32;\n"
    "typedef double _Float64;\n"
    "typedef double _Float32x;\n"
    "typedef long double _Float64x;\n"
    "enum { __tavo_long_long_is_long = sizeof(long) == sizeof(long long) && "
    "_Alignof(long) == _Alignof(long long) && __LONG_MAX__ == __LONG_LONG_MAX__ };\n";

int Parser::run(const std::string& output) {
    file_ = (file_obj*)calloc(1, sizeof(file_obj));
    file_name* fn = (file_name*)calloc(1, sizeof(file_name));
    if (file_ == nullptr || fn == nullptr) {
        fprintf(stderr, "%s: out of memory\n", program_name);
        return 1;
    }
    file_->filename = copys(input_.c_str());
    file_->language = LANGUAGE_C;
    DbState::ofRun().language = LANGUAGE_C;
    fn->id = 1;
    fn->name = copys(input_.c_str());
    file_->first_filename = fn;
    file_->filename_count = 1;
    DbState::ofRun().cur_file = file_;
    Init_Tool_Box();
    SetCurrentFileTo(file_);
    if (!kFreeAtEnd) useNodeBlocks();

    global_ = (bfnd*)newNode(GLOBAL_SCOPE_STMT);
    file_->first_bfnd = global_;
    file_->global_stmt = global_;
    set_global_stmt_file(global_, file_);
    scope_ = global_;

    // The atomic types of every database file, in a fixed order.
    static const int atomic[] = {T_INT,     T_FLOAT,   T_DOUBLE, T_CHAR,    T_STRING,    T_BOOL,
                                 T_COMPLEX, T_DEFAULT, T_VOID,   T_UNKNOWN, T_IDL_OCTET, T_IDL_ANY};
    for (int v : atomic) {
        data_type* t = (data_type*)newNode(v);
        switch (v) {
            case T_INT:
                t_int_ = t;
                break;
            case T_FLOAT:
                t_float_ = t;
                break;
            case T_DOUBLE:
                t_double_ = t;
                break;
            case T_CHAR:
                t_char_ = t;
                break;
            case T_VOID:
                t_void_ = t;
                break;
            case T_DEFAULT:
                t_default_ = t;
                break;
            default:
                break;
        }
    }

    main_file_ = clang_getFile(tu_, input_.c_str());
    bool too_many = false;
    try {
        try {
            top_level();
        } catch (const Unsupported& u) {
            report(u);
        }
        flush_reports();
        check_pragmas();
        flush_reports();
    } catch (const TooManyErrors&) {
        too_many = true;
    } catch (const NeedsAll&) {
        return kConvertAll;
    }
    if (too_many)
        fprintf(stderr, "%s: %s: too many errors; stopping after %d\n", program_name, input_.c_str(),
                kErrorLimit);
    if (errors_ == 0) check_capacity();
    if (errors_ > 0) {
        fprintf(stderr, "%s: %s: %d error%s; no database written\n", program_name, input_.c_str(), errors_,
                errors_ > 1 ? "s" : "");
        return 1;
    }

    Redo_Bif_Next_Chain(global_);
    if (write_nodes(file_, output.c_str()) != 0) {
        fprintf(stderr, "%s: cannot write %s\n", program_name, output.c_str());
        return 1;
    }
    return 0;
}

// Pragmas of the user's code (written, or made by _Pragma) reach no output
// but the loop hints, which go with their loop (see loop_pragmas): those
// that change how the program links are refused where they stand. The
// others change nothing the output computes: diagnostics and optimization,
// OpenMP (whose programs compute the same in one thread), and packing (a
// layout it changes is refused with its struct).
void Parser::check_pragmas() {
    size_t size = 0;
    const char* text = clang_getFileContents(tu_, main_file_, &size);
    if (text == nullptr) return;
    std::string_view all(text, size);
    static const char* const refused[] = {"weak", "redefine_extname", "GCC visibility",
                                          "scalar_storage_order"};
    for (size_t at = all.find("#pragma"); at != std::string_view::npos; at = all.find("#pragma", at + 1)) {
        if (at > 0 && all[at - 1] != '\n') continue;
        size_t from = all.find_first_not_of(" \t", at + 7);
        size_t end = all.find('\n', at);
        std::string_view line = all.substr(from, (end == std::string_view::npos ? size : end) - from);
        for (const char* r : refused) {
            size_t n = strlen(r);
            if (line.compare(0, n, r) != 0 ||
                (line.size() > n && (isalnum((unsigned char)line[n]) || line[n] == '_')))
                continue;
            CXSourceLocation loc = clang_getLocationForOffset(tu_, main_file_, (unsigned)at);
            if (!clang_Location_isInSystemHeader(loc) && !in_prelude(loc))
                report_at(loc, std::string("#pragma ") + r + " cannot be kept in the output");
        }
    }
}

// A message for the user's code at loc, kept with the other messages of the
// top-level declaration being converted; a place is named once.
void Parser::report_at(CXSourceLocation loc, const std::string& message) {
    if (!reported_at_.insert(offset_of(loc)).second) return;
    Presumed p = presumed(loc);
    reports_.push_back({offset_of(loc),
                        p.file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) +
                            ": error: " + message + "\n"});
}

void Parser::report(const Unsupported& u) {
    if (u.what.empty()) return; // reported where it was found
    CXFile f = nullptr;
    clang_getSpellingLocation(clang_getCursorLocation(u.where), &f, nullptr, nullptr, nullptr);
    report_at(clang_getCursorLocation(f != nullptr ? u.where : current_),
              u.what + " cannot be stored in the program database");
}

// Prints the kept messages in source order; past the limit the run stops.
void Parser::flush_reports() {
    std::stable_sort(reports_.begin(), reports_.end(),
                     [](const Report& a, const Report& b) { return a.offset < b.offset; });
    std::vector<Report> pending;
    pending.swap(reports_);
    for (const Report& r : pending) {
        if (errors_ == kErrorLimit) throw TooManyErrors();
        // A conversion done again prints what the first one printed once.
        if (errors_ >= printed_before_) fputs(r.text.c_str(), stderr);
        errors_++;
    }
}

// The database file numbers each kind of record with 16 bits: a file that
// needs more is refused with what to split, before anything is written.
void Parser::check_capacity() {
    static const char* const kinds[5] = {"statements", "expressions", "symbols", "types", "labels"};
    const int counts[5] = {file_->bfnd_count, file_->llnd_count, file_->symb_count, file_->type_count,
                           file_->label_count};
    // The user's source, as the line markers name it where they end.
    size_t size = 0;
    clang_getFileContents(tu_, main_file_, &size);
    std::string source = presumed(clang_getLocationForOffset(tu_, main_file_, (unsigned)size)).file;
    for (int k = 0; k < 5; k++) {
        if (counts[k] <= DEP_FILE_MAX_COUNT) continue;
        errors_++;
        const Largest& l = largest_[k];
        fprintf(stderr, "%s: error: the program database holds at most %d %s and this file needs %d",
                source.c_str(), (int)DEP_FILE_MAX_COUNT, kinds[k], counts[k]);
        const char* what = l.function ? "function" : "declaration";
        if (l.count > DEP_FILE_MAX_COUNT)
            fprintf(stderr, "; split the %s %s at line %u, which alone needs %d\n", what, l.name.c_str(),
                    l.line, l.count);
        else if (l.count > 0)
            fprintf(stderr, "; split %s (its largest %s, %s at line %u, needs %d)\n", source.c_str(), what,
                    l.name.c_str(), l.line, l.count);
        else
            fprintf(stderr, "; split %s\n", source.c_str());
    }
}

// tavo's preprocessing script brackets each include with marker
// declarations, g_ad_USER_INCLUDE_BEGIN<n> and ..._END<n> for "name" and
// g_ad_SYSTEM_... for <name> that it did not find among the user's
// directories. Which header is a system header is the preprocessor's to
// say: its line marker on entering a header ("# 1 \"/usr/include/stdio.h\" 1
// 3 4") has flag 3 for one from the compiler's system directories. The
// markers of a "name" include that entered such a header are renamed to
// the system ones, so that the header is written back as an include line
// and its functions are not taken for the user's. Empty when nothing
// changes.
static std::string mark_system_includes(const std::string& text) {
    static const std::string user = "g_ad_USER_INCLUDE_";
    static const std::string begin = user + "BEGIN";
    std::set<std::string> system; // marker numbers
    std::string pending; // the last BEGIN marker, until the next line marker
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // Looked at in place: a copy of every line of the headers costs more
        // than the looking.
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (line.compare(0, 2, "# ") == 0 && line.size() > 2 && isdigit((unsigned char)line[2])) {
            size_t close = line.rfind('"');
            if (!pending.empty() && close != std::string::npos && close > line.find('"')) {
                std::vector<std::string> flags;
                size_t f = close + 1;
                while ((f = line.find_first_not_of(' ', f)) != std::string::npos) {
                    size_t g = line.find(' ', f);
                    flags.push_back(
                        std::string(line.substr(f, g == std::string::npos ? std::string::npos : g - f)));
                    f = g;
                }
                bool enters = std::find(flags.begin(), flags.end(), "1") != flags.end();
                if (enters && std::find(flags.begin(), flags.end(), "3") != flags.end())
                    system.insert(pending);
                // The line marker the script writes before an include it
                // leaves to the preprocessor enters nothing.
                if (!flags.empty()) pending.clear();
            }
            continue;
        }
        size_t m = line.find(begin);
        if (m != std::string::npos && line[0] != '#') {
            size_t d = m + begin.size();
            size_t e = line.find_first_not_of("0123456789", d);
            pending = std::string(line.substr(d, e == std::string::npos ? std::string::npos : e - d));
        } else if (!pending.empty() && !line.empty()) {
            // Code after the marker: the include entered no file (a header
            // read once already).
            pending.clear();
        }
    }
    if (system.empty()) return std::string();
    std::string out;
    out.reserve(text.size() + 8 * system.size());
    size_t from = 0, m;
    while ((m = text.find(user, from)) != std::string::npos) {
        size_t d = m + user.size();
        size_t kind = text.compare(d, 5, "BEGIN") == 0 ? 5 : text.compare(d, 3, "END") == 0 ? 3 : 0;
        size_t e = text.find_first_not_of("0123456789", d + kind);
        std::string number = text.substr(d + kind, (e == std::string::npos ? text.size() : e) - d - kind);
        out.append(text, from, m - from);
        out += kind != 0 && system.count(number) ? "g_ad_SYSTEM_INCLUDE_" : user;
        from = d;
    }
    out.append(text, from, std::string::npos);
    return out;
}

} // namespace c2pdb

using namespace c2pdb;

// A comma-separated list's items.
static std::vector<std::string> items(const char* list) {
    std::vector<std::string> out;
    std::string all = list;
    for (size_t at = 0; at <= all.size();) {
        size_t comma = all.find(',', at);
        if (comma == std::string::npos) comma = all.size();
        if (comma > at) out.push_back(all.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

static int convert(int argc, char** argv) {
    // -k NAMES and -p PREFIXES: see Parser::KeepNames. -K FILE: the names
    // of -k read from a file, one a line, for lists longer than a command
    // line may be.
    Parser::KeepNames keep;
    int at = 1;
    for (; at + 1 < argc &&
         (strcmp(argv[at], "-k") == 0 || strcmp(argv[at], "-p") == 0 || strcmp(argv[at], "-K") == 0);
         at += 2) {
        if (argv[at][1] == 'K') {
            std::ifstream in(argv[at + 1]);
            if (!in) {
                fprintf(stderr, "%s: cannot read %s\n", program_name, argv[at + 1]);
                return 1;
            }
            for (std::string line; std::getline(in, line);)
                if (!line.empty()) keep.near.push_back(line);
            continue;
        }
        for (const std::string& n : items(argv[at + 1]))
            (argv[at][1] == 'k' ? keep.near : keep.prefixes).push_back(n);
    }
    if (argc - at != 1) {
        fprintf(stderr, "Usage: %s [-k NAME,...] [-K FILE] [-p PREFIX,...] FILE.c\n", program_name);
        return 1;
    }
    std::string input = argv[at];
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
        fprintf(stderr, "%s: cannot remove the old %s: %s\n", program_name, output.c_str(), strerror(errno));
        return 1;
    }
    if (access(input.c_str(), R_OK) != 0) {
        fprintf(stderr, "%s: cannot read %s\n", program_name, input.c_str());
        return 1;
    }

    std::string text;
    {
        std::ifstream in(input, std::ios::binary);
        // Whole, not a character at a time.
        std::ostringstream whole;
        if (in.is_open()) whole << in.rdbuf();
        std::string all = whole.str();
        if (!in.is_open() || in.bad()) {
            fprintf(stderr, "%s: cannot read %s\n", program_name, input.c_str());
            return 1;
        }
        text = mark_system_includes(all);
    }

    CXIndex index = clang_createIndex(0, 0);
    // The copy is parsed in the program's language whatever its suffix. The
    // marker declarations of preprocess.pl give string literals to char *,
    // which C++ warns about.
    const char* c_args[] = {"-x", "c", "-std=gnu11", "-ferror-limit=0", "-include", kPreludeName};
    const char* cxx_args[] = {
        "-x", "c++", "-std=gnu++17", "-ferror-limit=0", "-Wno-writable-strings", "-include", kPreludeName};
    const char* const* args = kCxx ? cxx_args : c_args;
    int nargs = kCxx ? 7 : 6;
    CXUnsavedFile unsaved[] = {{kPreludeName, kPrelude, (unsigned long)strlen(kPrelude)},
                               {input.c_str(), text.data(), (unsigned long)text.size()}};
    CXTranslationUnit tu = nullptr;
    CXErrorCode rc = clang_parseTranslationUnit2(index, input.c_str(), args, nargs, unsaved,
                                                 text.empty() ? 1 : 2, CXTranslationUnit_KeepGoing, &tu);
    if (rc != CXError_Success || tu == nullptr) {
        fprintf(stderr, "%s: cannot parse %s\n", program_name, input.c_str());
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
            std::string text = str(clang_getDiagnosticSpelling(d));
            // An attribute the parser does not know may be one the compiler
            // does: judged by its name as the others, it is refused unless
            // the output is the same without it.
            static const std::string unknown = "unknown attribute '";
            if (text.compare(0, unknown.size(), unknown) == 0) {
                std::string name =
                    text.substr(unknown.size(), text.find('\'', unknown.size()) - unknown.size());
                if (c2pdb::Parser::attribute_bits(name, {}) < 0) {
                    sev = CXDiagnostic_Error;
                    text = "the attribute " + name + " cannot be stored in the program database";
                }
            }
            const char* what = sev >= CXDiagnostic_Error ? "error" : "warning";
            fprintf(stderr, "%s:%u:%u: %s: %s\n", p.file.c_str(), p.line, p.column, what, text.c_str());
            if (sev >= CXDiagnostic_Error) errors++;
        }
        clang_disposeDiagnostic(d);
    }
    if (errors > 0) {
        fprintf(stderr, "%s: %s: %d error%s; no database written\n", program_name, input.c_str(), errors,
                errors > 1 ? "s" : "");
        clang_disposeTranslationUnit(tu);
        clang_disposeIndex(index);
        return 1;
    }

    // Freed only where the leak check looks (see kFreeAtEnd); a run the
    // database library ends still frees the parser.
    std::unique_ptr<Parser> parser(new Parser(tu, input, kCxx, keep));
    int status = parser->run(output);
    if (status == Parser::kConvertAll) {
        int printed = parser->errors();
        // The first conversion's records go with it (see kFreeAtEnd).
        if (kFreeAtEnd)
            parser.reset();
        else
            parser.release();
        parser.reset(new Parser(tu, input, kCxx, keep, true));
        parser->printed_before(printed);
        status = parser->run(output);
    }
    if (!kFreeAtEnd) {
        parser.release();
        return status;
    }
    parser.reset();
    clang_disposeTranslationUnit(tu);
    clang_disposeIndex(index);
    return status;
}

// The parse and the conversion recurse once per level of an expression
// (-x, (double)x, a = b = c, c ? x : c ? y : ...), a few KB a level in a
// build without optimisation. The deepest expression that a database file
// can hold has 65,535 levels: both run on a thread whose stack has room for
// that, and libclang is told to parse on its caller's thread instead of on
// one of its own with 8 MB. The conversion stops short of the stack's end
// (stack_floor), leaving room for what the last level calls.
static const size_t kStackSize = (size_t)1 << 30;

uintptr_t c2pdb::stack_floor = 0;

static void set_stack_floor(size_t size) {
    char here;
    stack_floor = (uintptr_t)&here - (size - size / 8);
}

struct Run {
    int argc;
    char** argv;
    int status;
};

// The conversion's status; a run the database library ended, after its
// message, is a failure.
static int convert_status(int argc, char** argv) {
    try {
        return convert(argc, argv);
    } catch (const RunFailure&) {
        return 1;
    }
}

static void convert_on_thread(void* p) {
    Run* r = static_cast<Run*>(p);
    set_stack_floor(kStackSize);
    r->status = convert_status(r->argc, r->argv);
}

// Ends the process with the conversion's status. Outside AddressSanitizer
// builds the libraries' exit-time destructors are skipped: they only give
// back memory (see kFreeAtEnd).
static int finish(int status) {
    if (!kFreeAtEnd) {
        fflush(nullptr);
        _exit(status);
    }
    return status;
}

int main(int argc, char** argv) {
    Run run = {argc, argv, 1};
    // The conversion runs on one thread while main waits: one heap serves
    // it without setting up a second arena for that thread.
    mallopt(M_ARENA_MAX, 1);
    if (setenv("LIBCLANG_NOTHREADS", "1", 1) == 0 && runOnLargeStack(kStackSize, convert_on_thread, &run))
        return finish(run.status);
    // No memory for such a thread: the main thread's stack is all there is.
    unsetenv("LIBCLANG_NOTHREADS");
    struct rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        set_stack_floor((size_t)limit.rlim_cur);
    return finish(convert_status(argc, argv));
}

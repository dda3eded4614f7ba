#include "translator/driver/HeaderNames.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/Messages.h"
#include "lib/NewFile.h"
#include "translator/driver/HeaderNamesStore.h"
#include "translator/driver/OutputFiles.h"
#include "translator/driver/RunView.h"
#include "translator/driver/ShellCommand.h"
#include "translator/driver/TempFiles.h"

namespace {

// The run's preprocessor command with its include directories and macros,
// as the sources are preprocessed, then `extra` words, the input and the
// output.
std::string cppCommand(const std::string& extra, const std::string& input, const std::string& output) {
    return preprocessorCommand(runview::options()) + " " + extra + " " + fileWord(input) + " > " +
        shellWord(output);
}

// The text a preprocessor command writes; false when it failed. With
// errText, the command's standard error is gathered there.
bool preprocess(const std::string& extra, const std::string& input, std::string& text,
                std::string* errText = nullptr) {
    std::string out = ".tavo." + std::to_string(getpid()) + ".names.i";
    runview::tempFiles().add(out);
    bool ok = runShellCommand(cppCommand(extra, input, out), errText) == 0;
    if (ok) text = readWholeFile(out);
    removeFile(out);
    return ok;
}

// As the C library's classes in the "C" locale, which tavo never leaves:
// spelled out, they cost a comparison where a call cost a dozen
// instructions for each character of the header's text.
bool identStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool identChar(char c) { return identStart(c) || (c >= '0' && c <= '9'); }
bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// What a word of a declaration is: GROUP, followed by a parenthesized
// group that is no declarator; KEYWORD, never the name a declaration
// declares; anything else may be one. One lookup a word.
enum WordKind { NAME, KEYWORD, GROUP };

WordKind wordKind(std::string_view w) {
    static const std::unordered_map<std::string_view, WordKind> kinds = [] {
        std::unordered_map<std::string_view, WordKind> k;
        for (const char* word : {"auto",       "break",         "case",          "char",
                                 "const",      "continue",      "default",       "do",
                                 "double",     "else",          "enum",          "extern",
                                 "float",      "for",           "goto",          "if",
                                 "inline",     "int",           "long",          "register",
                                 "restrict",   "return",        "short",         "signed",
                                 "sizeof",     "static",        "struct",        "switch",
                                 "typedef",    "union",         "unsigned",      "void",
                                 "volatile",   "while",         "_Bool",         "_Complex",
                                 "_Noreturn",  "_Thread_local", "_Atomic",       "__inline",
                                 "__inline__", "__restrict",    "__restrict__",  "__const",
                                 "__const__",  "__volatile__",  "__signed__",    "__extension__",
                                 "__thread",   "__float128",    "__int128",      "bool",
                                 "class",      "namespace",     "template",      "typename",
                                 "using",      "operator",      "virtual",       "constexpr",
                                 "noexcept",   "throw",         "public",        "private",
                                 "protected",  "friend",        "explicit",      "mutable",
                                 "this",       "new",           "delete",        "wchar_t",
                                 "char16_t",   "char32_t",      "static_assert", "decltype",
                                 "nullptr",    "true",          "false"})
            k[word] = KEYWORD;
        // A word of both lists takes its group.
        for (const char* word : {"__attribute__", "__attribute",    "__asm__",       "__asm",      "asm",
                                 "__declspec",    "_Alignas",       "alignas",       "__typeof__", "__typeof",
                                 "typeof",        "_Static_assert", "static_assert", "decltype",   "noexcept",
                                 "__alignof__",   "_Alignof",       "alignof",       "sizeof",     "throw"})
            k[word] = GROUP;
        return k;
    }();
    auto at = kinds.find(w);
    return at != kinds.end() ? at->second : NAME;
}

bool isTagKeyword(std::string_view w) {
    return w == "struct" || w == "union" || w == "enum" || w == "class" || w == "namespace";
}

} // namespace

void HeaderNames::scanMacros(const std::string& text, std::unordered_set<std::string>& into) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text[at] == '#' && text.compare(at, 8, "#define ") == 0) {
            size_t i = at + 8, j = i;
            while (j < end && identChar(text[j])) j++;
            if (j > i) into.insert(text.substr(i, j - i));
        }
        at = end + 1;
    }
}

namespace {

// One scan of preprocessed text for the names it declares at file level
// (HeaderNames::scanDeclarations), token by token, each step a method.
class DeclarationScan {
public:
    using Add = std::function<void(const std::string&, const std::string&)>;

    DeclarationScan(const std::string& text, const Add& add) : text(text), add(add), n(text.size()) {}

    void run() {
        while (i < n) {
            char c = text[i];
            if (c == '\n') {
                lineStart = true;
                i++;
                continue;
            }
            if (blank(c)) {
                i++;
                continue;
            }
            if (lineStart && c == '#') {
                directive();
                continue;
            }
            lineStart = false;
            if (c == '"' || c == '\'') {
                quoted(c);
                continue;
            }
            std::string_view tok = token(c);
            if (skipped > 0)
                inSkippedBraces(tok);
            else if (!braces.empty() && braces.back() == 'E')
                inEnumBody(tok);
            else if (groupNext && tok == "(")
                passGroup();
            else
                inDeclaration(tok);
        }
    }

private:
    void reset() {
        cand = {};
        found = initializer = tagNext = groupNext = enumSeen = false;
        parens = 0;
    }

    // A line marker, # N "file" ...; any other directive (the #define
    // lines of -dD) is passed over.
    void directive() {
        size_t end = text.find('\n', i);
        if (end == std::string::npos) end = n;
        size_t d = text.find_first_not_of(" \t", i + 1);
        size_t q = d < end && isdigit(static_cast<unsigned char>(text[d])) ? text.find('"', d) : end;
        if (q < end) {
            size_t r = text.find('"', q + 1);
            if (r < end) file = text.substr(q + 1, r - q - 1);
        }
        i = end;
    }

    // A string or character literal, passed over whole.
    void quoted(char c) {
        size_t j = i + 1;
        while (j < n && text[j] != c) j += text[j] == '\\' ? 2 : 1;
        last = c == '"' ? "\"" : "'";
        i = j + 1;
    }

    // A word, or a single character of anything else.
    std::string_view token(char c) {
        size_t j = i + 1;
        if (identStart(c))
            while (j < n && identChar(text[j])) j++;
        std::string_view tok = std::string_view(text).substr(i, j - i);
        i = j;
        return tok;
    }

    // Inside a body, an initializer or a struct's members: only the braces
    // count.
    void inSkippedBraces(std::string_view tok) {
        if (tok == "{") {
            braces.push_back('S');
            skipped++;
        } else if (tok == "}") {
            char kind = braces.back();
            braces.pop_back();
            // A function's body ends its definition.
            if (--skipped == 0 && kind == 'F') reset();
            if (skipped == 0) last = "}";
        }
    }

    // Inside an enum's body: its enumerators are the file's names.
    void inEnumBody(std::string_view tok) {
        if (tok == "}") {
            braces.pop_back();
        } else if (tok == "{" || tok == "(") {
            // Braces or parentheses in an enumerator's value: passed over
            // as a body.
            if (tok == "{") {
                braces.push_back('S');
                skipped++;
            }
        } else if (tok == ",") {
            enumName = true;
        } else if (identStart(tok[0]) && enumName) {
            add(std::string(tok), file);
            enumName = false;
        }
        last = tok;
    }

    // __attribute__((...)), __asm__("..."): passed over whole.
    void passGroup() {
        int depth = 1;
        while (i < n && depth > 0) {
            if (text[i] == '(') depth++;
            if (text[i] == ')') depth--;
            if (text[i] == '"') {
                size_t j = i + 1;
                while (j < n && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
                i = j;
            }
            i++;
        }
        groupNext = false;
    }

    // At file level, or in an extern "C" block.
    void inDeclaration(std::string_view tok) {
        groupNext = false;
        if (identStart(tok[0])) {
            word(tok);
            return;
        }
        tagNext = false;
        if (tok == "{") {
            openBrace();
        } else if (tok == "}") {
            // The end of an extern "C" block.
            if (!braces.empty()) braces.pop_back();
            reset();
            last = tok;
        } else {
            punctuator(tok);
        }
    }

    void word(std::string_view tok) {
        WordKind kind = wordKind(tok);
        if (kind == GROUP) {
            groupNext = true;
        } else if (kind == KEYWORD && isTagKeyword(tok)) {
            tagNext = true;
            if (tok == "enum") enumSeen = true;
            if (tok == "namespace") enumSeen = false;
        } else if (tagNext) {
            tagNext = false;
        } else if (kind != KEYWORD && !initializer) {
            cand = tok;
        }
        if (!groupNext) last = tok;
    }

    void openBrace() {
        if (last == "\"") {
            braces.push_back('T'); // extern "C" {
            reset();
        } else if (enumSeen && parens == 0 && !initializer) {
            braces.push_back('E');
            enumName = true;
            enumSeen = false;
        } else {
            braces.push_back(last == ")" ? 'F' : 'S');
            skipped++;
        }
        cand = {};
    }

    // The token after a declarator's name tells that it was one.
    void punctuator(std::string_view tok) {
        if (tok == "(" || tok == ")" || tok == "[" || tok == ";" || tok == "," || tok == "=") {
            if (!cand.empty() && !found && !initializer) {
                add(std::string(cand), file);
                found = true;
            }
            cand = {};
            if (tok == "(") parens++;
            if (tok == ")" && parens > 0) parens--;
            if (tok == "=" && parens == 0) initializer = true;
            if (tok == "," && parens == 0) found = initializer = false;
            if (tok == ";" && parens == 0) reset();
        } else if (tok != "*" && tok != "&" && tok != ":" && tok != "<" && tok != ">") {
            cand = {};
        }
        last = tok;
    }

    const std::string& text;
    const Add& add;
    size_t i = 0, n;
    bool lineStart = true;
    std::string file; // named by the last line marker
    // Brace kinds: 'T' passes through (extern "C"), 'E' an enum body whose
    // enumerators are declared, 'F' a function's body, 'S' anything else (a
    // body, an initializer, a struct's members), whose names are not the
    // file's.
    std::vector<char> braces;
    int skipped = 0; // 'F' and 'S' braces open
    // Tokens are views of the text: a string made of each one was most of
    // the scan's work.
    std::string_view cand, last; // candidate name, last token
    bool found = false; // the current declarator has its name
    bool initializer = false; // after '=' up to the next ',' or ';'
    bool tagNext = false; // the next word is a tag
    bool groupNext = false; // the next '(' opens a group to pass over
    bool enumSeen = false; // the declaration so far holds 'enum'
    bool enumName = true; // in an enum body: the next word is an enumerator
    int parens = 0;
};

} // namespace

void HeaderNames::scanDeclarations(const std::string& text,
                                   const std::function<void(const std::string&, const std::string&)>& add) {
    DeclarationScan(text, add).run();
}

namespace {

// Everything the header check's answer depends on that is known before the
// preprocessor runs: its command with the run's include directories and
// macros, the tavo home, the working directory (relative directories), the
// environment a compiler reads, the identity of the program the command
// starts, and the header's text.
std::string storeKey(const std::string& header, const std::string& include) {
    std::string key = preprocessorCommand(runview::options());
    key += '\n' + include + '\n';
    char cwd[4096];
    key += getcwd(cwd, sizeof cwd) != nullptr ? cwd : "?";
    key += '\n';
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; e++) {
        std::string_view v(*e);
        for (std::string_view p : {"PATH=", "CPATH=", "COMPILER_PATH=", "GCC_", "CCC_", "LANG", "LC_",
                                   "SOURCE_DATE_EPOCH=", "QA_OVERRIDE_GCC"})
            if (v.substr(0, p.size()) == p || (v.find("_INCLUDE_PATH=") != std::string_view::npos)) {
                env.emplace_back(v);
                break;
            }
    }
    std::sort(env.begin(), env.end());
    for (const std::string& v : env) key += v + '\n';
    // The program: the command's first word, through PATH when it has no
    // slash.
    std::string cmd = preprocessorCommand(runview::options());
    std::vector<std::string> words;
    std::string out;
    std::string program = splitCommand(cmd, words, out) && !words.empty() ? words[0] : "";
    if (!program.empty() && program.find('/') == std::string::npos) {
        const char* path = getenv("PATH");
        std::string dirs = path != nullptr ? path : "";
        std::string found;
        for (size_t at = 0; found.empty();) {
            size_t colon = dirs.find(':', at);
            std::string dir = dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
            std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) found = candidate;
            if (colon == std::string::npos) break;
            at = colon + 1;
        }
        program = found;
    }
    key += program + " " + HeaderNamesStore::identity(program) + '\n';
    // The header's text, but for the time of the run in its first comment,
    // which would make every run's key another.
    std::string text = readWholeFile(header);
    const std::string stamp = "generated on ";
    size_t at = text.find(stamp);
    if (at != std::string::npos) {
        size_t from = at + stamp.size(), to = from;
        while (to < text.size() &&
               (isdigit(static_cast<unsigned char>(text[to])) || text[to] == '/' || text[to] == ':' ||
                text[to] == ' '))
            to++;
        text.replace(from, to - from, "(the run's time) ");
    }
    key += text;
    return key;
}

} // namespace

bool HeaderNames::read(const std::string& header) {
    std::string include = "-I" + shellWord(std::string(runview::home()) + "/include");
    HeaderNamesStore store(storeKey(header, include));
    HeaderNamesStore::Answer kept;
    if (store.load(kept)) {
        fwrite(kept.complaint.data(), 1, kept.complaint.size(), stderr);
        macros = std::move(kept.macros);
        runtimeNames = std::move(kept.runtimeNames);
        systemNames = std::move(kept.systemNames);
        return true;
    }
    std::string probe = ".tavo." + std::to_string(getpid()) + ".names.c";
    runview::tempFiles().add(probe);
    // The directories the preprocessor searches, from its report on an
    // empty file: what decides, with the files it reads, whether the
    // answer may be used again.
    std::string report, ignored;
    if (int err = writeNewFile(probe.c_str(), ""))
        fatal("Cannot write file: %s (%s).", probe.c_str(), strerror(err));
    if (!preprocess("-v", probe, ignored, &report)) report.clear();
    if (int err = writeNewFile(probe.c_str(), "#include \"" + header + "\"\n"))
        fatal("Cannot write file: %s (%s).", probe.c_str(), strerror(err));
    // One run gives both: with -dD the text keeps the #define lines of the
    // header and of what it includes. The preprocessor's own macros are
    // not among them; a name of the program cannot be one, and a prefixed
    // name is asked of the unit's -dM, which has them.
    std::string text;
    // Not following each token through the macro expansions that made it
    // spares the preprocessor a fifth of its work on the system headers;
    // the text is the same, only a diagnostic's place would differ. A
    // preprocessor that does not know the option fails at once: its
    // complaint is dropped and the header read without it.
    std::string complaint;
    bool ok = preprocess(include + " -ftrack-macro-expansion=0 -dD", probe, text, &complaint);
    if (!ok) {
        complaint.clear();
        ok = preprocess(include + " -dD", probe, text, &complaint);
    }
    fwrite(complaint.data(), 1, complaint.size(), stderr);
    removeFile(probe);
    if (!ok) return false;
    scanMacros(text, macros);
    std::string home = std::string(runview::home()) + "/include/";
    scanDeclarations(text, [&](const std::string& name, const std::string& file) {
        bool runtime = file.find(header) != std::string::npos || file.compare(0, home.size(), home) == 0;
        (runtime ? runtimeNames : systemNames).insert(name);
    });
    std::vector<std::string> read;
    for (const std::string& f : HeaderNamesStore::filesOfLineMarkers(text))
        if (f != probe && f != header) read.push_back(f);
    std::string compiler = HeaderNamesStore::compilerOfReport(report);
    if (!compiler.empty()) read.push_back(compiler);
    kept.complaint = complaint;
    kept.macros = macros;
    kept.runtimeNames = runtimeNames;
    kept.systemNames = systemNames;
    std::string entry = store.entry(kept, read, HeaderNamesStore::searchDirsOfReport(report));
    if (!entry.empty()) {
        // Put in place with the outputs: a run that fails leaves none.
        std::string part = ".tavo.tmp." + std::to_string(getpid()) + ".names";
        runview::tempFiles().add(part);
        if (writeNewFile(part.c_str(), entry) == 0)
            runview::outputs().keepAfterCommit(part, store.fileName());
    }
    return true;
}

bool HeaderNames::preprocessText(const std::string& text, std::string& out) {
    std::string in = ".tavo." + std::to_string(getpid()) + ".probe.c";
    runview::tempFiles().add(in);
    bool ok = writeNewFile(in.c_str(), text) == 0 && preprocess("-P", in, out);
    removeFile(in);
    return ok;
}

bool HeaderNames::macrosOf(const std::string& file, std::unordered_set<std::string>& into) {
    std::string defined;
    if (!preprocess("-dM", file, defined)) return false;
    scanMacros(defined, into);
    return true;
}

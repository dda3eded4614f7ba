#include "translator/ast/unparse/Unparser.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "lib/NewFile.h"

#include "translator/ast/Node.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/unparse/TypeText.h"
#include "translator/driver/RunView.h"

FILE* Unparser::pfd = nullptr;
int Unparser::indentSize = 4;
int Unparser::nLevel = 0;
int Unparser::lnMode = 1;
char Unparser::sep = ';';
bool Unparser::ownsFile = false;
int Unparser::writeError = 0;
std::string Unparser::shownName;

namespace {

const int kWidth = 72;

// The notice of the comment block; each line fits between "/*   " and the
// closing "*/" in columns 71 and 72.
const char* const kNotice[9] = {
    "This file was produced by a tool that came out of sponsored",
    "work. Neither the authors of the tool nor its sponsors, nor",
    "any of their employees, make any warranty, express or implied,",
    "for this generated code, nor assume any legal liability or",
    "responsibility for its accuracy, completeness or usefulness.",
    "The generated code is provided as is; whoever compiles, runs",
    "or distributes it does so at their own risk. No sponsor or",
    "author endorses any product or service through this code, nor",
    "accepts liability for any damage that may result from its use.",
};

// "/*" + text, blanks up to column 70, "*/".
std::string boxLine(const std::string& text) {
    std::string line = "/*" + text;
    if (line.size() < size_t(kWidth - 2)) line.append(kWidth - 2 - line.size(), ' ');
    return line + "*/\n";
}

std::string format(const char* fmt, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(size_t(n) + 1);
        vsnprintf(&text[0], text.size(), fmt, ap);
        text.resize(size_t(n));
    }
    return text;
}

void write(const std::string& text) {
    if (!Unparser::pfd) internalError("C text written while no output file is open");
    if (fwrite(text.data(), 1, text.size(), Unparser::pfd) != text.size() && Unparser::writeError == 0)
        Unparser::writeError = errno ? errno : EIO;
}

} // namespace

void Unparser::vout(std::string* buf, int indent, int mode, const char* fmt, va_list ap) {
    std::string text = format(fmt, ap);
    if (buf) {
        buf->append(text);
    } else {
        if (indent) outIndent(nullptr);
        write(text);
    }
    if (mode) outEnd(buf, mode);
}

#define UNPARSER_OUT(name, indent, mode)                          \
    void Unparser::name(std::string* buf, const char* fmt, ...) { \
        va_list ap;                                               \
        va_start(ap, fmt);                                        \
        vout(buf, indent, mode, fmt, ap);                         \
        va_end(ap);                                               \
    }

UNPARSER_OUT(out, 1, 0)
UNPARSER_OUT(outSpace, 1, OUT_END_BLANK)
UNPARSER_OUT(outSpaceAppend, 0, OUT_END_BLANK)
UNPARSER_OUT(outln, 1, OUT_END_NEWLINE)
UNPARSER_OUT(outSepln, 1, OUT_END_SEP | OUT_END_NEWLINE)
UNPARSER_OUT(outSeplnAppend, 0, OUT_END_SEP | OUT_END_NEWLINE)
UNPARSER_OUT(outAppend, 0, 0)

#undef UNPARSER_OUT

void Unparser::outEnd(std::string* buf, int mode) {
    std::string tail;
    if (mode & OUT_END_SEP) tail += sep;
    if (mode & OUT_END_BLANK) tail += ' ';
    if ((mode & OUT_END_NEWLINE) && lnMode == 1) tail += '\n';
    if (buf)
        buf->append(tail);
    else
        write(tail);
}

void Unparser::outIndent(std::string* buf) {
    if (buf) return;
    int n = indentSize * nLevel;
    if (n > 0) write(std::string(size_t(n), ' '));
}

void Unparser::outPdbStmt(std::string* buf, DbStatement* s) {
    int width = indentSize * nLevel;
    std::string text(size_t(width > 1 ? width : 1), ' ');
    text += unparseStmt(s);
    if (buf)
        buf->append(text);
    else
        write(text);
}

void Unparser::init(const OXRString& fileName, const OXRString& headerName, const char* shown) {
    final();
    shownName = shown ? shown : static_cast<const char*>(fileName);
    pfd = createNewFile(fileName);
    if (!pfd) fatal("Cannot open file for writing: %s (%s).", shownName.c_str(), strerror(errno));
    ownsFile = true;
    writeError = 0;
    indentSize = 4;
    nLevel = 0;
    lnMode = 1;
    outDisclaimer();
    outHeaderInclude(headerName);
}

void Unparser::final() {
    if (pfd && ownsFile) fclose(pfd);
    pfd = nullptr;
    ownsFile = false;
}

void Unparser::close() {
    if (!pfd || !ownsFile) return;
    int err = closeNewFile(pfd, writeError);
    pfd = nullptr;
    ownsFile = false;
    if (err) fatal("Cannot write file: %s (%s).", shownName.c_str(), strerror(err));
}

void Unparser::attach(FILE* f) {
    final();
    pfd = f;
    ownsFile = false;
}

std::string Unparser::disclaimerText(const char* generated) {
    std::string blank = boxLine("");
    std::string text = "/************************** DISCLAIMER ********************************/\n";
    text += blank;
    text += std::string("/*   This file was generated on ") + generated + " by the version of   */\n";
    text += boxLine(std::string("   TAVO compiled on  ") + buildDate);
    text += blank;
    for (const char* line : kNotice) text += boxLine(std::string("   ") + line);
    text += blank;
    text += "/" + std::string(kWidth - 2, '*') + "/\n";
    return text;
}

void Unparser::outDisclaimer() {
    char when[50];
    time_t now = time(nullptr);
    strftime(when, sizeof when, "%m/%d/%y %H:%M:%S", localtime(&now));
    int level = nLevel;
    nLevel = 0;
    out(nullptr, "%s", disclaimerText(when).c_str());
    nLevel = level;
}

void Unparser::outHeaderInclude(const OXRString& name) {
    if (name.length() == 0) return;
    int level = nLevel;
    nLevel = 0;
    out(nullptr, "#include \"%s\"\n", static_cast<const char*>(name));
    nLevel = level;
}

/*
 * Writes generated C text either into a caller's string or to the run's current output file. The
 * out operations go through vout, which indents, formats with emit and adds the tail of outEnd;
 * with a null buffer the text ends up in write, which needs an open stream. Stream, level,
 * separator and line mode belong to the object that ofRun() gives, so the static operations share
 * them. init or attach must come before file output. Write failures are remembered on the way and
 * reported by close, whereas final drops them.
 */
#include "translator/ast/unparse/Unparser.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "lib/NewFile.h"

#include "translator/ast/Node.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/FeatureMacros.h"
#include "translator/ast/symbols/TypeText.h"
#include "translator/driver/RunView.h"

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
    // Text over 68 characters is not cut; it pushes the closing mark to the right. The test also
    // keeps the unsigned subtraction from wrapping to a huge count.
    if (line.size() < size_t(kWidth - 2)) line.append(kWidth - 2 - line.size(), ' ');
    return line + "*/\n";
}

void write(const char* text, size_t n) {
    Unparser& w = Unparser::ofRun();
    if (!w.pfd) internalError("C text written while no output file is open");
    // The first error is kept, as later ones may merely follow from it. EIO stands in for an errno
    // of 0, so that a short write cannot look like success to close.
    if (n && fwrite(text, 1, n, w.pfd) != n && w.writeError == 0) w.writeError = errno ? errno : EIO;
}

void write(const std::string& text) { write(text.data(), text.size()); }

void put(std::string* buf, const char* text, size_t n) {
    if (buf)
        buf->append(text, n);
    else
        write(text, n);
}

// The formatted text to the buffer or the file. Most texts are a name or a
// piece of C passed as "%s", or a format without a conversion: those are
// copied as they stand rather than formatted.
void emit(std::string* buf, const char* fmt, va_list ap) {
    if (!strchr(fmt, '%')) {
        put(buf, fmt, strlen(fmt));
        return;
    }
    if (fmt[0] == '%' && fmt[1] == 's' && fmt[2] == '\0') {
        // The argument is read from a copy, because a null string falls through to the general
        // formatting below, which needs ap still at its start.
        va_list copy;
        va_copy(copy, ap);
        const char* s = va_arg(copy, const char*);
        va_end(copy);
        if (s) {
            put(buf, s, strlen(s));
            return;
        }
    }
    // The first formatting also measures: 255 characters fit with their terminator, while 256 need
    // the string below. It works on a copy since the second formatting has to read the same
    // arguments again.
    char small[256];
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    // A negative result means a formatting error; nothing is written then.
    if (n <= 0) n = 0;
    if (size_t(n) < sizeof small) {
        put(buf, small, size_t(n));
        return;
    }
    std::string text(size_t(n) + 1, '\0');
    vsnprintf(&text[0], text.size(), fmt, ap);
    put(buf, text.data(), size_t(n));
}

} // namespace

void Unparser::vout(std::string* buf, int indent, int mode, const char* fmt, va_list ap) {
    if (!buf && indent) outIndent(nullptr);
    emit(buf, fmt, ap);
    if (mode) outEnd(buf, mode);
}

// Each generated member just packs its arguments for vout. A mode of 0 skips the tail altogether.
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
    const Unparser& w = ofRun();
    char tail[3];
    size_t n = 0;
    // For example, OUT_END_SEP | OUT_END_NEWLINE with the separator ';' gives ";\n" when lnMode is
    // 1, and ";" alone otherwise.
    if (mode & OUT_END_SEP) tail[n++] = w.sep;
    if (mode & OUT_END_BLANK) tail[n++] = ' ';
    if ((mode & OUT_END_NEWLINE) && w.lnMode == 1) tail[n++] = '\n';
    put(buf, tail, n);
}

void Unparser::outIndent(std::string* buf) {
    if (buf) return;
    static const char blanks[] = "                                ";
    // Deep indentation is written in pieces no longer than the array. Level 3 with size 4 takes
    // one piece of 12 blanks; level 0 writes nothing.
    for (int n = ofRun().indentSize * ofRun().nLevel; n > 0; n -= int(sizeof blanks - 1))
        write(blanks, n < int(sizeof blanks - 1) ? size_t(n) : sizeof blanks - 1);
}

void Unparser::outPdbStmt(std::string* buf, DbStatement* s) {
    // Here the indentation goes into a buffer too, unlike in the other operations. Size 4 gives 8
    // blanks at level 2.
    int width = ofRun().indentSize * ofRun().nLevel;
    std::string text(size_t(width > 1 ? width : 1), ' ');
    text += unparseStmt(s);
    if (buf)
        buf->append(text);
    else
        write(text);
}

Unparser::~Unparser() {
    // An attached stream has ownsFile false and stays open for its owner.
    if (pfd && ownsFile) fclose(pfd);
}

void Unparser::init(const OXRString& fileName, const OXRString& headerName, const char* shown,
                    const FeatureMacros* features) {
    // A file still open is given up before its pointer is overwritten, or the stream would leak.
    final();
    Unparser& w = ofRun();
    w.shownName = shown ? shown : static_cast<const char*>(fileName);
    w.pfd = createNewFile(fileName);
    if (!w.pfd) fatal("Cannot open file for writing: %s (%s).", w.shownName.c_str(), strerror(errno));
    w.ownsFile = true;
    w.writeError = 0;
    w.indentSize = 4;
    w.nLevel = 0;
    w.lnMode = 1;
    // The recorded places refer to the text of one file, so they start afresh with each.
    w.definePlaces.clear();
    outDisclaimer();
    outHeaderInclude(headerName, features);
}

void Unparser::final() {
    Unparser& w = ofRun();
    if (w.pfd && w.ownsFile) fclose(w.pfd);
    w.pfd = nullptr;
    w.ownsFile = false;
}

void Unparser::close() {
    Unparser& w = ofRun();
    if (!w.pfd || !w.ownsFile) return;
    int err = closeNewFile(w.pfd, w.writeError);
    // The stream is forgotten before fatal can run, so that neither final nor the destructor
    // closes it a second time.
    w.pfd = nullptr;
    w.ownsFile = false;
    if (err) fatal("Cannot write file: %s (%s).", w.shownName.c_str(), strerror(err));
}

void Unparser::attach(FILE* f) {
    final();
    // final has cleared ownsFile, which leaves closing f to the caller.
    ofRun().pfd = f;
}

std::string Unparser::disclaimerText(const char* generated) {
    std::string blank = boxLine("");
    std::string text = "/************************** DISCLAIMER ********************************/\n";
    text += blank;
    // This line is not padded by boxLine: it comes to 72 columns when the time has 17 characters,
    // as outDisclaimer's format gives (32 + 17 + 23).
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
    // out would indent the first line of the block by the current level, so the level is 0
    // meanwhile and put back afterwards.
    int& level = ofRun().nLevel;
    int saved = level;
    level = 0;
    out(nullptr, "%s", disclaimerText(when).c_str());
    level = saved;
}

void Unparser::outHeaderInclude(const OXRString& name, const FeatureMacros* features) {
    // Without a header name the feature macro texts are left out as well.
    if (name.length() == 0) return;
    int& level = ofRun().nLevel;
    int saved = level;
    level = 0;
    if (features) write(features->before());
    out(nullptr, "#include \"%s\"\n", static_cast<const char*>(name));
    if (features) write(features->after());
    level = saved;
}

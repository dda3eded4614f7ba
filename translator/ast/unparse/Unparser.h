#ifndef TAVO_TRANSLATOR_AST_UNPARSE_UNPARSER_H
#define TAVO_TRANSLATOR_AST_UNPARSE_UNPARSER_H

// The C writer of the syntax tree.
//
// An Unparser object is the writer's state of a run: one output file at a
// time (init opens it and writes the comment block and the header include,
// final closes it), an indentation level, a separator and a line mode. The
// run's tree state holds one (TreeState::writer); the operations are static
// and act on the running one, ofRun(). Every out operation
// takes (std::string* buf, const char* fmt, ...): with a buf the formatted
// text is appended to it (no indentation); with a null buf it goes to the
// output file, the indenting operations first writing indentSize * nLevel
// blanks. Text that is not a format (names, node text, database text) is
// always passed as the argument of "%s".
//
// UnparseState is the visit state handed down the tree while writing; it
// adds a word of unparse flags.

#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "lib/Messages.h"
#include "lib/OXRString.h"
#include "lib/RunNesting.h"
#include "translator/ast/VisitState.h"
#include "translator/ast/unparse/SelfMacroCheck.h"

class DbStatement;
class FeatureMacros;

// Bits of UnparseState::unparseFlags.
enum UnparseFlag {
    UNPARSE_DECLARATOR_LIST = 2, // declared names are written bare
    UNPARSE_NO_BRACES = 4, // next list: no braces, no extra level
    UNPARSE_IN_CLASS = 8, // the members of a class: its functions' names are bare
    UNPARSE_DEFINITION = 16 // a function definition's declarator: its attributes stand before it
};

class UnparseState : public VisitState {
public:
    UnparseState() : VisitState(VISIT_AUGMENT_AND_OUTPUT) {}
    ~UnparseState() override = default;

    // Each returns the previous flag word, for restoreFlags.
    int setFlags(int mask) {
        int old = unparseFlags;
        unparseFlags |= mask;
        return old;
    }
    int clearFlags(int mask) {
        int old = unparseFlags;
        unparseFlags &= ~mask;
        return old;
    }
    void restoreFlags(int flags) { unparseFlags = flags; }
    int isFlags(int mask) const { return unparseFlags & mask; }

    int unparseFlags = 0;
};

// Mode bits of Unparser::outEnd, written in this order: separator, blank,
// newline (the newline only in line mode).
enum OutEndMode { OUT_END_SEP = 1, OUT_END_NEWLINE = 2, OUT_END_BLANK = 4 };

class Unparser : public RunNesting<Unparser> {
public:
    Unparser() = default;
    // Gives up the file this writer still has open.
    ~Unparser();

    // Indent, then the text.
    static void out(std::string* buf, const char* fmt, ...) TAVO_PRINTF(2, 3);
    // Indent, the text, a blank.
    static void outSpace(std::string* buf, const char* fmt, ...) TAVO_PRINTF(2, 3);
    // The text and a blank, no indentation.
    static void outSpaceAppend(std::string* buf, const char* fmt, ...) TAVO_PRINTF(2, 3);
    // Indent, the text, a newline in line mode.
    static void outln(std::string* buf, const char* fmt, ...) TAVO_PRINTF(2, 3);
    // Indent, the text, the separator, a newline in line mode.
    static void outSepln(std::string* buf, const char* fmt, ...) TAVO_PRINTF(2, 3);
    // The text, the separator, a newline in line mode; no indentation.
    static void outSeplnAppend(std::string* buf, const char* fmt, ...) TAVO_PRINTF(2, 3);
    // The text alone, no indentation.
    static void outAppend(std::string* buf, const char* fmt, ...) TAVO_PRINTF(2, 3);
    // The tail of the operations above (OutEndMode bits).
    static void outEnd(std::string* buf, int mode);
    // indentSize * nLevel blanks to the output file (nothing with a buf).
    static void outIndent(std::string* buf);
    // A statement kept as a database statement: "%*c%s" of the indentation
    // width, a blank and the statement's text (one blank at level 0).
    static void outPdbStmt(std::string* buf, DbStatement* s);

    // Opens fileName as a new file (an existing one or a link under the name
    // is unlinked first); fatal "Cannot open file for writing: %s (%s)."
    // when it cannot, naming `shown` (the file the user knows of) or else
    // fileName. Resets level and line mode (not the separator), then writes
    // the comment block and, unless headerName is empty, its #include with
    // the unit's feature macros around it.
    static void init(const OXRString& fileName, const OXRString& headerName, const char* shown = nullptr,
                     const FeatureMacros* features = nullptr);
    // Closes the output file of init; fatal "Cannot write file: %s (%s)."
    // when any write or the close failed.
    static void close();
    // Closes the output file when one is open, unchecked (a file given up).
    static void final();
    static void outDisclaimer();
    static void outHeaderInclude(const OXRString& name, const FeatureMacros* features = nullptr);
    // Writes to an already open stream instead of a named file (tests, and
    // diagnostics that write a node to standard output); not closed by final.
    static void attach(FILE* f);

    // The 16 lines of the comment block for a generation time text.
    static std::string disclaimerText(const char* generated);

    FILE* pfd = nullptr;
    int writeError = 0; // errno of the first failed write since init
    int indentSize = 4;
    int nLevel = 0;
    int lnMode = 1;
    char sep = ';';
    // The macros of the generated header, when the run read them: a unit's
    // own #define of one (M_PI in a unit without math.h) is undefined first.
    const std::unordered_set<std::string>* headerMacros = nullptr;
    // The user's #define lines this file has written (SelfMacroCheck.h).
    DefinePlaces definePlaces;

private:
    static void vout(std::string* buf, int indent, int mode, const char* fmt, va_list ap);
    bool ownsFile = false;
    std::string shownName; // the file's name in messages
};

#endif

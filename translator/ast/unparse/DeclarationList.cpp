#include "translator/ast/DeclarationList.h"

#include <vector>

#include "lib/Messages.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/RunView.h"

namespace {

bool isSwitchLabel(int isA) { return isA == ISA_CASE_STATEMENT || isA == ISA_DEFAULT_STATEMENT; }

// Whether control may run from a statement into the next one: a statement
// that is no jump (a block ending in one is taken as falling through; the
// marker is harmless there).
bool mayFallThrough(int isA) {
    if (isA != ISA_STATEMENT && (isA < ISA_FOR_STATEMENT || isA > ISA_PDB_STATEMENT)) return false;
    return !isSwitchLabel(isA) && isA != ISA_BREAK_STATEMENT && isA != ISA_CONTINUE_STATEMENT &&
        isA != ISA_RETURN_STATEMENT && isA != ISA_GOTO_STATEMENT;
}

// Which statements of a list get the compiler's fall-through marker before
// them: a switch label that the statement before it runs into. Labels of
// the program between the two take the marker before them, as the
// compiler ignores it between a label and a switch label (and a goto
// before them needs none).
std::vector<bool> fallThroughMarks(const std::vector<Declaration*>& ds) {
    std::vector<bool> marks(ds.size(), false);
    bool inSection = false;
    int previous = 0;
    size_t labels = ds.size();
    for (size_t i = 0; i < ds.size(); i++) {
        int kind = ds[i]->isA();
        if (kind == ISA_COMMENT_DECLARATION) continue;
        if (kind == ISA_LABEL_STATEMENT) {
            if (labels == ds.size()) labels = i;
            continue;
        }
        if (isSwitchLabel(kind)) {
            if (inSection && mayFallThrough(previous)) marks[labels < ds.size() ? labels : i] = true;
            inSection = true;
        }
        previous = kind;
        labels = ds.size();
    }
    return marks;
}

// A declaration of a variable or a type, which C90 takes only at the head
// of a block.
bool declaresInBlock(int isA) {
    return isA == ISA_VAR_DECLARATION || isA == ISA_STRUCT_DECLARATION || isA == ISA_UNION_DECLARATION ||
        isA == ISA_ENUM_DECLARATION || isA == ISA_GENERIC_DECLARATION;
}

} // namespace

void DeclarationList::unparse(std::string* buf, UnparseState& us) {
    if (isNull() && count() > 0) msg("Added to null list!");
    // Only this list, not the lists nested in it, may go without braces.
    int saved = us.clearFlags(UNPARSE_NO_BRACES);
    bool braces = !(saved & UNPARSE_NO_BRACES);
    bool statementList = separator == ';';

    Unparser& writer = Unparser::ofRun();
    char savedSep = writer.sep;
    int savedLnMode = writer.lnMode;
    size_t start = buf ? buf->size() : 0;
    if (statementList) {
        if (braces) {
            Unparser::outln(buf, "{");
            writer.nLevel++;
        }
    } else {
        writer.sep = ',';
        writer.lnMode = 0;
    }

    // A switch section that runs on into the next label gets the compiler's
    // fall-through marker: the comment or attribute that told the compiler
    // so in the source does not reach the tree.
    std::vector<Declaration*> ds;
    for (OXRDListIterator it(decls); it;) ds.push_back(static_cast<Declaration*>(it++));
    std::vector<bool> marks = statementList ? fallThroughMarks(ds) : std::vector<bool>(ds.size(), false);
    // In C, a declaration after a statement (one that waits for the
    // statements a split initialization became, a temporary initialized
    // where it is needed) opens a block that runs to the end of the list:
    // C90 takes declarations only at the head of a block, and the names
    // keep their scope and their lifetime.
    bool wrapC90 = statementList && !runview::options().isOption(OPT_CPLUSPLUS);
    bool statementSeen = false;
    int opened = 0;
    for (size_t i = 0; i < ds.size(); i++) {
        if (marks[i]) Unparser::outln(buf, "__attribute__((fallthrough));");
        if (wrapC90 && statementSeen && declaresInBlock(ds[i]->isA())) {
            Unparser::outln(buf, "{");
            writer.nLevel++;
            opened++;
            statementSeen = false;
        }
        // A directive of the user's is no statement, though it ends the
        // leading declarations of a body for what tavo places there.
        if (!ds[i]->isDecl() && ds[i]->isA() != ISA_STRING_DECLARATION) statementSeen = true;
        ds[i]->unparse(buf, us);
    }
    for (; opened > 0; opened--) {
        writer.nLevel--;
        Unparser::outln(buf, "}");
    }

    if (statementList) {
        if (braces) {
            writer.nLevel--;
            Unparser::outln(buf, "}");
        }
    } else {
        // Cut the separator written after the last element, and only one
        // that this list wrote.
        if (count() > 0 && buf) {
            size_t comma = buf->rfind(',');
            if (comma != std::string::npos && comma >= start) buf->erase(comma);
        }
        writer.sep = savedSep;
        writer.lnMode = savedLnMode;
    }
    us.restoreFlags(saved);
}

#include "translator/ast/DeclarationList.h"

#include "lib/Messages.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/unparse/Unparser.h"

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
    bool inSection = false;
    int previous = 0;
    OXRDListIterator it(decls);
    while (it) {
        Declaration* d = static_cast<Declaration*>(it++);
        int kind = d->isA();
        if (statementList && isSwitchLabel(kind)) {
            if (inSection && mayFallThrough(previous)) Unparser::outln(buf, "__attribute__((fallthrough));");
            inSection = true;
        }
        d->unparse(buf, us);
        if (kind != ISA_COMMENT_DECLARATION) previous = kind;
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

#include "translator/ast/Statement.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbtables.h"
#include "translator/ast/Expression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/unparse/Unparser.h"

namespace {

std::string textOf(Expression* e, UnparseState& us) {
    std::string text;
    if (e && !e->isNull()) e->unparse(&text, us);
    return text;
}

// The text of a controlling expression: an assignment there is enclosed,
// as compilers ask of one used as a truth value.
std::string conditionText(Expression* e, UnparseState& us) {
    std::string text = textOf(e, us);
    if (e && !e->isNull() && e->isA() == ISA_ASSIGN_EXPRESSION) return "(" + text + ")";
    return text;
}

// The text of a for header's init or step: dead parts removed, and the
// newline and ';' that a declaration used as init ends with cut.
std::string headerText(Expression* e, UnparseState& us) {
    if (!e || e->isNull()) return "";
    Expression* live = e->removeDeadcode();
    std::string text = textOf(live ? live : e, us);
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == ';') text.pop_back();
    }
    return text;
}

// A loop's hints (#pragma GCC unroll 4), each on its own line directly
// before it.
void loopPragmas(std::string* buf, const OXRString& pragmas) {
    std::string all(static_cast<const char*>(pragmas));
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        Unparser::outln(buf, "%s", all.substr(at, end - at).c_str());
        at = end + 1;
    }
}

} // namespace

void ForStatement::unparse(std::string* buf, UnparseState& us) {
    loopPragmas(buf, pragmas);
    std::string head =
        "for (" + headerText(init, us) + "; " + conditionText(cond, us) + "; " + headerText(step, us) + ")";
    Unparser::out(buf, "%s", head.c_str());
    body->unparse(buf, us);
}

void DoWhileStatement::unparse(std::string* buf, UnparseState& us) {
    loopPragmas(buf, pragmas);
    Unparser::outln(buf, "do");
    body->unparse(buf, us);
    Unparser::outSepln(buf, "while (%s)", conditionText(cond, us).c_str());
}

void WhileStatement::unparse(std::string* buf, UnparseState& us) {
    loopPragmas(buf, pragmas);
    Unparser::outln(buf, "while (%s)", conditionText(cond, us).c_str());
    body->unparse(buf, us);
}

void BlockStatement::unparse(std::string* buf, UnparseState& us) { body->unparse(buf, us); }

void IfStatement::unparse(std::string* buf, UnparseState& us) {
    Unparser::out(buf, "if (%s) ", conditionText(cond, us).c_str());
    thenPart->unparse(buf, us);
    if (!elsePart->isNull()) {
        Unparser::out(buf, "else ");
        // An else that holds an if alone goes without braces: an else-if
        // chain nests no deeper than in the source, and its text grows with
        // its length, not with the square of it.
        bool chain = elsePart->count() == 1 && elsePart->first().isA() == ISA_IF_STATEMENT;
        int saved = chain ? us.setFlags(UNPARSE_NO_BRACES) : us.unparseFlags;
        elsePart->unparse(buf, us);
        // The list restores the flags it found: the braces it left out are
        // not left out of what follows the if.
        us.restoreFlags(saved);
    }
}

void SwitchStatement::unparse(std::string* buf, UnparseState& us) {
    Unparser::outln(buf, "switch (%s)", textOf(expr, us).c_str());
    body->unparse(buf, us);
}

void ReturnStatement::unparse(std::string* buf, UnparseState& us) {
    if (expr->isNull())
        Unparser::outSepln(buf, "return");
    else
        Unparser::outSepln(buf, "return %s", textOf(expr, us).c_str());
}

void CaseStatement::unparse(std::string* buf, UnparseState& us) {
    Unparser::outln(buf, "case %s:", textOf(expr, us).c_str());
}

void ContinueStatement::unparse(std::string* buf, UnparseState&) {
    if (target.length() > 0)
        Unparser::outSepln(buf, "goto %s", static_cast<const char*>(target));
    else
        Unparser::outSepln(buf, "continue");
}

void BreakStatement::unparse(std::string* buf, UnparseState&) { Unparser::outSepln(buf, "break"); }

void DefaultStatement::unparse(std::string* buf, UnparseState&) { Unparser::outln(buf, "default:"); }

// The name of a database label is its symbol's identifier; a label the
// translator made carries its own name.
static std::string labelName(DbLabel* label, const OXRString& own) {
    if (!label) {
        if (own.length() == 0) internalError("a label without name");
        return static_cast<const char*>(own);
    }
    DbSymbol* sym = label->symbol();
    const char* name = getPdbSymbolIdentifier(sym);
    if (!name) fatal("Label %d has no name", label->id());
    return name;
}

std::string LabelStatement::getName() const { return labelName(label, name); }
std::string GotoStatement::getName() const { return labelName(label, OXRString()); }

void LabelStatement::unparse(std::string* buf, UnparseState&) {
    Unparser::outln(buf, "%s:", getName().c_str());
}

void GotoStatement::unparse(std::string* buf, UnparseState&) {
    Unparser::outSepln(buf, "goto %s", getName().c_str());
}

void PdbStatement::unparse(std::string* buf, UnparseState&) { Unparser::outPdbStmt(buf, pdbStmt); }

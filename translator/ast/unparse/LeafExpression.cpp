/*
 * Writes the leaves of an expression, constants, variables and strings, and the two accessor forms
 * around an operand. Whether a variable gets DERIV_val( ) depends on its own node flag and on the
 * declarator-list flag in the state.
 */
#include "translator/ast/expr/LeafExpression.h"

#include "lib/Messages.h"
#include "pdb/classes/dbclasses.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/unparse/Unparser.h"

void ConstExpression::unparse(std::string* buf, UnparseState&) {
    // Only a module result yields a constant without text; writing nothing
    // would leave a hole in the generated C.
    if (text.length() == 0) fatal("Module error: constant without value text");
    exprOut(buf, static_cast<const char*>(text));
}

void VarExpression::unparse(std::string* buf, UnparseState& us) {
    const char* name = symbol ? symbol->identifier() : nullptr;
    // An unnamed parameter passed by reference (-j) is still a pointer.
    bool byReference = symbol && isPdbFlag(symbol, SYM_BY_REFERENCE);
    if (!name || !*name) {
        if (byReference) exprOut(buf, "*");
        return;
    }
    // The accessor goes outside the star: a by-reference x is written DERIV_val(*x), or just *x
    // where it is declared.
    int wrap = wantsValueWrap() && !us.isFlags(UNPARSE_DECLARATOR_LIST);
    if (wrap) exprOut(buf, "DERIV_val(");
    if (byReference) exprOut(buf, "*");
    exprOut(buf, name);
    if (wrap) exprOut(buf, ")");
}

void StringExpression::unparse(std::string* buf, UnparseState&) {
    const char* name = symbol ? symbol->identifier() : nullptr;
    // The symbol's name is the literal's text and is written as held, with no escaping added here.
    exprOut(buf, "\"");
    if (name) exprOut(buf, name);
    exprOut(buf, "\"");
}

void ValExpression::unparse(std::string* buf, UnparseState& us) {
    // The accessor is written here, so the operand must not add a second one.
    operand->setFlag(NODE_NO_VALUE_WRAP);
    exprOut(buf, "DERIV_val(");
    operand->unparse(buf, us);
    exprOut(buf, ")");
}

void DerivExpression::unparse(std::string* buf, UnparseState& us) {
    operand->setFlag(NODE_NO_VALUE_WRAP);
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    // The field's text completes the accessor's name: a field "grad" gives DERIV_grad(x).
    exprOut(buf, "DERIV_");
    exprOut(buf, static_cast<const char*>(field));
    exprOut(buf, "(");
    operand->unparse(buf, us);
    exprOut(buf, ")");
    us.restoreFlags(old);
}

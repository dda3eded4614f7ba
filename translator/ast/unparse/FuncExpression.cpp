#include "translator/ast/expr/FuncExpression.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/unparse/Unparser.h"

// A pointer name is parenthesised by precedence: (*fp)(double x). A member
// function defined outside its class is named through the class's current
// identifier; a const member function keeps its const.
void FuncExpression::unparse(std::string* buf, UnparseState& us) {
    name->setFlag(NODE_NO_VALUE_WRAP);
    DbSymbol* member = nameOnly ? nullptr : getSymbol();
    DbSymbol* owner = memberFunctionClass(member);
    if (owner && !us.isFlags(UNPARSE_IN_CLASS)) {
        exprOut(buf, getPdbSymbolIdentifier(owner));
        exprOut(buf, "::");
    }
    unparseEnclose(checkPrec(*name, -1), *name, buf, us);
    if (nameOnly) return;
    exprOut(buf, "(");
    if (!pParams->isNull()) pParams->unparse(buf, us);
    exprOut(buf, ")");
    if (isConstMemberFunction(member)) exprOut(buf, " const");
}

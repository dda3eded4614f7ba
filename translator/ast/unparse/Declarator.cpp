#include "translator/ast/Declarator.h"

#include "translator/ast/Expression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/unparse/Unparser.h"

// A parameter passed by address under -j is held as the address of its
// variable; the variable itself writes the pointer declarator "*x".
static Expression* declaredForm(Expression* e) {
    if (e->isA() != ISA_ADDRESS_EXPRESSION) return e;
    Expression* operand = static_cast<AddressExpression*>(e)->operand;
    if (operand->isA() == ISA_VAR_EXPRESSION &&
        isPdbFlag(static_cast<VarExpression*>(operand)->getSymbol(), SYM_BY_REFERENCE))
        return operand;
    return e;
}

void Declarator::unparse(std::string* buf, UnparseState& us) {
    if (!buf) internalError("a declarator is written only into a text");
    if (!pExpr) {
        buf->append("(Null Declarator)");
        return;
    }
    pExpr->setFlag(NODE_NO_VALUE_WRAP);
    Expression* e = declaredForm(pExpr);
    e->setFlag(NODE_NO_VALUE_WRAP);
    e->unparse(buf, us);
    if (!pInit->isNull()) {
        buf->append(" = ");
        int saved = us.clearFlags(UNPARSE_DECLARATOR_LIST);
        pInit->unparse(buf, us);
        us.restoreFlags(saved);
    }
}

void DeclaratorList::unparse(std::string* buf, UnparseState& us) {
    int n = 0;
    OXRDListIterator it(declarators);
    while (it) {
        if (n++ > 0) buf->append(", ");
        static_cast<Declarator*>(it++)->unparse(buf, us);
    }
}

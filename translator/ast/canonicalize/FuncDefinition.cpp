#include "translator/ast/FuncDefinition.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"

// Moves the elements of l, in order, before the first statement of body,
// or to its end when it has none.
static void moveBeforeFirstStatement(DeclarationList& body, DeclarationList& l) {
    Declaration& first = body.getFirstStatement();
    if (first.isNull())
        body.moveDeclListAfter(l, nullptr);
    else
        body.moveDeclListBefore(l, &first);
}

Declaration* FuncDefinition::canonicalize(CanonicalState& cs) {
    buildUnionFlags();
    cs.enterFunc(*this);
    Expression* declared = decl->pExpr;
    int floatResult = declared && declared->isA() == ISA_FUNC_EXPRESSION &&
        !static_cast<FuncExpression*>(declared)->isProcConverted() && isPdbSingleFloat(declared->getType(0));
    decl->canonicalize(cs);

    // Only a function whose result really moved into a parameter becomes
    // void and delivers its returns through that parameter.
    Expression* e = decl->pExpr;
    if (e && e->isA() == ISA_FUNC_EXPRESSION && static_cast<FuncExpression*>(e)->isProcConverted() &&
        !retVar) {
        setBaseType(decl->getBaseType());
        retVar = &getParam(0);
        this->floatResult = floatResult;
    }

    if (runview::options().isOption(OPT_PROTOTYPES_ONLY) && !(pSpec->attributes & DECL_SPEC_STATIC)) {
        cs.leaveFunc();
        return new VarDeclaration(*pSpec, *static_cast<Declarator*>(decl->copy()));
    }

    body->canonicalize(cs);
    moveBeforeFirstStatement(*body, cs.initStmts);
    moveBeforeFirstStatement(*body, cs.tempDecls);
    cs.leaveFunc();
    return this;
}

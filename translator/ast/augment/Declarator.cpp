#include "translator/ast/Declarator.h"

#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/augment/AugmentState.h"

void Declarator::augment(AugmentState& as) {
    // A variable listed as inactive keeps its list as written.
    bool listedInactive = getSymbol() && (getPdbFlags(getSymbol()) & SYM_INACTIVE);
    if (!pInit->isNull() && pInit->isA() == ISA_INIT_LIST_EXPRESSION && !listedInactive) pInit->augment(as);
    if (!pExpr || pExpr->isA() != ISA_FUNC_EXPRESSION || pExpr->isInactive()) return;
    auto* f = static_cast<FuncExpression*>(pExpr);
    if (!f->pParams || f->pParams->isNull()) return;
    OXRDListIterator it(f->pParams->decls);
    while (it) {
        auto* p = static_cast<Declaration*>(it++);
        if (auto* r = dynamic_cast<RegularDeclaration*>(p)) r->markConstPointee();
        if (isPdbActive(p->getBaseType(), 1)) p->setBaseType(Type::getActiveType());
    }
}

#include "translator/ast/expr/InitListExpression.h"

#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/VisitState.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"

// The declarator of the current declaration whose initializer is `il`.
static Declarator* owningDeclarator(InitListExpression& il, CanonicalState& cs) {
    Declaration* d = cs.curDecl;
    if (!d || d->isA() != ISA_VAR_DECLARATION) return nullptr;
    auto* rd = static_cast<RegularDeclaration*>(d);
    for (int i = 0; Declarator* dr = rd->getDeclarator(i); i++)
        if (dr->pInit == &il) return dr;
    return nullptr;
}

// Initializers are evaluated: a call in one must take its canonical form.
// The list of an active array or structure declared in a function gives
// its non-constant floating elements to assignments after the declaration,
// which are differentiated like any other (in the list they would only
// pass their values). The elements that initialize floating objects are
// wrapped in the initializer call.
Expression* InitListExpression::canonicalize(CanonicalState& cs, int, Expression*) {
    // The list of a file-level or static object is a constant expression
    // that the compiler evaluates: nothing of it may move into statements
    // (a cast such as the one in offsetof's expansion would).
    bool isStatic = cs.curDecl && (cs.curDecl->pSpec->attributes & DECLSPEC_STATIC);
    bool evaluated = cs.curFunc && !isStatic;
    if (evaluated) elements->canonicalize(cs, CANON_VALUE_USED, nullptr);
    Declarator* d = owningDeclarator(*this, cs);
    if (!d || !d->pExpr) return this;
    Expression* object = d->pExpr->findVar();
    if (!object || object->isInactive() || d->pExpr->isInactive()) return this;
    // Only floating targets are split, so an int array gives nothing.
    if (evaluated && !isConstantList())
        splitNonConstant(*object, object->getType(0), cs);
    // The object is written with the active type from now on, also when
    // no augmentation follows.
    wrapElements(object->getType(0));
    return this;
}

// A new expression for the object that element i of a list initializing
// `object` (of target `whole`) initializes; NULL when it cannot be named.
static Expression* subObject(Expression& object, const InitTarget& whole, int i,
                             const InitTarget& part) {
    if (whole.isArray()) {
        // a[i][j] rather than (a[i])[j]: one subscript list per access.
        if (object.isA() == ISA_ARRAY_EXPRESSION) {
            auto& a = static_cast<ArrayExpression&>(object);
            Expression& subs = copyExpr(*a.subscripts);
            auto* list = subs.isNull() ? new ListExpression(0) : static_cast<ListExpression*>(&subs);
            list->addLastExpr(*new ConstExpression(i));
            return new ArrayExpression(copyExpr(*a.base), *list, part.type);
        }
        auto* list = new ListExpression(*new ConstExpression(i), 0);
        return new ArrayExpression(copyExpr(object), *list, part.type);
    }
    if (DbSymbol* f = whole.field(i))
        return new MemberExpression(copyExpr(object), *new VarExpression(f), 1);
    return nullptr;
}

static int splitList(ListExpression& elements, Expression& object, const InitTarget& target,
                     CanonicalState& cs) {
    int made = 0;
    int index = 0;
    ListExpressionIterator it(elements);
    while (it) {
        Expression* e = it++;
        int i = index++;
        InitTarget et = target.element(i);
        if (!et.isKnown()) continue;
        if (e->isA() == ISA_INIT_LIST_EXPRESSION) {
            if (et.isScalar()) continue;
            Expression* sub = subObject(object, target, i, et);
            if (!sub) continue;
            made += splitList(*static_cast<InitListExpression*>(e)->elements, *sub, et, cs);
            continue;
        }
        // Elements standing for a whole aggregate (braces elided) and
        // constants stay in the list.
        if (!et.isFloating() || isConstantExpression(*e)) continue;
        Expression* sub = subObject(object, target, i, et);
        if (!sub) continue;
        elements.replace(*new ConstExpression(0), *e);
        cs.addStatement(*new ExpressionStatement(*new AssignExpression(*sub, *e)), 1);
        made++;
    }
    return made;
}

int InitListExpression::splitNonConstant(Expression& object, DbType* objectType,
                                         CanonicalState& cs) {
    InitTarget t;
    t.type = objectType;
    return splitList(*elements, object, t, cs);
}

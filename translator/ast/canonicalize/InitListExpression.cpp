#include "translator/ast/expr/InitListExpression.h"

#include <string>

#include "lib/Messages.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/VisitState.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"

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
// its non-constant elements to assignments after the declaration, which
// are differentiated like any other (in the list they would only pass
// their values); so does the list of any object that follows a split
// initialization of its run of declarations, since what it reads is only
// assigned there. Each assignment is canonicalized where it goes, so what
// an element hoists runs after the earlier elements, in source order. The
// elements that initialize floating objects are wrapped in the
// initializer call.
Expression* InitListExpression::canonicalize(CanonicalState& cs, int, Expression*) {
    // The list of a file-level or static object is a constant expression
    // that the compiler evaluates: nothing of it may move into statements
    // (a cast such as the one in offsetof's expansion would).
    bool isStatic = cs.curDecl && (cs.curDecl->pSpec->attributes & DECLSPEC_STATIC);
    bool evaluated = cs.curFunc && !isStatic;
    Declarator* d = owningDeclarator(*this, cs);
    Expression* object = d && d->pExpr ? d->pExpr->findVar() : nullptr;
    bool active = object && !object->isInactive() && !d->pExpr->isInactive();
    if (evaluated && object && !isConstantList() && (active || cs.followsSplit()))
        splitNonConstant(*object, object->getType(0), cs);
    if (evaluated) elements->canonicalize(cs, CANON_VALUE_USED, nullptr);
    // The object is written with the active type from now on, also when
    // no augmentation follows.
    if (active) wrapElements(object->getType(0));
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

// A scalar written in braces ({x}) is the scalar itself.
static Expression* unbraced(Expression* e) {
    while (e->isA() == ISA_INIT_LIST_EXPRESSION) {
        ListExpression* l = static_cast<InitListExpression*>(e)->elements;
        if (l->getCount() != 1) break;
        e = &l->getExpr(0);
    }
    return e;
}

static int splitList(ListExpression& elements, Expression& object, const InitTarget& target,
                     CanonicalState& cs, const std::string& name) {
    int made = 0;
    int index = 0;
    ListExpressionIterator it(elements);
    while (it) {
        Expression* e = it++;
        int i = index++;
        InitTarget et = target.element(i);
        if (!et.isKnown()) continue;
        if (et.isScalar()) {
            Expression* inner = unbraced(e);
            if (inner != e) {
                elements.replace(*inner, *e);
                e = inner;
            }
        }
        if (e->isA() == ISA_INIT_LIST_EXPRESSION) {
            if (et.isScalar()) continue;
            Expression* sub = subObject(object, target, i, et);
            if (!sub) continue;
            made += splitList(*static_cast<InitListExpression*>(e)->elements, *sub, et, cs, name);
            continue;
        }
        if (isConstantExpression(*e)) continue;
        if (!et.isScalar()) {
            // An expression of the aggregate's own type initializes it as a
            // whole; any other stands for the first of its scalars with the
            // inner braces left out, and the elements would be taken apart
            // against the wrong objects.
            InitTarget own;
            own.type = e->getType(0);
            if (et.isArray() || !own.isKnown() || own.isScalar() || own.isArray()) {
                std::string place = sourcePlace(cs);
                fatal("%s%sthe initializer of %s leaves out the braces of an inner array or "
                      "structure around elements that are not constants: tavo cannot tell "
                      "which object each initializes; write the braces",
                      place.c_str(), place.empty() ? "" : ": ", name.c_str());
            }
        }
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
    Expression* var = object.findVar();
    DbSymbol* s = var && var->isA() == ISA_VAR_EXPRESSION ? static_cast<VarExpression*>(var)->getSymbol()
                                                           : nullptr;
    const char* id = s ? getPdbSymbolIdentifier(s) : nullptr;
    return splitList(*elements, object, t, cs, id ? id : "an object");
}

#include "translator/ast/expr/CallExpression.h"

#include <cstring>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/VisitState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/Driver.h"
#include "translator/driver/RunOptions.h"

int CallExpression::shouldConvert() {
    if (!isActive() || isFlag(NODE_NO_PROC_CONVERT)) return 0;
    if (Type::isReferenceType(getType(0))) return 0;
    // Only a floating result moves into the first argument; a call of a
    // function returning a structure keeps its value.
    if (!isFloatingResultType(getType(0))) return 0;
    return isUntranslated() ? 0 : 1;
}

CallExpression* CallExpression::toProc(Expression& target) {
    target.setFlag(NODE_NO_VALUE_WRAP);
    Expression* first = isIntrinsic() ? &target : new AddressExpression(target);
    addFirstArg(*first);
    setType(getSimpleType(T_VOID));
    procForm = 1;
    return this;
}

namespace {
// Pointer or array levels over a floating type (levels counted in *levels).
DbType* pointeeType(DbType* t, int* levels) {
    *levels = 0;
    DbType* u = t ? t->getTrueType(-1, 3, nullptr) : nullptr;
    while (u && (Type::isType(u, T_POINTER) || Type::isType(u, T_ARRAY))) {
        ++*levels;
        DbType* b = u->baseType();
        u = b ? b->getTrueType(-1, 3, nullptr) : nullptr;
    }
    return u;
}
}  // namespace

// An untranslated function reads plain floating-point values through its
// pointer parameters; active data there are objects of the active type, so
// the call could only compute garbage. A void* parameter (memcpy, fwrite)
// and variadic arguments move bytes and pass.
void CallExpression::checkUntranslatedArgs(CanonicalState& cs) {
    ListExpression* l = argList();
    DbFunctionSymb* f = isDbFunctionSymb(getSymbol());
    if (!l || !f) return;
    int n = f->paramListLength();
    for (int i = 0; i < n && i < l->getCount(); i++) {
        DbSymbol* p = f->param(i);
        if (!p) continue;
        if (p->identifier() && std::strcmp(p->identifier(), "...") == 0) break;
        int levels = 0;
        DbType* pbase = pointeeType(p->type(), &levels);
        if (levels == 0 || !isPdbFloat(pbase, 0)) continue;
        Expression& e = l->get(i);
        if (e.isInactive()) continue;
        DbType* abase = pointeeType(e.getType(0), &levels);
        if (levels == 0 || !isPdbActive(abase, 1)) continue;
        std::string place = sourcePlace(cs);
        fatal("%s%sargument %d of %s points to active floating-point data, which %s cannot "
              "read: tavo does not translate it",
              place.c_str(), place.empty() ? "" : ": ", i + 1, getSymbol()->identifier(),
              getSymbol()->identifier());
    }
}

void CallExpression::pullArgs(CanonicalState& cs) {
    ListExpression* l = argList();
    if (!l) return;
    if (isUntranslated()) {
        // The callee is written by no one but its library: it takes plain
        // values, so active floating arguments go through the value wrapper
        // (variadic ones included) and nothing is copied into temporaries.
        for (int i = 0; i < l->getCount(); i++) {
            Expression& e = l->get(i);
            if (e.isActive() && e.isFloat())
                e.clearFlag(NODE_NO_VALUE_WRAP);
            else
                e.setFlag(NODE_NO_VALUE_WRAP);
        }
        checkUntranslatedArgs(cs);
        return;
    }
    int byReference = g_tavo.stateManager.isOption(OPT_PASS_BY_REFERENCE) && !isInactive() &&
                      !isFlag(NODE_NO_PROC_CONVERT);
    DbType* d = getSimpleType(T_DOUBLE);
    // Replacing the element just visited keeps its position, so the walk
    // by index goes on with the next argument.
    for (int i = 0; i < l->getCount(); i++) {
        Expression* e = &l->get(i);
        e->setFlag(NODE_NO_VALUE_WRAP);
        Expression* r = nullptr;
        if (e->isFlag(NODE_PROMOTE_TO_DOUBLE)) {
            // A value moved into a hoisted assignment is no longer an
            // argument: it is written as any operand is.
            e->clearFlag(NODE_NO_VALUE_WRAP);
            if (e->isA() == ISA_CONST_EXPRESSION || !e->isActive()) {
                // The temporary is a double; the value keeps its own type.
                DbType* old = e->getType(0);
                e->setType(d);
                r = e->pull(cs, nullptr);
                e->setType(old);
            } else {
                r = (new CastExpression(*e, d))->pull(cs, nullptr);
            }
            l->replace(*r, *e);
        } else if (e->isActive() && !e->isLvalue()) {
            e->clearFlag(NODE_NO_VALUE_WRAP);
            r = e->pull(cs, nullptr);
            l->replace(*r, *e);
        }
        if (r) {
            r->setFlag(NODE_NO_VALUE_WRAP);
            e = r;
        }
        if (byReference) {
            if (r) {
                l->replace(*new AddressExpression(*r), *r);
            } else if (e->isActive()) {
                e->clearFlag(NODE_NO_VALUE_WRAP);
                Expression* t = e->pull(cs, nullptr);
                l->replace(*new AddressExpression(*t), *e);
            }
        }
    }
}

// The statement holds a copy of the target; the parent gets the target
// itself, so each node stands in one place.
Expression* CallExpression::pull(CanonicalState& cs, Expression* target) {
    if (!target) target = cs.tempVar(getType(0), "var", -1, 0);
    Expression* t = static_cast<Expression*>(target->copy());
    Expression* stmt = shouldConvert() ? static_cast<Expression*>(toProc(*t))
                                       : new AssignExpression(*t, *this);
    cs.addPred(*new ExpressionStatement(*stmt));
    return target;
}

Expression* CallExpression::canonicalizeCall(CanonicalState& cs, int flags, Expression* target) {
    // Already in procedure form (a statement canonicalized again): its
    // arguments are canonical and its value is delivered.
    if (procForm) return this;
    // Each argument is an operand: a comma list in one is lowered, its
    // leading elements run before the call.
    if (ListExpression* l = argList()) {
        for (int i = 0; i < l->getCount(); i++) {
            Expression* e = &l->get(i);
            l->replace(*canonicalizeOperand(cs, e, flags | CANON_VALUE_USED), *e);
        }
    }
    // Hoisting may have replaced an argument by a temporary: mark again what
    // a floating parameter receives from a non-floating value.
    checkArgs();
    pullArgs(cs);
    int used = flags & CANON_VALUE_USED;
    // A void call has no value to keep, even in a context that uses one
    // (a comma list, return f(); in a void function).
    if (used && Type::isType(getType(0), T_VOID)) used = 0;
    if (used) return pull(cs, target);
    if (shouldConvert()) {
        if (!target) target = cs.tempVar(getType(0), "var", -1, 0);
        toProc(*target);
        return this;
    }
    if (target) return new AssignExpression(*target, *this);
    return this;
}

Expression* CallExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    return canonicalizeCall(cs, flags, target);
}

Expression* MethodCallExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    if (!procForm) object = object->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
    return canonicalizeCall(cs, flags, target);
}

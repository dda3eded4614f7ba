#include "translator/ast/expr/PointerExpression.h"

#include <cstring>

#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/expr/IfExpression.h"
#include "translator/ast/expr/InitListExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "lib/Messages.h"
#include "translator/driver/RunView.h"
#include "translator/driver/StateManager.h"

// A result target names where the value of this whole expression should
// go; it never means the same for an operand, so operands get none.

Expression* DerefExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    operand = canonicalizeOperand(cs, operand, flags);
    return this;
}

Expression* AddressExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    operand = operand->canonicalize(cs, flags, nullptr);
    return this;
}

namespace {

// Whether e names an object of the program (it has an address).
bool namesObject(Expression& e) {
    switch (e.isA()) {
        case ISA_VAR_EXPRESSION:
            return !e.isFunctionDesignator();
        case ISA_ARRAY_EXPRESSION:
        case ISA_DEREF_EXPRESSION:
            return true;
        case ISA_MEMBER_EXPRESSION: {
            auto& m = static_cast<MemberExpression&>(e);
            return !m.byValue || namesObject(*m.object);
        }
        case ISA_IF_EXPRESSION: {
            auto& k = static_cast<IfExpression&>(e);
            return namesObject(*k.thenExpr) && namesObject(*k.elseExpr);
        }
        default:
            return false;
    }
}

// The object's address in place of the object, through the branches of a
// conditional (k ? p : q becomes k ? &p : &q); e names an object.
Expression* objectAddress(Expression& e) {
    if (e.isA() != ISA_IF_EXPRESSION) return new AddressExpression(e);
    auto& k = static_cast<IfExpression&>(e);
    k.thenExpr = objectAddress(*k.thenExpr);
    k.elseExpr = objectAddress(*k.elseExpr);
    k.type = nullptr;
    return &k;
}

// t with typedef names and qualifiers followed, but where stop says a name
// stays; a name of no type (_Bool) is itself.
DbType* followed(DbType* t, int (*stop)(const char*)) {
    DbType* u = t ? t->getTrueType(0, TYPE_FOLLOW_ALL, stop) : nullptr;
    return u ? u : getPdbFundType(t, 0);
}

// The type at the end of t's pointer and array levels, and the number of
// those levels in *levels.
DbType* dataType(DbType* t, int* levels, int (*stop)(const char*)) {
    *levels = 0;
    DbType* u = followed(t, stop);
    while (u && (u->variant() == T_POINTER || u->variant() == T_ARRAY)) {
        ++*levels;
        u = followed(u->baseType(), stop);
    }
    return u;
}

// Whether t is integer data: _Bool, an enum, any int. Characters are the
// bytes of other objects (a member reached by its offset, a buffer of raw
// storage), as void is.
bool isIntegerData(DbType* t) {
    if (!t) return false;
    int v = t->variant();
    if (v == T_DERIVED_TYPE) {
        // _Bool (bool in C++) is a type name of no type of its own.
        DbSymbol* name = t->typeName();
        const char* id = name && !name->type() ? name->identifier() : nullptr;
        return id && (std::strcmp(id, "_Bool") == 0 || std::strcmp(id, "bool") == 0);
    }
    return v == T_INT || v == T_BOOL || v == T_ENUM;
}

} // namespace

Expression* MemberExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    // (k ? p : q).v is a member of a value: under -m assoc, where a
    // derivative is found by the address of its object, it is read as
    // (k ? &p : &q)->v, the member of the object the condition selects.
    if (byValue && object->isA() == ISA_IF_EXPRESSION &&
        runview::options().getMapModel() == MAP_MODEL_ASSOC && holdsFloatingMembers(object->getType(0))) {
        if (!namesObject(*object)) {
            std::string place = sourcePlace(cs);
            fatalAt(place,
                    "a member of a conditional expression whose operands are not all objects: under -m assoc "
                    "its derivative has no address; write the member in each operand, k ? p.v : q.v");
        }
        object = objectAddress(*object);
        byValue = 0;
        clearFlag(NODE_OBJECT_BY_VALUE);
    }
    object = object->canonicalize(cs, flags, nullptr);
    member = member->canonicalize(cs, flags, nullptr);
    return this;
}

// A constructor takes its arguments as a function takes them: by its masks,
// a constant or an int reaching a floating parameter, or an active value
// that is no variable, goes in through a temporary of the active type.
Expression* ConstructExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    Expression* v = typeExpr->findVar();
    if (v && v->isA() == ISA_VAR_EXPRESSION &&
        isConstructorOrDestructor(static_cast<VarExpression*>(v)->getSymbol())) {
        CallExpression call(*typeExpr, *argument, nullptr);
        call.canonicalizeArgs(cs, flags);
        argument = call.args;
        return this;
    }
    argument = argument->canonicalize(cs, flags, nullptr);
    return this;
}

// An active value already has the active type in the generated program, so
// an active cast of a floating value disappears, but for a conversion to
// float of a wider value: its value is rounded in a float temporary. Any
// other cast whose value is used is hoisted into a temporary of the cast's
// type.
Expression* CastExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    canonicalizeDeclared(cs);
    if (Type::isType(getType(0), T_VOID)) {
        // Nothing reads the value: the operand is computed where it stands
        // in the canonical form (a call into its temporary), and the cast
        // of what is left has no effect.
        operand = canonicalizeOperand(cs, operand, CANON_VALUE_USED);
        return this;
    }
    // A constant converted (DBL_EPSILON in a static initializer) is a
    // constant: it stays where it is.
    if (isFlag(NODE_CONSTANT_CAST)) return this;
    refuseIntegerDataAsActive(cs);
    operand = canonicalizeOperand(cs, operand, flags);
    if (isActive() && operand->isFloat()) {
        cs.dropNode(*typeExpr);
        cs.dropNode(*this);
        if ((flags & CANON_VALUE_USED) && isPdbSingleFloat(getType(0)) &&
            !isPdbSingleFloat(operand->getType(0)))
            return operand->pullRounded(cs);
        return operand;
    }
    // An inactive value goes into an inactive temporary: the operators
    // above it were made inactive with it, and an active temporary under
    // them would reach the module as an active operand inside an
    // expression it takes as a leaf. A typedef name of a floating type
    // would declare it with the active type: it takes the type named.
    if ((flags & CANON_VALUE_USED) && !target && isInactive() && isFloat()) {
        Expression* t = cs.tempVar(plainFloatingType(getType(0)), "var", -1, 1);
        cs.addPred(*new ExpressionStatement(*new AssignExpression(*t, *this)));
        return &copyExpr(*t);
    }
    // A temporary would be declared from the type alone, which does not
    // hold the parameters: a conversion to a function-pointer type stays.
    if (declared) return this;
    return Expression::canonicalize(cs, flags, target);
}

// The type name takes the form a declared function pointer of that type
// takes: a floating result moves into a first parameter, the parameters
// are active as the functions' are.
void CastExpression::canonicalizeDeclared(CanonicalState& cs) {
    if (!declared || declaredCanonical) return;
    declaredCanonical = 1;
    Declarator* d = declared->getDeclarator(0);
    if (!d || !d->pExpr) return;
    DbType* old = d->getBaseType();
    d->pExpr = d->pExpr->canonicalize(cs, 0, nullptr);
    DbType* now = d->getBaseType();
    bool moved = d->pExpr->isA() == ISA_FUNC_EXPRESSION
        ? static_cast<FuncExpression*>(d->pExpr)->isProcConverted() != 0
        : old && now && now->variant() != old->variant();
    if (moved) declared->setBaseType(now);
}

// Integer data seen through a pointer to active floating data would be read
// and written as objects of the active type, which they are not: refused.
// The operand is taken below its own casts ((double *)(void *)t); a void *
// or a structure may hold floating data, and so passes.
void CastExpression::refuseIntegerDataAsActive(CanonicalState& cs) {
    int levels = 0;
    DbType* target = dataType(getType(0), &levels, StateManager::isNoFollowTypeName);
    if (levels == 0 || isInactive() || !isPdbActive(target, 1)) return;
    Expression* from = operand;
    while (from->isA() == ISA_CAST_EXPRESSION) from = static_cast<CastExpression*>(from)->operand;
    DbType* data = dataType(from->getType(0), &levels, nullptr);
    if (levels == 0 || !isIntegerData(data)) return;
    std::string place = sourcePlace(cs);
    fatalAt(place,
            "a cast of a pointer to integer data to a pointer to active floating-point data: tavo "
            "cannot translate it, since the data are not objects of the active type; declare the "
            "data with their floating type");
}

// The operand is not evaluated; a function-pointer type measured
// (sizeof(double (*)(double)), a conversion of 0 to it) is written as the
// translated functions' type.
Expression* SizeofExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    if (operand->isA() == ISA_CAST_EXPRESSION)
        static_cast<CastExpression*>(operand)->canonicalizeDeclared(cs);
    return Expression::canonicalize(cs, flags, target);
}

// The operand of new is evaluated: calls in it must take their canonical
// form before the whole expression is hoisted.
Expression* NewExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    operand = operand->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
    return Expression::canonicalize(cs, flags, target);
}

#include "translator/ast/Declarator.h"

#include "pdb/classes/dbclasses.h"

#include "translator/ast/Declaration.h"
#include "translator/ast/Expression.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/InitListExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"

Declarator* Declarator::canonicalize(CanonicalState& cs) {
    if (!pExpr) return this;
    pExpr = pExpr->canonicalize(cs, 0, nullptr);
    pullInit(cs);
    return this;
}

// A floating variable that keeps its initializer is declared with the
// active type: the value goes in through the initializer macro, as the
// constants of initializer lists do.
static void wrapKeptInitializer(Declarator& d, Declaration* owner) {
    Expression* init = d.pInit;
    if (!owner || owner->isA() != ISA_VAR_DECLARATION || !owner->isActive()) return;
    if (!isPdbActive(owner->getBaseType(), 1)) return;
    if (init->isA() == ISA_INIT_LIST_EXPRESSION) return;
    if (init->isA() == ISA_CALL_EXPRESSION &&
        static_cast<CallExpression*>(init)->getSymbol() == StateManager::getInitializerCallSymbol())
        return;
    init->setFlag(NODE_NO_VALUE_WRAP);
    Expression& value = CastExpression::storedValue(*init, owner->getBaseType());
    d.pInit = new CallExpression(StateManager::getInitializerCallSymbol(),
                                 *new ListExpression(value, LIST_OWNS_ELEMENTS));
}

// The functions named in a constant initializer, alone, behind & or in a
// list, replaced as functions used as values are (VarExpression); the
// initializer stays in place otherwise.
static Expression* functionValuesIn(CanonicalState& cs, Expression* e) {
    switch (e->isA()) {
        case ISA_VAR_EXPRESSION:
            return e->isFunctionDesignator() ? e->canonicalize(cs, CANON_VALUE_USED, nullptr) : e;
        case ISA_ADDRESS_EXPRESSION: {
            auto* a = static_cast<AddressExpression*>(e);
            a->operand = functionValuesIn(cs, a->operand);
            return e;
        }
        case ISA_INIT_LIST_EXPRESSION: {
            ListExpression* l = static_cast<InitListExpression*>(e)->elements;
            for (int i = 0; l && i < l->getCount(); i++) {
                Expression& x = l->get(i);
                Expression* r = functionValuesIn(cs, &x);
                if (r != &x) l->replace(*r, x);
            }
            return e;
        }
        default:
            return e;
    }
}

// A conversion to a floating type in a constant initializer (DBL_EPSILON,
// (float)0.1) converts a constant: it is written with the plain type, and a
// conversion to float keeps its rounding. Such conversions, and the others
// of values, stay where they are when the initializer becomes assignments.
static void plainConstantCasts(Node& n) {
    if (auto* e = dynamic_cast<Expression*>(&n)) {
        if (e->isA() == ISA_CAST_EXPRESSION) {
            auto* c = static_cast<CastExpression*>(e);
            DbType* t = c->typeExpr->getType(0);
            DbType* u = t ? t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
            if (u && u->variant() != T_POINTER) {
                if (c->typeExpr->isFloat()) c->setFlag(NODE_VALUE_CAST);
                c->setInactive();
                c->setFlag(NODE_CONSTANT_CAST);
            }
        }
    }
    n.forEachChild([](Node& child) { plainConstantCasts(child); });
}

// A constant initializer stays as written, so its casts are judged here:
// integer data seen as active floating data is refused as in a function,
// and a function-pointer type takes its translated form.
static void refuseIntegerDataCasts(Node& n, CanonicalState& cs) {
    if (auto* e = dynamic_cast<Expression*>(&n)) {
        if (e->isA() == ISA_CAST_EXPRESSION) {
            static_cast<CastExpression*>(e)->refuseIntegerDataAsActive(cs);
            static_cast<CastExpression*>(e)->canonicalizeDeclared(cs);
        }
    }
    n.forEachChild([&cs](Node& child) { refuseIntegerDataCasts(child, cs); });
}

// Whether e, as written, is a value rather than an object (a constant, a
// computation, a call, a conversion, x++): a const reference bound to it
// binds to a temporary.
static bool isValueForm(Expression& e) {
    switch (e.isA()) {
        case ISA_CONST_EXPRESSION:
        case ISA_CALL_EXPRESSION:
        case ISA_BINARY_OP_EXPRESSION:
        case ISA_UNARY_OP_EXPRESSION:
        case ISA_SIZEOF_EXPRESSION:
            return true;
        case ISA_CAST_EXPRESSION:
            return !Type::isReferenceType(e.getType(0));
        case ISA_STEP_EXPRESSION:
            return static_cast<StepExpression&>(e).isPostfix() != 0;
        default:
            return false;
    }
}

[[noreturn]] static void refuseBinding(Declarator& d, CanonicalState& cs, const char* why) {
    std::string place = sourcePlace(cs);
    fatalAt(place, "the reference %s %s", static_cast<const char*>(d.getName()), why);
}

// A reference binds to an object: its initializer stays in place and
// names the object itself, not its value. An active floating reference
// bound to a value, or to an object of another type (an int, a float),
// binds to a temporary of the referenced type that takes the value first,
// as the compiler's own temporary does. An object named through a form
// that canonicalization rewrites (c ? a : b, ++a, (a = x)) would be
// replaced by a copy: refused.
static void bindReference(Declarator& d, CanonicalState& cs) {
    DbType* referenced = d.getType()->baseType();
    Expression* written = d.pInit;
    bool value = isValueForm(*written);
    d.pInit = d.pInit->canonicalize(cs, CANON_VALUE_USED, nullptr);
    bool active = referenced && isPdbActive(referenced, 1) && d.isActive();
    if (!active) {
        if (!value && d.pInit != written)
            refuseBinding(d, cs,
                          "is bound to an object that tavo cannot name in place; bind it to a variable");
        return;
    }
    DbType* bound = d.pInit->getType(0);
    bool sameType = bound && isPdbFloat(bound, 1) && isPdbSingleFloat(bound) == isPdbSingleFloat(referenced);
    if (value || !sameType) {
        if (!cs.curFunc) refuseBinding(d, cs, "is bound to a value: tavo cannot bind it at file level");
        d.pInit = d.pInit->pull(cs, cs.tempVar(referenced, "var", -1, 0));
    } else if (d.pInit != written || !d.pInit->isLvalue()) {
        refuseBinding(d, cs, "is bound to an object that tavo cannot name in place; bind it to a variable");
    }
    d.pInit->setFlag(NODE_NO_VALUE_WRAP);
}

// Whether the tree n names the variable s (sizeof *p in p's own
// initializer).
static bool namesSymbol(Node& n, DbSymbol* s) {
    return n.anyInTree([s](Node& c) {
        return c.isA() == ISA_VAR_EXPRESSION && static_cast<VarExpression&>(c).getSymbol() == s;
    });
}

bool Declarator::initWaitsForEarlier(Declaration* owner) {
    auto* r = dynamic_cast<RegularDeclaration*>(owner);
    if (!r || !pInit || pInit->isNull() || r->getDeclarator(0) == this) return false;
    bool needsStatements = pInit->anyInTree([](Node& c) {
        int k = c.isA();
        return k == ISA_CALL_EXPRESSION || k == ISA_IF_EXPRESSION || k == ISA_ASSIGN_EXPRESSION ||
            k == ISA_STEP_EXPRESSION;
    });
    if (!needsStatements) return false;
    for (int i = 0; r->getDeclarator(i) && r->getDeclarator(i) != this; i++) {
        Declarator* e = r->getDeclarator(i);
        if (e->pInit && !e->pInit->isNull()) return true;
        if (e->getSymbol() && namesSymbol(*pInit, e->getSymbol())) return true;
    }
    return false;
}

// Under -p whether the run-time creates d's object (an active scalar or
// array of static storage that owner declares here) in the unit's init
// function, as augmentation does.
static bool createdAtInit(Declarator& d, Declaration* owner) {
    if (!runview::options().isOption(OPT_POINTER_DERIV)) return false;
    auto* r = dynamic_cast<RegularDeclaration*>(owner);
    if (!r || r->isInactive() || Type::isTypedef(r->getBaseType()) || r->declaresElsewhere(d)) return false;
    DbSymbol* s = d.getSymbol();
    if (s && ((getPdbFlags(s) & SYM_INACTIVE) || s->variant() == FIELD_SYMB)) return false;
    return d.derivObject() != nullptr;
}

// The initializer of such an object, split into assignments that the init
// function makes after the creation: a value or zero derivative given by
// the initializer before it would be lost to storage the creation makes.
static void initializeAtInit(Declarator& d, CanonicalState& cs, const InitTarget& declared) {
    Expression* var = d.pExpr->findVar();
    if (DbSymbol* s = d.getSymbol()) cs.valuedAtInit.push_back(s->identity());
    cs.valuesAtInit = true;
    if (declared.isKnown() && declared.isScalar() && d.pInit->isA() != ISA_INIT_LIST_EXPRESSION) {
        auto* a = new AssignExpression(*static_cast<Expression*>(var->copy()), *d.pInit);
        cs.addStatement(*new ExpressionStatement(*a), 1);
        d.pInit = &Expression::nil;
    } else if (d.pInit->isA() == ISA_INIT_LIST_EXPRESSION) {
        auto* list = static_cast<InitListExpression*>(d.pInit);
        if (list->splitForCreation(*var, var->getType(0), cs)) {
            // What stays in the list is the zeros put in the elements'
            // places.
            releaseTree(*list->elements);
            cs.dropNode(*list);
            d.pInit = &Expression::nil;
        }
    }
    cs.valuesAtInit = false;
}

// Such an object without an initializer, which C gives zeros: the init
// function assigns them after the creation, as it would an initializer's
// values, unless an earlier definition of the unit gave it values.
static void zeroAtInit(Declarator& d, CanonicalState& cs) {
    DbSymbol* s = d.getSymbol();
    if (!s) return;
    for (const void* v : cs.valuedAtInit)
        if (v == s->identity()) return;
    InitTarget declared;
    declared.type = d.getType();
    if (!declared.isKnown()) return;
    long scalars = 1;
    for (InitTarget t = declared; t.isKnown() && t.isArray() && scalars > 0; t = t.element(0))
        scalars = t.count() < 0 ? -1 : scalars * t.count();
    if (scalars < 0 || scalars > 4096)
        fatalAt(sourcePlace(cs),
                "under -p the array %s of static storage has no initializer, and its zeros are assigned "
                "element by element once its derivatives are created: it has more than 4096 elements or an "
                "extent not written as a number; assign its elements in a loop",
                getPdbSymbolIdentifier(s) ? getPdbSymbolIdentifier(s) : "");
    d.pInit = declared.isScalar() ? static_cast<Expression*>(new ConstExpression(0))
                                  : new InitListExpression(*new ListExpression(LIST_OWNS_ELEMENTS));
    initializeAtInit(d, cs, declared);
    // A list the creation could not take stays as C's zeros.
    if (!d.pInit->isNull()) {
        releaseTree(*d.pInit);
        d.pInit = &Expression::nil;
    }
}

void Declarator::pullInit(CanonicalState& cs) {
    if (!pExpr) return;
    if (pInit->isNull()) {
        Declaration* owner = cs.curDecl;
        if ((!cs.curFunc || (owner && (owner->pSpec->attributes & DECL_SPEC_STATIC))) &&
            createdAtInit(*this, owner))
            zeroAtInit(*this, cs);
        return;
    }
    if (Type::isReferenceType(getType())) {
        bindReference(*this, cs);
        return;
    }
    // A structure, union or object initialized by a copy of another (P b =
    // a; in C++ the implicit copy constructor): under -m assoc the
    // derivatives stay with the original.
    if (pInit->isA() != ISA_INIT_LIST_EXPRESSION && pInit->isA() != ISA_CONSTRUCT_EXPRESSION &&
        pInit->isA() != ISA_CALL_EXPRESSION) {
        Expression* value = pInit;
        while (value->isA() == ISA_LIST_EXPRESSION && static_cast<ListExpression*>(value)->getCount() == 1)
            value = &static_cast<ListExpression*>(value)->get(0);
        refuseAssocStructCopy(cs, *value, "an initialization");
    }
    // A scalar's initializer may be written in braces ({1.5}); it is the
    // value itself, which an assignment or the initializer macro can take.
    InitTarget declared;
    declared.type = getType();
    if (declared.isKnown() && declared.isScalar()) {
        Expression* braces = pInit;
        while (pInit->isA() == ISA_INIT_LIST_EXPRESSION) {
            ListExpression* l = static_cast<InitListExpression*>(pInit)->elements;
            if (l->getCount() != 1) break;
            pInit = &l->getExpr(0);
        }
        if (pInit != braces) releaseBraces(*braces, *pInit);
    }
    // File-level variables and block-scope statics keep their constant
    // initializer in place: an assignment would run on every call of some
    // function, or where the name is not visible.
    Declaration* owner = cs.curDecl;
    bool isStatic = owner && (owner->pSpec->attributes & DECL_SPEC_STATIC);
    Expression* var = pExpr->findVar();
    bool plain = var && var == pExpr;
    if (!cs.curFunc || isStatic) {
        refuseIntegerDataCasts(*pInit, cs);
        plainConstantCasts(*pInit);
        if (createdAtInit(*this, owner)) {
            initializeAtInit(*this, cs, declared);
            if (pInit->isNull()) return;
        }
        pInit = functionValuesIn(cs, pInit);
        // A list wraps its floating elements now, since the declaration is
        // written with the active type whether augmentation follows or not.
        // A variable the init file lists as inactive keeps its plain type
        // and its list as written.
        if (pInit->isA() == ISA_INIT_LIST_EXPRESSION &&
            !(getSymbol() && (getPdbFlags(getSymbol()) & SYM_INACTIVE)))
            pInit = pInit->canonicalize(cs, CANON_VALUE_USED, nullptr);
        else if (plain && isActive())
            wrapKeptInitializer(*this, owner);
        return;
    }

    // An active variable is initialized by a statement of its own, which is
    // differentiated; a later variable, pointer or function pointer of the
    // same run of declarations follows it, since its initializer may read
    // the split variable (a later list splits its own elements). So does a
    // variable whose initializer names it (p = malloc(n * sizeof *p)): what
    // the initializer hoists must come after the declaration.
    bool active = plain && isActive();
    bool assignable = var && (plain || declared.isScalar());
    bool list = pInit->isA() == ISA_INIT_LIST_EXPRESSION;
    bool namesItself = assignable && !list && var->isA() == ISA_VAR_EXPRESSION &&
        namesSymbol(*pInit, static_cast<VarExpression*>(var)->getSymbol());
    // So does one whose canonical form needs statements that read or must
    // follow an earlier declarator of its declaration.
    // (A C++ object keeps its construction.)
    bool waits = cs.followsSplit() ||
        ((!runview::options().isOption(OPT_CPLUSPLUS) || declared.isScalar()) && initWaitsForEarlier(owner));
    if (active || (assignable && !list && (namesItself || waits))) {
        if (active && pInit->isA() == ISA_INIT_LIST_EXPRESSION) {
            if (owner)
                warning(*owner, "Please check the following initializer!");
            else
                msg("Warning: Please check the following initializer!");
        }
        auto* a = new AssignExpression(*static_cast<Expression*>(var->copy()), *pInit);
        pInit = &Expression::nil;
        cs.addStatement(*new ExpressionStatement(*a), 1);
        return;
    }
    // Any other initializer is evaluated where the declaration stands: what
    // its canonical form needs goes right before the declaration, so a call
    // turned into a procedure never stays in function form.
    pInit = pInit->canonicalize(cs, CANON_VALUE_USED, nullptr);
}

#include "translator/ast/expr/InitListExpression.h"

#include <string>
#include <vector>

#include "lib/Messages.h"
#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/StateManager.h"
#include "translator/driver/RunView.h"
#include "translator/ast/Statement.h"

static bool braceList(ListExpression& elements, const InitTarget& target, bool apply);

// The declarator of the current declaration whose initializer is `il`.
static Declarator* owningDeclarator(InitListExpression& il, CanonicalState& cs) {
    auto* rd = dynamic_cast<RegularDeclaration*>(cs.curDecl);
    if (!rd) return nullptr;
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
// Whether the list holds a list of its own.
static bool hasInnerList(ListExpression& elements) {
    for (int i = 0; i < elements.getCount(); i++)
        if (elements.getExpr(i).isA() == ISA_INIT_LIST_EXPRESSION) return true;
    return false;
}

// Under -m assoc a derivative belongs to an address, which an object that
// no longer lives may have used: the storage of the declared object starts
// with no derivatives, before its elements that are assigned take theirs,
// so that its constant elements, and those the list leaves out, have zero.
static void freshDerivatives(Expression& object, CanonicalState& cs) {
    auto* args = new ListExpression(*new AddressExpression(copyExpr(object)), 0);
    args->addLastExpr(*new SizeofExpression(copyExpr(object)));
    ExpressionStatement* call = Statement::buildCall(StateManager::getFreeDerivsSymbol(), *args);
    call->expr->setInactive();
    cs.addStatement(*call, 0);
}

// Whether an element of the list, at any depth, is a floating value other
// than a constant.
static bool holdsFloatingValue(ListExpression& elements) {
    for (int i = 0; i < elements.getCount(); i++) {
        Expression& e = elements.getExpr(i);
        if (e.isA() == ISA_INIT_LIST_EXPRESSION) {
            if (holdsFloatingValue(*static_cast<InitListExpression&>(e).elements)) return true;
        } else if (!isConstantExpression(e) && isPdbFloat(e.getType(0), 0)) {
            return true;
        }
    }
    return false;
}

// The member given the first floating value other than a constant (NULL
// for an element of an array), with *found set where the list's braces
// tell it (not when they are left out on the way), and whether the object
// it initializes is const itself.
static DbSymbol* floatingValueMember(ListExpression& elements, const InitTarget& target, bool* found,
                                     bool* isConst) {
    for (int i = 0; i < elements.getCount(); i++) {
        Expression& e = elements.getExpr(i);
        InitTarget part = target.element(i);
        if (e.isA() == ISA_INIT_LIST_EXPRESSION) {
            if (!part.isKnown()) return nullptr;
            auto& inner = *static_cast<InitListExpression&>(e).elements;
            DbSymbol* m = floatingValueMember(inner, part, found, isConst);
            if (*found || holdsFloatingValue(inner)) return m;
        } else if (!isConstantExpression(e) && isPdbFloat(e.getType(0), 0)) {
            if (!part.isKnown() || !part.isScalar()) return nullptr;
            *found = true;
            DbSymbol* m = target.field(i);
            DbType* t = part.type;
            *isConst = t && t->maskDescriptors(~DECL_SPEC_CONST, TYPE_FOLLOW_NONE, nullptr) != t;
            return m;
        }
    }
    return nullptr;
}

// Whether the object is an array by a typedef name (vec3 t = {...}).
static bool namesArrayType(Expression& object) {
    InitTarget t;
    t.type = object.getType(0);
    return t.isKnown() && t.isArray();
}

Expression* InitListExpression::canonicalize(CanonicalState& cs, int, Expression*) {
    // The list of a file-level or static object is a constant expression
    // that the compiler evaluates: nothing of it may move into statements
    // (a cast such as the one in offsetof's expansion would).
    bool isStatic = cs.curDecl && (cs.curDecl->pSpec->attributes & DECL_SPEC_STATIC);
    bool evaluated = cs.curFunc && !isStatic;
    Declarator* d = owningDeclarator(*this, cs);
    Expression* object = d && d->pExpr ? d->pExpr->findVar() : nullptr;
    bool active = object && !object->isInactive() && !d->pExpr->isInactive();
    // Braces for an object of a class with a constructor stand for a call
    // of it, which the list, written with the active type, would not make.
    DbSymbol* cls = object ? classWithConstructor(object->getType(0)) : nullptr;
    if (cls && hasInnerList(*elements)) {
        std::string place = sourcePlace(cs);
        const char* name = cls->identifier();
        fatalAt(place,
                "the initializer list gives braces to an object of class %s, which has a constructor: "
                "tavo cannot pass them to it; write the construction, as %s(...)",
                name, name);
    }
    // The C++ front end gives the list as written (C's comes with every
    // brace): the braces left out around inner aggregates are put back, or
    // an active element's initializer, itself in braces, would stand for a
    // whole inner aggregate.
    if (object && !cls && runview::options().isOption(OPT_CPLUSPLUS)) {
        InitTarget t;
        t.type = d->getType();
        braceList(*elements, t, true);
    }
    if (evaluated && object && active && runview::options().getMapModel() == MAP_MODEL_ASSOC)
        freshDerivatives(*object, cs);
    // Under -p an array of active values is created after its declaration:
    // its values, constants and the zeros the list leaves out too, are
    // assigned after that, and the declaration keeps no list.
    if (evaluated && object && active && runview::options().isOption(OPT_POINTER_DERIV) &&
        object->isA() == ISA_VAR_EXPRESSION && object == d->pExpr->findVar() &&
        (d->pExpr->isA() == ISA_ARRAY_EXPRESSION || namesArrayType(*object)) &&
        splitForCreation(*object, object->getType(0), cs)) {
        // What stays in the list is the zeros put in the elements' places.
        releaseTree(*elements);
        cs.dropNode(*this);
        return &Expression::nil;
    }
    // A const member cannot be assigned: the list stays whole, which is
    // sound only where no floating value but a constant is in it.
    bool split = evaluated && object && !isConstantList() && (active || cs.followsSplit());
    if (split && holdsConstMembers(object->getType(0))) {
        if (holdsFloatingValue(*elements)) {
            std::string place = sourcePlace(cs);
            InitTarget whole;
            whole.type = object->getType(0);
            bool found = false;
            bool isConst = false;
            DbSymbol* m = floatingValueMember(*elements, whole, &found, &isConst);
            const char* name = m && m->identifier() ? m->identifier() : nullptr;
            if (isConst)
                fatalAt(
                    place,
                    "%s const member%s%s is given a floating value in an initializer list: tavo must assign "
                    "it to differentiate it, which a const object cannot take; declare the member without "
                    "const, or give it a constant",
                    name ? "the" : "a", name ? " " : "", name ? name : "");
            fatalAt(place,
                    "the initializer list of an object with a const member gives %s floating member%s%s a "
                    "value that tavo must assign to differentiate it: give it a constant there and assign it "
                    "after the declaration",
                    name ? "the" : "a", name ? " " : "", name ? name : "");
        }
        split = false;
    }
    if (split) splitNonConstant(*object, object->getType(0), cs);
    if (evaluated) elements->canonicalize(cs, CANON_VALUE_USED, nullptr);
    // The object is written with the active type from now on, also when
    // no augmentation follows.
    if (active) wrapElements(object->getType(0));
    return this;
}

// A new expression for the object that element i of a list initializing
// `object` (of target `whole`) initializes; NULL when it cannot be named.
static Expression* subObject(Expression& object, const InitTarget& whole, int i, const InitTarget& part) {
    if (whole.isArray()) {
        // a[i][j] rather than (a[i])[j]: one subscript list per access.
        if (object.isA() == ISA_ARRAY_EXPRESSION) {
            auto& a = static_cast<ArrayExpression&>(object);
            Expression& subs = copyExpr(*a.subscripts);
            auto* list =
                subs.isNull() ? new ListExpression(LIST_OWNS_ELEMENTS) : static_cast<ListExpression*>(&subs);
            list->addLastExpr(*new ConstExpression(i));
            return new ArrayExpression(copyExpr(*a.base), *list, part.type);
        }
        auto* list = new ListExpression(*new ConstExpression(i), LIST_OWNS_ELEMENTS);
        return new ArrayExpression(copyExpr(object), *list, part.type);
    }
    if (DbSymbol* f = whole.field(i)) return new MemberExpression(copyExpr(object), *new VarExpression(f), 1);
    return nullptr;
}

// Whether element e, not in braces, initializes the whole aggregate target
// (a structure value, a string for a character array) rather than its
// first scalar.
static bool initializesWhole(Expression& e, const InitTarget& target) {
    if (e.isA() == ISA_CONST_EXPRESSION) {
        const char* text = static_cast<ConstExpression&>(e).text;
        return target.isArray() && text && (text[0] == '"' || text[0] == 'L');
    }
    InitTarget own;
    own.type = e.getType(0);
    return own.isKnown() && !own.isScalar() && !own.isArray() && !target.isArray();
}

// Takes the elements from items[pos] on that initialize the aggregate
// target, as many as it takes, and appends them to `out` with the braces
// that were left out around its inner aggregates put back (a NULL `out`
// only checks). False when the extent of an inner array is unknown or an
// element has no object.
static bool fill(const std::vector<Expression*>& items, size_t& pos, const InitTarget& target,
                 ListExpression* out, bool outer) {
    long n = target.count();
    if (n < 0 && !outer) return false;
    for (long k = 0; (n < 0 || k < n) && pos < items.size(); k++) {
        InitTarget et = target.element(int(k));
        if (!et.isKnown()) return false;
        Expression* e = items[pos];
        if (e->isA() == ISA_INIT_LIST_EXPRESSION) {
            if (!et.isScalar() &&
                !braceList(*static_cast<InitListExpression*>(e)->elements, et, out != nullptr))
                return false;
        } else if (!et.isScalar() && !initializesWhole(*e, et)) {
            ListExpression* inner = out ? new ListExpression(LIST_OWNS_ELEMENTS) : nullptr;
            if (!fill(items, pos, et, inner, false)) return false;
            if (out) out->addLastExpr(*new InitListExpression(*inner));
            continue;
        }
        if (out) out->addLastExpr(*e);
        pos++;
    }
    return true;
}

// Writes the list for target with every brace C lets the writer leave out,
// so that each element stands at the place of the object it initializes;
// nothing changes unless that can be done for the whole list (apply 0 only
// checks).
static bool braceList(ListExpression& elements, const InitTarget& target, bool apply) {
    std::vector<Expression*> items;
    for (int i = 0; i < elements.getCount(); i++) items.push_back(&elements.getExpr(i));
    size_t pos = 0;
    if (!fill(items, pos, target, nullptr, true) || pos != items.size()) return false;
    if (!apply) return true;
    while (elements.getCount() > 0) elements.detachHead();
    pos = 0;
    return fill(items, pos, target, &elements, true);
}

void releaseBraces(Expression& braces, Expression& inner) {
    for (Expression* w = &braces; w != &inner;) {
        ListExpression* l = static_cast<InitListExpression*>(w)->elements;
        w = &l->getExpr(0);
        if (w == &inner) l->detachHead();
    }
    releaseTree(braces);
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

// A zero initializer for the target, in braces as its type has them, so
// that the elements after it keep their places and every member of a
// structure has one.
static Expression& zeroFor(const InitTarget& target, int depth) {
    if (target.isScalar() || depth > 32) return *new ConstExpression(0);
    auto* list = new ListExpression(LIST_OWNS_ELEMENTS);
    long n = target.isArray() ? 1 : target.count();
    for (long k = 0; k < n; k++) {
        InitTarget et = target.element(int(k));
        if (!et.isKnown()) break;
        list->addLastExpr(zeroFor(et, depth + 1));
    }
    if (list->getCount() == 0) list->addLastExpr(*new ConstExpression(0));
    return *new InitListExpression(*list);
}

// `splitting` is set from the first element assigned on: every later
// non-constant element follows it, in order, whatever its type. Before it,
// an element of a type that is not floating stays in the list.
static int splitList(ListExpression& elements, Expression& object, const InitTarget& target,
                     CanonicalState& cs, const std::string& name, bool& splitting, bool constants) {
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
                releaseBraces(*e, *inner);
                e = inner;
            }
        }
        if (e->isA() == ISA_INIT_LIST_EXPRESSION) {
            if (et.isScalar()) continue;
            Expression* sub = subObject(object, target, i, et);
            if (!sub) continue;
            made += splitList(*static_cast<InitListExpression*>(e)->elements, *sub, et, cs, name, splitting,
                              constants);
            // What was split took copies of it.
            releaseTree(*sub);
            continue;
        }
        if (isConstantExpression(*e) && !(constants && et.isScalar())) continue;
        if (!et.isScalar() && !initializesWhole(*e, et)) {
            // The braces left out around it could not be put back: the
            // elements cannot be matched with their objects.
            std::string place = sourcePlace(cs);
            fatalAt(place,
                    "the initializer of %s leaves out the braces of an inner array whose "
                    "size is not written as a number, around elements that are not constants: "
                    "tavo cannot tell which object each initializes; write the braces",
                    name.c_str());
        }
        if (et.isScalar() && !et.isFloating() && !splitting) continue;
        Expression* sub = subObject(object, target, i, et);
        if (!sub) continue;
        splitting = true;
        elements.replace(zeroFor(et, 0), *e);
        cs.addStatement(*new ExpressionStatement(*new AssignExpression(*sub, *e)), 1);
        made++;
    }
    return made;
}

int InitListExpression::splitNonConstant(Expression& object, DbType* objectType, CanonicalState& cs) {
    InitTarget t;
    t.type = objectType;
    braceList(*elements, t, true);
    Expression* var = object.findVar();
    DbSymbol* s =
        var && var->isA() == ISA_VAR_EXPRESSION ? static_cast<VarExpression*>(var)->getSymbol() : nullptr;
    const char* id = s ? getPdbSymbolIdentifier(s) : nullptr;
    bool splitting = cs.followsSplit();
    return splitList(*elements, object, t, cs, id ? id : "an object", splitting, false);
}

// Completes the list, its braces put back, with a zero for every scalar it
// leaves out; counts the scalars. False when an extent is not known or an
// element is not a scalar or a list.
static bool padList(ListExpression& elements, const InitTarget& target, long& scalars) {
    long n = target.count();
    if (n < 0) return false;
    for (long k = 0; k < n; k++) {
        InitTarget et = target.element(int(k));
        if (!et.isKnown()) return false;
        if (k >= elements.getCount()) {
            if (et.isScalar())
                elements.addLastExpr(*new ConstExpression(0));
            else
                elements.addLastExpr(*new InitListExpression(*new ListExpression(LIST_OWNS_ELEMENTS)));
        }
        if (et.isScalar()) {
            if (++scalars > 4096) return false;
            continue;
        }
        Expression& e = elements.getExpr(int(k));
        if (e.isA() != ISA_INIT_LIST_EXPRESSION ||
            !padList(*static_cast<InitListExpression&>(e).elements, et, scalars))
            return false;
    }
    return elements.getCount() == n;
}

bool InitListExpression::splitForCreation(Expression& object, DbType* objectType, CanonicalState& cs) {
    InitTarget t;
    t.type = objectType;
    InitTarget inner = t;
    while (inner.isKnown() && inner.isArray()) inner = inner.element(0);
    if (!inner.isKnown() || !inner.isFloating()) return false;
    Expression* var = object.findVar();
    DbSymbol* s =
        var && var->isA() == ISA_VAR_EXPRESSION ? static_cast<VarExpression*>(var)->getSymbol() : nullptr;
    const char* id = s ? getPdbSymbolIdentifier(s) : nullptr;
    long scalars = 0;
    if (!braceList(*elements, t, true) || !padList(*elements, t, scalars)) {
        std::string place = sourcePlace(cs);
        fatalAt(place,
                "under -p the values of the array %s are assigned once its derivatives are created, and its "
                "initializer list cannot be: an extent not written as a number, an element that is not a "
                "number or more than 4096 numbers; assign its elements in a loop",
                id ? id : "");
    }
    bool splitting = true;
    splitList(*elements, object, t, cs, id ? id : "an object", splitting, true);
    return true;
}

/*
 * Holds a declared name as an expression in C declarator form: the variable found inside it gives
 * symbol, name and type, while the type of the whole expression is the declaration's base type.
 * The constructors pair that expression with an initializer, Expression::nil standing for none,
 * and buildDecorators grows such an expression from a variable's type. Destroying a declarator
 * leaves both expressions alone. A DeclaratorList owns its declarators and leaves one to the
 * caller once it is removed or replaced.
 */
#include "translator/ast/Declarator.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/TypeText.h"

Declarator Declarator::nil;
DeclaratorList DeclaratorList::nil;

// ---- Declarator

Declarator::Declarator() : pInit(&Expression::nil) {}

Declarator::Declarator(DbSymbol* symbol, Expression& init) : pExpr(new VarExpression(symbol)), pInit(&init) {}

Declarator::Declarator(Expression& expr, Expression& init) : pExpr(&expr), pInit(&init) {
    // With x = 3 and no separate initializer, pExpr becomes x and pInit becomes 3. The caller must
    // not touch expr afterwards, since the assignment node is deleted; its operands survive
    // because an expression's destructor does not free them.
    if (init.isNull() && expr.isA() == ISA_ASSIGN_EXPRESSION) {
        auto& a = static_cast<AssignExpression&>(expr);
        pExpr = a.lhs;
        pInit = a.rhs;
        // The declarator holds both sides now; the assignment itself goes.
        delete &a;
    }
}

Declarator::Declarator(DbType* type, const OXRString& name, Expression& init)
    : pExpr(new VarExpression(name, type)), pInit(&init) {}

// Only the array forms of derivObject are the declarator's alone: the
// nodes below them are its variable's.
Declarator::~Declarator() {
    for (Expression* a : derivArrays) delete a;
}

Object* Declarator::copy() const {
    if (!pExpr) internalError("copy of the null declarator");
    // Forms collected in derivArrays are not carried over; the copy starts with none, so no form
    // is freed twice.
    auto* d = new Declarator(copyExpr(*pExpr), copyExpr(*pInit));
    d->copyNodeInfo(*this);
    return d;
}

void Declarator::forEachChild(const ChildVisitor& f) {
    visitChild(f, pExpr);
    visitChild(f, pInit);
}

int Declarator::ownUnionFlags() { return 0; }

int Declarator::isActive() { return pExpr ? pExpr->isActive() : 0; }

DbType* Declarator::getType() {
    Expression* v = pExpr ? pExpr->findVar() : nullptr;
    return v ? v->getType(0) : nullptr;
}

// For double *p the expression is *p, so this yields double, while getType() yields the pointer
// type.
DbType* Declarator::getBaseType() { return pExpr ? pExpr->getType(0) : nullptr; }

DbSymbol* Declarator::getSymbol() {
    Expression* v = pExpr ? pExpr->findVar() : nullptr;
    if (!v || v->isA() != ISA_VAR_EXPRESSION) return nullptr;
    return static_cast<VarExpression*>(v)->getSymbol();
}

OXRString Declarator::getName() {
    DbSymbol* s = getSymbol();
    return OXRString(s ? getPdbSymbolIdentifier(s) : nullptr);
}

// Walks int *a[3] from array to pointer to int and returns int. A null type, or a level without a
// base type, gives null.
DbType* Declarator::removeDecorators(DbType* type) {
    while (type) {
        int v = type->variant();
        if (v != T_POINTER && v != T_ARRAY && v != T_FUNCTION) break;
        type = type->baseType();
    }
    return type;
}

// The dimension of an array type as a subscript list; its text is the
// database's own, so the declaration reads as the type was written.
static Expression& dimensionOf(DbType* arrayType) {
    auto* subscripts = new ListExpression(LIST_OWNS_ELEMENTS);
    DbExpression* dim = static_cast<DbArrayType*>(arrayType)->dimensions();
    std::string text;
    if (dim) unparseConst(&text, dim);
    subscripts->addLastExpr(*new ConstExpression(OXRString(text.c_str()), getSimpleType(T_INT)));
    return *subscripts;
}

// Expression and type advance together: each type level taken off t wraps e once more. A double
// **p goes from p to *p to **p and stops at double. The work is done on a copy, so var stays as it
// was, and the caller gets a newly allocated declarator.
Declarator& Declarator::buildDecorators(Expression& var) {
    Expression* e = static_cast<Expression*>(var.copy());
    DbType* t = e->getType(0);
    if (t) t = t->getTrueType(DECL_SPEC_TYPE_MODIFIERS, TYPE_FOLLOW_NONE, nullptr);
    while (t) {
        int v = t->variant();
        if (v == T_POINTER) {
            DbType* base = t->baseType();
            if (base && base->variant() == T_ARRAY) {
                // A pointer to an array: (*e)[n], the pointer kept.
                e = new ArrayExpression(*new DerefExpression(*e), dimensionOf(base), base->baseType());
                // This pass uses up two levels, pointer and array; with t moved to the array, the
                // step at the end of the loop goes on to the element type.
                t = base;
            } else {
                e = new DerefExpression(*e);
            }
        } else if (v == T_FUNCTION) {
            e = new FuncExpression(*e, Expression::nil);
        } else {
            break;
        }
        t = t->baseType();
    }
    return *new Declarator(*e, Expression::nil);
}

// ---- DeclaratorList

DeclaratorList::DeclaratorList(Declarator& d) : declarators(LIST_OWNS_ELEMENTS) { declarators.add(&d); }

Object* DeclaratorList::copy() const {
    auto* l = new DeclaratorList();
    OXRDListIterator it(declarators);
    while (it) l->declarators.add(static_cast<Declarator*>(it++)->copy());
    l->copyNodeInfo(*this);
    return l;
}

void DeclaratorList::forEachChild(const ChildVisitor& f) {
    OXRDListIterator it(declarators);
    while (it) f(*static_cast<Declarator*>(it++));
}

int DeclaratorList::ownUnionFlags() { return 0; }

Declarator* DeclaratorList::getDecl(int i) const { return static_cast<Declarator*>(declarators.get(i)); }

// With duplicate names the first match is returned; a miss gives Declarator::nil, whose pExpr is
// null.
Declarator& DeclaratorList::find(const OXRString& name) const {
    OXRDListIterator it(declarators);
    while (it) {
        auto* d = static_cast<Declarator*>(it++);
        if (!d->getSymbol()) continue; // a declarator without symbol has no name
        if (d->getName() == name) return *d;
    }
    return Declarator::nil;
}

void DeclaratorList::add(Declarator& d) {
    if (isNull()) internalError("a declarator was added to the null declarator list");
    declarators.add(&d);
}

void DeclaratorList::remove(Declarator& d) { declarators.find(&d, 1); }

void DeclaratorList::replace(Declarator& newDecl, Declarator& old) {
    if (&newDecl == &old) return;
    if (isNull()) internalError("a declarator was added to the null declarator list");
    // Insert before unlinking, as old is the anchor that fixes the position.
    declarators.insertAfter(&newDecl, &old);
    declarators.find(&old, 1);
}

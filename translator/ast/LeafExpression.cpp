/*
 * Builds, copies and types the leaves of expression trees (constants, variables and strings) and
 * two wrappers around a single operand. Each copy makes a new node and then takes over the
 * statement and flags through copyNodeInfo; operands are copied deeply, while symbols are shared.
 * A type is either given at construction or worked out by buildType.
 */
#include "translator/ast/expr/LeafExpression.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/StateManager.h"

ConstExpression::ConstExpression(OXRString text, DbType* t)
    : Expression(t ? t : getSimpleType(T_INT)), text(text) {}

ConstExpression::ConstExpression(int i) : Expression(getSimpleType(T_INT)), text(i) {}

ConstExpression::ConstExpression(double d) : Expression(getSimpleType(T_DOUBLE)), text(d) {}

ConstExpression::ConstExpression(DbType* t) : Expression(t ? t : getSimpleType(T_INT)) {}

Object* ConstExpression::copy() const {
    auto* c = new ConstExpression(text, type);
    // The constructor turns a null type into int, so the source's own type is put back, even when
    // it is null.
    c->type = type;
    c->copyNodeInfo(*this);
    return c;
}

// Wraps this node itself, not a copy, as the sole argument of a call to the initializer symbol.
// The call is also recorded in the run's TreeState, where a later one replaces it. A constant that
// is not active gives null and leaves the record alone.
Expression* ConstExpression::buildInitCall() {
    if (!isActive()) return nullptr;
    auto* args = new ListExpression(*this, LIST_OWNS_ELEMENTS);
    CallExpression* call = new CallExpression(StateManager::getInitializerCallSymbol(), *args);
    TreeState::ofRun().initializerCall = call;
    return call;
}

VarExpression::VarExpression(DbSymbol* s) : Expression(nullptr), symbol(s) {}

VarExpression::VarExpression(OXRString name, DbType* t)
    : Expression(t ? t : getSimpleType(T_VOID)), symbol(nullptr) {
    // Passes the member type, not t: a null t has become void by then.
    symbol = buildSymbol(name, VARIABLE_SYMB, type);
}

Object* VarExpression::copy() const {
    auto* c = new VarExpression(symbol);
    c->copyNodeInfo(*this);
    return c;
}

DbType* VarExpression::buildType() const { return symbol ? symbol->type() : nullptr; }

int VarExpression::isFunctionDesignator() { return symbol && isDbFunctionSymb(symbol) != nullptr; }

OXRString VarExpression::getName() const { return OXRString(symbol ? symbol->identifier() : nullptr); }

Object* StringExpression::copy() const {
    auto* c = new StringExpression(symbol);
    c->copyNodeInfo(*this);
    return c;
}

Object* ValExpression::copy() const {
    auto* c = new ValExpression(copyExpr(*operand));
    c->copyNodeInfo(*this);
    return c;
}

DbType* ValExpression::buildType() const { return getSimpleType(T_DOUBLE); }

void ValExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, operand);
}

Object* DerivExpression::copy() const {
    auto* c = new DerivExpression(copyExpr(*operand), field);
    c->copyNodeInfo(*this);
    return c;
}

DbType* DerivExpression::buildType() const { return getSimpleType(T_VOID); }

void DerivExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, operand);
}

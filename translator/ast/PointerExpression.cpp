#include "translator/ast/expr/PointerExpression.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbtables.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/symbols/Type.h"

// The type an expression of type t points to: the element of a pointer or
// array (typedefs and references seen through); a function designator
// stays a function. NULL when t gives nothing to build on.
DbType* pointedType(DbType* t) {
    if (!t) return nullptr;
    DbType* tt = t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr);
    if (!tt) return nullptr;
    switch (tt->variant()) {
        case T_POINTER:
        case T_ARRAY:
            return tt->baseType();
        case T_FUNCTION:
            return tt;
        default:
            return nullptr;
    }
}

DerefExpression::DerefExpression(Expression& e, DbType* t) : Expression(t), operand(&e) {
    if (e.isInactive()) setInactive();
}

Object* DerefExpression::copy() const {
    auto* c = new DerefExpression(copyExpr(*operand));
    c->setType(type);
    c->copyNodeInfo(*this);
    return c;
}

void DerefExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, operand);
}

DbType* DerefExpression::buildType() const { return pointedType(operand->getType(0)); }

AddressExpression::AddressExpression(Expression& e, DbType* t) : Expression(t), operand(&e) {
    if (!e.isNull()) e.setFlag(NODE_NO_VALUE_WRAP);
    if (e.isInactive()) setInactive();
}

Object* AddressExpression::copy() const {
    auto* c = new AddressExpression(copyExpr(*operand));
    c->setType(type);
    c->copyNodeInfo(*this);
    return c;
}

void AddressExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, operand);
}

DbType* AddressExpression::buildType() const {
    DbType* t = operand->getType(0);
    return t ? Type::addType(t, T_POINTER) : nullptr;
}

MemberExpression::MemberExpression(Expression& obj, Expression& mem, int byVal)
    : Expression(nullptr), object(&obj), member(&mem), byValue(byVal ? 1 : 0) {
    if (byVal) setFlag(NODE_OBJECT_BY_VALUE);
    if (obj.isInactive() || mem.isInactive()) setInactive();
}

Object* MemberExpression::copy() const {
    auto* c = new MemberExpression(copyExpr(*object), copyExpr(*member), byValue);
    c->setType(type);
    c->copyNodeInfo(*this);
    return c;
}

void MemberExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, object);
    visitChild(f, member);
}

DbType* MemberExpression::buildType() const { return member->getType(0); }

namespace {
// 1 when t is a pointer (through any number of pointer levels) to a
// floating type, or to a structure with active members: written as a
// pointer to the active type or to the translated structure, as a declared
// one is, so what is read through it is active data.
int pointsToFloating(DbType* t) {
    int levels = 0;
    for (int depth = 0; t && depth < 64; depth++) {
        DbType* u = t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr);
        if (!u || u->variant() != T_POINTER) break;
        levels++;
        t = u->baseType();
    }
    if (levels == 0 || !t) return 0;
    if (isPdbFloat(t, 0)) return 1;
    // A structure named by its tag (struct pt *) is a derived type whose
    // symbol is the tag.
    DbType* u = t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr);
    if (u && u->variant() == T_DERIVED_TYPE) {
        DbSymbol* tag = u->typeName();
        return tag && isPdbFlag(tag, SYM_ACTIVE_STRUCT) ? 1 : 0;
    }
    return u && isPdbFloatStruct(u) ? 1 : 0;
}
} // namespace

CastExpression::CastExpression(Expression& e, Expression& te)
    : Expression(nullptr), operand(&e), typeExpr(&te) {
    if (te.isInactive() || (!e.isFloat() && !pointsToFloating(te.getType(0)))) setInactive();
}

CastExpression::CastExpression(Expression& e, DbType* t) : CastExpression(e, *new TypeExpression(t)) {}

Expression& CastExpression::storedValue(Expression& value, DbType* stored) {
    if (!isPdbSingleFloat(stored)) return value;
    // A float constant or conversion is a float already, and so is an
    // inactive float value: C computes it in float.
    int leaf = value.isA() == ISA_CONST_EXPRESSION || value.isA() == ISA_CAST_EXPRESSION || !value.isActive();
    if (leaf && isPdbSingleFloat(value.getType(0))) return value;
    auto* c = new CastExpression(value, getSimpleType(T_FLOAT));
    c->setFlag(NODE_VALUE_CAST);
    return *c;
}

CastExpression::~CastExpression() {
    if (declared) releaseTree(*declared);
}

Object* CastExpression::copy() const {
    auto* c = new CastExpression(copyExpr(*operand), copyExpr(*typeExpr));
    c->copyNodeInfo(*this);
    if (declared) c->declared = static_cast<VarDeclaration*>(declared->copy());
    c->declaredCanonical = declaredCanonical;
    return c;
}

void CastExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, operand);
    visitChild(f, typeExpr);
}

DbType* CastExpression::buildType() const { return typeExpr->getType(0); }

ConstructExpression::ConstructExpression(Expression& te, Expression& arg)
    : Expression(te.getType(0)), typeExpr(&te), argument(&arg) {
    if (te.isInactive()) setInactive();
}

Object* ConstructExpression::copy() const {
    auto* c = new ConstructExpression(copyExpr(*typeExpr), copyExpr(*argument));
    c->setType(type);
    c->copyNodeInfo(*this);
    return c;
}

void ConstructExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, typeExpr);
    visitChild(f, argument);
}

DbType* ConstructExpression::buildType() const { return typeExpr->getType(0); }

Object* TypeExpression::copy() const {
    auto* c = new TypeExpression(type);
    c->copyNodeInfo(*this);
    return c;
}

SizeofExpression::SizeofExpression(Expression& e) : Expression(getSimpleType(T_INT)), operand(&e) {}

Object* SizeofExpression::copy() const {
    auto* c = new SizeofExpression(copyExpr(*operand));
    c->copyNodeInfo(*this);
    return c;
}

void SizeofExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, operand);
}

NewExpression::NewExpression(Expression& e, DbType* t) : Expression(t), operand(&e) {
    if (e.isInactive()) setInactive();
}

Object* NewExpression::copy() const {
    auto* c = new NewExpression(copyExpr(*operand), type);
    c->copyNodeInfo(*this);
    return c;
}

void NewExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, operand);
}

Object* DeclExpression::copy() const {
    auto* c = new DeclExpression(*static_cast<Declaration*>(declaration->copy()));
    c->copyNodeInfo(*this);
    return c;
}

void DeclExpression::forEachChild(const ChildVisitor& f) { visitChild(f, declaration); }

int DeclExpression::ownUnionFlags() { return 0; }

#include "translator/ast/expr/FuncExpression.h"

#include <string>

#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/UsedNames.h"
#include "translator/driver/RunView.h"
#include "translator/driver/StateManager.h"

void FuncExpression::setParams(DeclarationList& params) {
    pParams = &params;
    if (!params.isNull()) params.separator = ',';
}

void FuncExpression::setParams(Expression& params) {
    if (params.isNull()) {
        pParams = &DeclarationList::nil;
        return;
    }
    if (params.isA() != ISA_LIST_EXPRESSION) internalError("function parameters that are not a list");
    setParams(static_cast<ListExpression&>(params).toDeclarationList());
}

FuncExpression::FuncExpression(DbSymbol* s, DeclarationList& params)
    : Expression(nullptr), name(new VarExpression(s)) {
    setParams(params);
    if (name->isInactive()) setInactive();
}

FuncExpression::FuncExpression(DbSymbol* s, Expression& params)
    : Expression(nullptr), name(new VarExpression(s)) {
    setParams(params);
    if (name->isInactive()) setInactive();
}

FuncExpression::FuncExpression(Expression& n, Expression& params) : Expression(nullptr), name(&n) {
    setParams(params);
    if (name->isInactive()) setInactive();
}

FuncExpression::FuncExpression(Expression& n, DeclarationList& params, DbType* t) : Expression(t), name(&n) {
    setParams(params);
    if (name->isInactive()) setInactive();
}

Object* FuncExpression::copy() const {
    DeclarationList& p =
        pParams->isNull() ? DeclarationList::nil : *static_cast<DeclarationList*>(pParams->copy());
    auto* c = new FuncExpression(*static_cast<Expression*>(name->copy()), p, type);
    c->copyNodeInfo(*this);
    c->procConverted = procConverted;
    return c;
}

void FuncExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, name);
    visitChild(f, pParams);
}

DbSymbol* FuncExpression::getSymbol() const {
    Expression* v = name->findVar();
    if (!v || v->isA() != ISA_VAR_EXPRESSION) return nullptr;
    return static_cast<VarExpression*>(v)->getSymbol();
}

OXRString FuncExpression::getName() const {
    Expression* v = name->findVar();
    if (!v || v->isA() != ISA_VAR_EXPRESSION) return OXRString::nil;
    return static_cast<VarExpression*>(v)->getName();
}

int FuncExpression::isIntrinsic() {
    DbSymbol* s = getSymbol();
    if (!s || s->variant() != FUNCTION_SYMB || !s->identifier()) return 0;
    return StateManager::isIntrinsicName(s->identifier()) && !isProgramFunction(s) ? 1 : 0;
}

Expression* FuncExpression::findVar() { return name->findVar(); }

namespace {
// The result of function level `skip` + 1 spelled in the declared type t,
// through pointer, array and descriptor levels: a function-pointer
// declarator's name is a pointer or an array of pointers. Typedef names
// are not followed: a function type behind one is that typedef's own
// declaration. NULL when t spells no such level.
DbType* functionResult(DbType* t, int skip) {
    for (int depth = 0; t && depth < 64; depth++) {
        if (Type::isType(t, T_FUNCTION) && skip-- == 0) return t->baseType();
        if (!Type::isType(t, T_POINTER) && !Type::isType(t, T_ARRAY) && !Type::isType(t, T_DESCRIPT) &&
            !Type::isType(t, T_FUNCTION))
            return nullptr;
        t = t->baseType();
    }
    return nullptr;
}
} // namespace

DbType* FuncExpression::buildType() const {
    // The declared variable's own type tells the result of a pointer
    // declarator too, where the declarator expression's type does not.
    Expression* v = name->findVar();
    if (v && v != name) {
        // In C declarator syntax an inner function level of the name is an
        // outer level of the type: f in double (*f(int))(double).
        DbType* r = functionResult(v->getType(0), nestedFunctionLevels());
        if (r) return r;
    }
    DbType* t = name->getType(0);
    if (!t && v) t = v->getType(0);
    if (Type::isType(t, T_FUNCTION)) return t->baseType();
    // A typedef of a function type: the function level under its
    // descriptor.
    DbType* u = t;
    while (Type::isType(u, T_DESCRIPT)) u = u->baseType();
    if (Type::isType(u, T_FUNCTION)) return u->baseType();
    return t;
}

int FuncExpression::declaresTypedef() const {
    Expression* v = name->findVar();
    DbType* t = v ? v->getType(0) : name->getType(0);
    // The declared type itself, not followed through typedef names: only a
    // typedef declaration carries the typedef bit on its own levels.
    for (int depth = 0; t && depth < 64; depth++) {
        if (Type::isTypedef(t)) return 1;
        if (Type::isType(t, T_FUNCTION)) return Type::isTypedef(t->baseType());
        if (!Type::isType(t, T_POINTER) && !Type::isType(t, T_ARRAY) && !Type::isType(t, T_DESCRIPT))
            return 0;
        t = t->baseType();
    }
    return 0;
}

void FuncExpression::setType(DbType* t) {
    type = t;
    name->setType(t);
}

int FuncExpression::shouldConvert() {
    if (!isActive() || isFlag(NODE_NO_PROC_CONVERT)) return 0;
    if (Type::isReferenceType(getType(0))) return 0;
    // Only a floating result moves into the first parameter; a structure
    // result stays a returned value.
    if (!isFloatingResultType(getType(0))) return 0;
    // Intrinsic and library functions keep the declarations their callers
    // and their headers agree on.
    DbSymbol* s = getSymbol();
    if (isIntrinsic() || isUntranslatedFunction(s)) return 0;
    return 1;
}

int FuncExpression::countParams() const { return pParams->isNull() ? 0 : pParams->count(); }

VarDeclaration& FuncExpression::getParamDecl(int i) {
    Declaration* d = pParams->isNull() ? nullptr : pParams->getDecl(i);
    if (!d) internalError("function parameter past the end of the list");
    return *static_cast<VarDeclaration*>(d);
}

void FuncExpression::addParam(Declaration& d) {
    if (pParams->isNull()) internalError("!pParams->isNull()");
    pParams->add(d);
}

void FuncExpression::addParamBefore(Declaration& d, Declaration* before) {
    if (pParams->isNull()) {
        pParams = new DeclarationList(LIST_OWNS_ELEMENTS);
        pParams->separator = ',';
    }
    pParams->addDeclBefore(d, before);
}

void FuncExpression::removeParam(Declaration& d) {
    if (!pParams->isNull()) pParams->remove(d);
}

Expression& FuncExpression::getRetVar() {
    Expression*& pRet = TreeState::ofRun().resultVariable;
    if (!pRet) {
        std::string n = UsedNames::fresh(std::string(runview::options().getPrefix()) + "var_ret");
        DbType* t = Type::addType(getSimpleType(T_DOUBLE), T_POINTER);
        pRet = new VarExpression(buildSymbol(OXRString(n.c_str()), VARIABLE_SYMB, t));
    }
    return *static_cast<Expression*>(pRet->copy());
}

int FuncExpression::nestedFunctionLevels() const {
    int k = 0;
    Expression* e = name;
    while (e) {
        if (e->isA() == ISA_FUNC_EXPRESSION) {
            k++;
            e = static_cast<FuncExpression*>(e)->name;
        } else if (e->isA() == ISA_DEREF_EXPRESSION) {
            e = static_cast<DerefExpression*>(e)->operand;
        } else if (e->isA() == ISA_ARRAY_EXPRESSION) {
            e = static_cast<ArrayExpression*>(e)->base;
        } else {
            break;
        }
    }
    return k;
}

int FuncExpression::returnsFloatingFunctionPointer() {
    if (isInactive() || isFlag(NODE_NO_PROC_CONVERT)) return 0;
    if (isIntrinsic() || isUntranslatedFunction(getSymbol())) return 0;
    if (nestedFunctionLevels() > 0 && shouldConvert()) return 1;
    DbType* pointed = functionResult(getType(0), 0);
    return pointed && isPdbFloat(pointed, 0) ? 1 : 0;
}

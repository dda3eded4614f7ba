/*
 * Builds function definitions and gives access to their parameters and statements. The parameters
 * live in the function expression at the top of the declarator, so the parameter methods reach
 * them through funcExprOf(), while statements go straight into body. buildFuncDef() puts the same
 * pieces together for a new, empty void function.
 */
#include "translator/ast/FuncDefinition.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbtables.h"
#include "pdb/db/variants.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"

FuncDefinition::FuncDefinition(DeclSpec& spec, Declarator& decl, DeclarationList& body)
    : Declaration(spec), decl(&decl), body(&body) {
    // A definition always has a body of its own: statements are placed in it.
    if (body.isNull()) this->body = new DeclarationList(LIST_OWNS_ELEMENTS);
    // Done after a nil body has been replaced, so the flag lands on this definition's own list and
    // not on the shared nil object.
    this->body->setFlag(NODE_FUNCTION_BODY);
}

Object* FuncDefinition::copy() const {
    auto* f =
        new FuncDefinition(*static_cast<DeclSpec*>(pSpec->copy()), *static_cast<Declarator*>(decl->copy()),
                           *static_cast<DeclarationList*>(body->copy()));
    f->copyNodeInfo(*this);
    return f;
}

void FuncDefinition::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, decl);
    visitChild(f, body);
}

// Only the outermost expression is looked at. When it is not a function expression, getParams()
// answers with the nil list, while addParam() ends in an internal error.
static FuncExpression* funcExprOf(Declarator* d) {
    Expression* e = d ? d->pExpr : nullptr;
    if (!e || e->isA() != ISA_FUNC_EXPRESSION) return nullptr;
    return static_cast<FuncExpression*>(e);
}

DeclarationList& FuncDefinition::getParams() {
    FuncExpression* f = funcExprOf(decl);
    if (!f || !f->pParams) return DeclarationList::nil;
    return *f->pParams;
}

VarDeclaration& FuncDefinition::getParamDecl(int i) {
    DeclarationList& params = getParams();
    Declaration* d = params.getDecl(i);
    // The kind is checked as well as the position, since the cast below is valid for a variable
    // declaration only.
    if (!d || d->isA() != ISA_VAR_DECLARATION) internalError("a function has no parameter at that position");
    return *static_cast<VarDeclaration*>(d);
}

Expression& FuncDefinition::getParam(int i) {
    VarDeclaration& p = getParamDecl(i);
    Declarator* d = p.getDeclarator(0);
    if (!d || !d->pExpr) internalError("a parameter has no declarator");
    return *d->pExpr;
}

void FuncDefinition::addStatement(Declaration& d, Declaration& before) {
    if (before.isNull())
        body->add(d);
    else
        body->addDeclBefore(d, &before);
}

void FuncDefinition::addParam(Declaration& p) {
    FuncExpression* f = funcExprOf(decl);
    if (!f) internalError("a parameter was added to a definition without function declarator");
    f->addParam(p);
}

FuncDefinition& FuncDefinition::buildFuncDef(const OXRString& name) {
    DbType* t = DbTypeAtomic(T_VOID);
    auto* spec = new DeclSpec(t, 0);
    // A real list although it is empty: FuncExpression::addParam() ends in an internal error on
    // the nil list, so addParam() could not extend the function later.
    auto* params = new DeclarationList(LIST_OWNS_ELEMENTS);
    DbSymbol* sym = buildSymbol(name, FUNCTION_SYMB, t);
    setPdbFlag(sym, SYM_PREFIX);
    auto* declarator = new Declarator(*new FuncExpression(sym, *params), Expression::nil);
    return *new FuncDefinition(*spec, *declarator, *new DeclarationList(LIST_OWNS_ELEMENTS));
}

#include "translator/ast/VisitState.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/UsedNames.h"
#include "translator/driver/RunView.h"

VisitState::VisitState(int visitMode) : visitMode(visitMode) {}

// The saved scopes are the state's own records; the lists only refer to
// tree nodes.
VisitState::~VisitState() {
    while (Object* o = scopeStack.detachHead()) delete o;
}

void VisitState::pushScope(DeclarationList& list) {
    if (curScope) scopeStack.addHead(new VisitLink(curScope, curDecl, currentCell()));
    curScope = &list;
    curDecl = nullptr;
    curCell = nullptr;
    lastSucc = nullptr;
}

void VisitState::popScope() {
    auto* link = static_cast<VisitLink*>(scopeStack.detachHead());
    if (link) {
        curScope = link->pScope;
        curDecl = link->pDecl;
        curCell = link->pCell;
        curCellScope = curScope;
        delete link;
    } else {
        curScope = nullptr;
        curDecl = nullptr;
        curCell = nullptr;
    }
    lastSucc = nullptr;
}

void VisitState::enterFunc(FuncDefinition& f) {
    curFunc = &f;
    savedScope = curScope;
    curScope = f.body;
}

void VisitState::leaveFunc() {
    curFunc = nullptr;
    curScope = savedScope;
    tempDecls.decls.flush();
    initStmts.decls.flush();
    tempCounters.flush();
}

void VisitState::setCurDecl(Declaration& d, DoubleElement* cell) {
    curDecl = &d;
    curCell = cell;
    curCellScope = curScope;
    lastSucc = nullptr;
}

DoubleElement* VisitState::currentCell() const {
    return curCell && curCellScope == curScope && curCell->getData() == curDecl ? curCell : nullptr;
}

static DbStatement* sourceOf(const Declaration* d) {
    if (!d) return nullptr;
    return d->pdbStmt ? d->pdbStmt : d->origin;
}

DbStatement* VisitState::sourceStmt() const {
    if (DbStatement* s = sourceOf(curDecl)) return s;
    OXRDListIterator it(scopeStack);
    while (it) {
        auto* link = static_cast<VisitLink*>(it++);
        if (DbStatement* s = sourceOf(link->pDecl)) return s;
    }
    return nullptr;
}

// A statement made here stands for the user's statement being walked.
static void stampOrigin(const VisitState& vs, Declaration& d) {
    if (!d.pdbStmt && !d.origin) d.origin = vs.sourceStmt();
}

void VisitState::addPred(Declaration& d) {
    if (!curScope) internalError("a statement was placed outside any scope");
    stampOrigin(*this, d);
    // With no current element the statements are appended, so statements
    // added one after another keep their order either way.
    if (DoubleElement* cell = currentCell())
        curScope->addDeclBeforeCell(d, cell);
    else if (curDecl)
        curScope->addDeclBefore(d, curDecl);
    else
        curScope->addDeclAfter(d, nullptr);
}

void VisitState::addSucc(Declaration& d) {
    if (!curScope) internalError("a statement was placed outside any scope");
    stampOrigin(*this, d);
    curScope->addDeclAfter(d, lastSucc ? lastSucc : curDecl);
    if (curDecl) lastSucc = &d;
}

void VisitState::addPredListCopy(DeclarationList& l) {
    if (!curScope) internalError("statements were placed outside any scope");
    if (curDecl)
        curScope->copyDeclListBefore(l, curDecl);
    else
        curScope->copyDeclListAfter(l, nullptr);
}

void VisitState::addSuccListCopy(DeclarationList& l) {
    if (!curScope) internalError("statements were placed outside any scope");
    curScope->copyDeclListAfter(l, curDecl);
}

// ---- Temporaries

std::string VisitState::tempName(const char* kind, int num) {
    std::string stem = static_cast<const char*>(runview::options().prefix);
    stem += kind;
    return UsedNames::numbered(stem, num);
}

StringNum* VisitState::counter(const char* kind) {
    OXRString key(kind);
    auto* c = static_cast<StringNum*>(tempCounters.find(&key, 0));
    if (!c) {
        c = new StringNum(kind, -1);
        tempCounters.add(c);
    }
    return c;
}

int VisitState::nextNumber(const char* kind) { return ++counter(kind)->getValue(); }

namespace {

// Descriptor bits a temporary keeps: signedness and size. const, volatile,
// register, auto and typedef would make the temporary unassignable or wrong.
const int kTempDescriptorMask = DECL_SPEC_UNSIGNED | DECL_SPEC_SIGNED | DECL_SPEC_SHORT | DECL_SPEC_LONG;

// The type a temporary is declared with: NULL gives int, a reference its
// referred type, a function its result type; qualifiers of the temporary
// itself are dropped.
DbType* adjustTempType(DbType* type) {
    if (!type) return getSimpleType(T_INT);
    if (type->variant() == T_REFERENCE && type->baseType()) type = type->baseType();
    if (type->variant() == T_FUNCTION) {
        DbType* result = type->baseType();
        if (!result) {
            debugMsg("Pdb: missing baseType--INT supplied as default");
            return getSimpleType(T_INT);
        }
        type = result;
    }
    if (type->variant() == T_DESCRIPT)
        type = type->getTrueType(kTempDescriptorMask, TYPE_FOLLOW_NONE, nullptr);
    return type;
}

// The specifier type of a temporary's declaration. A result type read from
// a typedef (typedef void *(*munge_t)(void *)) can hold the typedef's own
// storage-class descriptor under its pointers: the temporary is an object
// of that type, never a typedef or a static.
DbType* tempBaseType(DbType* type) {
    DbType* base = Declarator::removeDecorators(type);
    const int storage = DECL_SPEC_TYPEDEF | DECL_SPEC_EXTERN | DECL_SPEC_STATIC | DECL_SPEC_REGISTER |
        DECL_SPEC_AUTO | DECL_SPEC_INLINE | DECL_SPEC_FRIEND | DECL_SPEC_VIRTUAL;
    if (!base || base->variant() != T_DESCRIPT || !(base->modifiers() & storage)) return base;
    int bits = base->modifiers() & ~storage;
    if (!bits) return base->baseType();
    auto* d = new DbType(T_DESCRIPT, nullptr, base->baseType());
    d->setModifiers(bits);
    return d;
}

int descriptorBits(DbType* t) {
    return (t && t->variant() == T_DESCRIPT) ? static_cast<DbDescriptType*>(t)->modifiers() : 0;
}

// The declaration of the temporaries of this base type and activity.
// Structural equivalence does not look at qualifiers, so they are compared
// as well: a temporary of a plain type never joins a declaration whose base
// type is const (a pointer to const keeps its const base).
VarDeclaration* findTempDeclaration(DeclarationList& decls, DbType* base, int inactive) {
    if (!base) return nullptr;
    for (int k = 0; k < decls.count(); k++) {
        Declaration* d = decls.getDecl(k);
        if (d->isA() != ISA_VAR_DECLARATION) continue;
        if ((d->isInactive() != 0) != (inactive != 0)) continue;
        DbType* t = d->getBaseType();
        if (!t || !t->isEquivalent(base) || descriptorBits(t) != descriptorBits(base)) continue;
        return static_cast<VarDeclaration*>(d);
    }
    return nullptr;
}

} // namespace

Expression* VisitState::tempVar(DbType* type, const char* kind, int num, int inactive) {
    StringNum* c = counter(kind);
    int& last = c->getValue();
    if (num == -1) {
        ++last;
        return tempVarCreate(type, kind, last, inactive);
    }
    if (num > last) {
        last = num;
        return tempVarCreate(type, kind, num, inactive);
    }
    // Reuse: look the declaration up as tempVarCreate made it.
    type = adjustTempType(type);
    if (visitMode != VISIT_CANONICALIZE && Type::isType(type, T_DOUBLE)) inactive = 1;
    std::string name = tempName(kind, num);
    VarDeclaration* decl = findTempDeclaration(tempDecls, tempBaseType(type), inactive);
    if (!decl) internalError("a reused temporary has no declaration");
    Declarator& d = decl->findDeclarator(OXRString(name.c_str()));
    if (d.isNull() || !d.pExpr || !d.pExpr->findVar()) internalError("a reused temporary has no declarator");
    return static_cast<Expression*>(d.pExpr->findVar()->copy());
}

Expression* VisitState::tempObject(DbType* type, Expression& init) {
    std::string name = tempName("var", nextNumber("var"));
    auto* sym = new DbSymbol(VARIABLE_SYMB, name.c_str(), type, static_cast<DbStatement*>(nullptr));
    addPred(*new VarDeclaration(*new DeclSpec(type, 0), *new Declarator(sym, init)));
    return new VarExpression(sym);
}

Expression* VisitState::tempVarCreate(DbType* type, const char* kind, int num, int inactive) {
    type = adjustTempType(type);
    std::string name = tempName(kind, num);
    auto* sym = new DbSymbol(VARIABLE_SYMB, name.c_str(), type, static_cast<DbStatement*>(nullptr));
    auto* var = new VarExpression(sym);

    DbType* base = tempBaseType(type);
    Declarator& declarator = Declarator::buildDecorators(*var);
    if (visitMode != VISIT_CANONICALIZE && Type::isType(type, T_DOUBLE)) inactive = 1;

    VarDeclaration* decl = findTempDeclaration(tempDecls, base, inactive);
    if (decl) {
        decl->addDeclarator(declarator);
    } else {
        decl = new VarDeclaration(*new DeclSpec(base, 0), declarator);
        if (inactive) decl->setInactive();
        tempDecls.add(*decl);
    }
    if (inactive) var->setInactive();
    return var;
}

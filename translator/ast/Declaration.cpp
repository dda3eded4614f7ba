/*
 * Builds, copies and queries the declaration nodes of the tree. Questions about type go from a
 * declaration to its DeclSpec and on to the database type; for activity the declarators have a say
 * too. Walks go through forEachChild, where each class calls its base first, so the specifier
 * comes before declarators and members. The copy methods duplicate the children they have and call
 * copyNodeInfo last. Building a compound type also has an effect outside the tree, since it can
 * flag the tag's database symbol.
 */
#include "translator/ast/Declaration.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "pdb/classes/dbtables.h"
#include "pdb/db/variants.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/StateManager.h"

// Nil objects are recognized by address, so copying DeclSpec::nil gives an ordinary empty
// specifier for which isNull is false.
DeclSpec DeclSpec::nil;
Declaration Declaration::nil;

// ---- DeclSpec

Object* DeclSpec::copy() const {
    auto* s = new DeclSpec(type, attributes);
    // The constructor does not take constPointee, so it is carried over by hand; otherwise a copy
    // would drop the const.
    s->constPointee = constPointee;
    s->copyNodeInfo(*this);
    return s;
}

int DeclSpec::isFloat() { return type ? isPdbFloat(type, 0) : 0; }

// The node's own inactive mark wins over whatever the database says about the type.
int DeclSpec::isActive() {
    if (!type || isInactive()) return 0;
    return isPdbActive(type, 0) ? 1 : 0;
}

DbSymbol* DeclSpec::getSymbol() {
    if (!type) return nullptr;
    DbType* t = type->getTrueType(0, TYPE_FOLLOW_ALL, StateManager::isNoFollowTypeName);
    if (!t) return nullptr;
    // Any other variant, such as a pointer, has no symbol to give, so callers must be ready for
    // null.
    switch (t->variant()) {
        case T_DERIVED_TYPE:
        case T_STRUCT:
        case T_UNION:
            return t->typeName();
        default:
            return nullptr;
    }
}

// ---- Declaration

void Declaration::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, pSpec);
}

int Declaration::isFloat() { return pSpec->isFloat(); }

DbType* Declaration::getBaseType() const { return pSpec->type; }

void Declaration::setBaseType(DbType* t) {
    // The shared nil specifier never changes; a declaration without its own
    // specifier gets one.
    if (pSpec->isNull()) pSpec = new DeclSpec(nullptr, 0);
    // The change is made in place, so another declaration pointing to the same specifier sees the
    // new type too.
    pSpec->type = t;
}

// ---- RegularDeclaration

void RegularDeclaration::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, pDeclarators);
}

// An active specifier is not enough: a typedef declares no object, and at least one declarator
// must be an active variable or array. Declarators without an expression, or with one of another
// kind, are passed over.
int RegularDeclaration::isActive() {
    if (isInactive() || !pSpec->isActive()) return 0;
    if (Type::isTypedef(getBaseType())) return 0;
    for (int i = 0; i < pDeclarators->count(); i++) {
        Expression* e = pDeclarators->getDecl(i)->pExpr;
        if (!e) continue;
        if ((e->isA() == ISA_VAR_EXPRESSION || e->isA() == ISA_ARRAY_EXPRESSION) && e->isActive()) return 1;
    }
    return 0;
}

Declarator* RegularDeclaration::getDeclarator(int i) const { return pDeclarators->getDecl(i); }

Declarator& RegularDeclaration::findDeclarator(const OXRString& name) const {
    return pDeclarators->find(name);
}

void RegularDeclaration::addDeclarator(Declarator& d) {
    // The nil list is replaced before adding, so that it never receives an element.
    if (pDeclarators->isNull()) pDeclarators = new DeclaratorList();
    pDeclarators->add(d);
}

// ---- VarDeclaration

VarDeclaration::VarDeclaration(DeclSpec& spec, Declarator& d)
    : RegularDeclaration(spec, *new DeclaratorList(d)) {}

Object* VarDeclaration::copy() const {
    auto* d = new VarDeclaration(*static_cast<DeclSpec*>(pSpec->copy()),
                                 *static_cast<DeclaratorList*>(pDeclarators->copy()));
    d->copyNodeInfo(*this);
    return d;
}

// ---- Compound types

CompoundTypeDeclaration::CompoundTypeDeclaration(DeclSpec& spec, DeclaratorList& declarators,
                                                 DeclarationList& members)
    : RegularDeclaration(spec, declarators), pMembers(&members) {
    if (members.count() == 0) return;
    DbSymbol* tag = spec.getSymbol();
    if (!tag) return;
    OXRDListIterator it(members.decls);
    while (it) {
        // One active member is enough: with an inactive first member and an active second, the
        // second sets the flag and ends the scan. Members added to the list after construction are
        // not looked at here.
        if (static_cast<Declaration*>(it++)->isActive()) {
            setPdbFlag(tag, SYM_ACTIVE_STRUCT);
            break;
        }
    }
}

void CompoundTypeDeclaration::forEachChild(const ChildVisitor& f) {
    RegularDeclaration::forEachChild(f);
    visitChild(f, pMembers);
}

// T selects the concrete class to build. Its constructor runs again on the copied members, so
// copying repeats the scan that may flag the tag symbol.
template <class T>
static Object* copyCompound(const CompoundTypeDeclaration& from) {
    auto* d = new T(*static_cast<DeclSpec*>(from.pSpec->copy()),
                    *static_cast<DeclaratorList*>(from.pDeclarators->copy()),
                    *static_cast<DeclarationList*>(from.pMembers->copy()));
    d->copyNodeInfo(from);
    return d;
}

Object* StructDeclaration::copy() const { return copyCompound<StructDeclaration>(*this); }
Object* ClassDeclaration::copy() const { return copyCompound<ClassDeclaration>(*this); }
Object* UnionDeclaration::copy() const { return copyCompound<UnionDeclaration>(*this); }

// Skips the nil list, which belongs to no single declaration.
EnumDeclaration::~EnumDeclaration() {
    if (pEnumerators && !pEnumerators->isNull()) releaseTree(*pEnumerators);
}

Object* EnumDeclaration::copy() const {
    // The enumerators must be duplicated, because each declaration releases its own list and a
    // shared one would be released twice.
    auto* d = new EnumDeclaration(*static_cast<DeclSpec*>(pSpec->copy()),
                                  *static_cast<DeclaratorList*>(pDeclarators->copy()),
                                  *static_cast<DeclarationList*>(pEnumerators->copy()));
    d->copyNodeInfo(*this);
    return d;
}

// ---- The other kinds

void ExternLanguageDeclaration::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, pBody);
}

Object* CommentDeclaration::copy() const {
    auto* d = new CommentDeclaration(comment);
    d->copyNodeInfo(*this);
    return d;
}

IncludeDeclaration::IncludeDeclaration(const OXRString& line)
    : pDecls(new DeclarationList(LIST_OWNS_ELEMENTS)), includeLine(line) {}

// The collected list is embedded in the declaration: it goes with it.
IncludeDeclaration::~IncludeDeclaration() { delete pDecls; }

void IncludeDeclaration::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, pDecls);
}

void IncludeDeclaration::add(Declaration& d) { pDecls->add(d); }

Object* GenericDeclaration::copy() const {
    auto* d = new GenericDeclaration(value);
    d->copyNodeInfo(*this);
    return d;
}

Object* StringDeclaration::copy() const {
    auto* d = new StringDeclaration(text);
    d->copyNodeInfo(*this);
    return d;
}

#ifndef TAVO_TRANSLATOR_AST_DECLARATOR_H
#define TAVO_TRANSLATOR_AST_DECLARATOR_H

// One declared name with its C decorations (held as an expression that
// mirrors the declarator syntax: the variable, a dereference per pointer
// level, a subscript per array level, a call form per function level) and
// its initializer. A declarator does not own its expressions; a
// DeclaratorList owns its declarators.

#include <string>
#include <vector>

#include "oxr/OXRDList.h"
#include "lib/OXRString.h"
#include "translator/ast/Node.h"

class Expression;
class CanonicalState;
class AugmentState;
class UnparseState;
class DbType;
class DbSymbol;

class Declarator : public Node {
public:
    // No expression; no initializer (Declarator::nil).
    Declarator();
    // A new variable expression of the symbol.
    Declarator(DbSymbol* symbol, Expression& init);
    // An assignment with no separate initializer is taken apart into the
    // declarator (its left side) and the initializer (its right side), and
    // the assignment node is freed. The declarator takes expr over.
    Declarator(Expression& expr, Expression& init);
    // A new variable expression of that name and type.
    Declarator(DbType* type, const OXRString& name, Expression& init);
    ~Declarator() override;
    Declarator(const Declarator&) = delete;
    Declarator& operator=(const Declarator&) = delete;

    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    int ownUnionFlags() override;
    int isActive() override;

    // Type of the declared variable.
    DbType* getType();
    // Type of the whole declarator expression: the declaration's base type
    // as seen from this declarator.
    DbType* getBaseType();
    DbSymbol* getSymbol();
    OXRString getName();
    // The attributes of the declared function or variable that the output
    // keeps, as the compiler takes them ("" or "__attribute__((...))").
    std::string attributeText();

    Declarator* canonicalize(CanonicalState& cs);
    // Splits the initializer of a plain variable into a statement where
    // needed (active variable, or an initializer whose canonical form needs
    // statements of its own).
    void pullInit(CanonicalState& cs);
    void augment(AugmentState& as);
    // For a function declarator, keeps const on the active pointees of its
    // parameters; a member function declared in its class is not augmented
    // otherwise and must agree with its definition.
    void markConstParams();
    // What the run-time calls of -p take for the declarator's object: the
    // variable when it holds one active value, or, for an array of them
    // (of any rank, typedef names followed), the array named without
    // subscripts; NULL for a pointer, a function, a struct (whose members
    // have calls of their own), an unnamed declarator or an inactive
    // variable. The array form is the declarator's own node, freed with it.
    Expression* derivObject();
    // Appends the declarator and its initializer to buf (never NULL).
    void unparse(std::string* buf, UnparseState& us);

    // Strips pointer, array and function levels.
    static DbType* removeDecorators(DbType* type);
    // A declarator over a copy of var that rebuilds var's pointer, array
    // and function levels.
    static Declarator& buildDecorators(Expression& var);

    bool isNull() const { return this == &nil; }
    static Declarator nil;

    Expression* pExpr = nullptr;
    Expression* pInit;

private:
    // The array forms derivObject made, over the variable of their time.
    std::vector<Expression*> derivArrays;
};

class DeclaratorList : public Node {
public:
    DeclaratorList() : declarators(LIST_OWNS_ELEMENTS) {}
    explicit DeclaratorList(Declarator& d);
    ~DeclaratorList() override = default;

    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    ChildHold childHold() const override {
        return declarators.isNoDelete() ? CHILDREN_REFERRED : CHILDREN_OWNED;
    }
    int ownUnionFlags() override;

    int count() const { return declarators.getCount(); }
    Declarator* getDecl(int i) const;
    Declarator& find(const OXRString& name) const;
    void add(Declarator& d);
    // Unlinks d without deleting it.
    void remove(Declarator& d);
    // The new declarator takes the place of `old`, which is unlinked.
    void replace(Declarator& newDecl, Declarator& old);
    // The declarators separated by ", ".
    void unparse(std::string* buf, UnparseState& us);

    bool isNull() const { return this == &nil; }
    static DeclaratorList nil;

    OXRDList declarators; // owning
};

#endif

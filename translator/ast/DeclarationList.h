#ifndef TAVO_TRANSLATOR_AST_DECLARATIONLIST_H
#define TAVO_TRANSLATOR_AST_DECLARATIONLIST_H

// The ordered list of declarations and statements that forms every scope of
// the tree: translation units, function and compound bodies, member,
// enumerator and parameter lists.
//
// Ownership: constructed with LIST_OWNS_ELEMENTS the list owns its elements
// and deletes them when destroyed or flushed; with LIST_OF_REFERENCES it only
// refers to them.
// Removing or replacing an element unlinks it and never deletes it. Elements
// are found by identity. The shared `nil` list stands for an absent list and
// never receives elements: inserting into it is an internal error, so callers
// that may have an absent list make an owning empty one first.

#include <string>

#include "oxr/OXRDList.h"
#include "translator/ast/Node.h"

class Declaration;
class VarDeclaration;
class CanonicalState;
class AugmentState;
class UnparseState;
class DbType;

class DeclarationList : public Node {
public:
    explicit DeclarationList(int noDelete = LIST_OWNS_ELEMENTS);
    ~DeclarationList() override;

    // Deep copy: a new owning list of the copies of the elements.
    Object* copy() const override;
    // OR of the elements' flags.
    void forEachChild(const ChildVisitor& f) override;
    ChildHold childHold() const override { return decls.isNoDelete() ? CHILDREN_REFERRED : CHILDREN_OWNED; }
    int ownUnionFlags() override;
    // One STMTS_T node holding each element's export in order.
    OXR* toOXR() override;

    bool isNull() const { return this == &nil; }
    static DeclarationList nil;

    int count() const { return decls.getCount(); }
    // First element that is a statement or a directive (isDecl() 0), else
    // Declaration::nil.
    Declaration& getFirstStatement() const;
    Declaration& first() const;
    Declaration& last() const;
    Declaration& prev(Declaration& d) const;
    Declaration& next(Declaration& d) const;
    // Element i (0-based), NULL past the end.
    Declaration* getDecl(int i) const;

    // Anchor NULL or not an element: d becomes the first element.
    void addDeclBefore(Declaration& d, Declaration* anchor);
    // Anchor NULL or not an element: d is appended.
    void addDeclAfter(Declaration& d, Declaration* anchor);
    void add(Declaration& d) { addDeclAfter(d, nullptr); }
    // Move every element of l, in order, in front of / behind the anchor
    // (NULL anchor: to the front / the end); l ends empty.
    void moveDeclListBefore(DeclarationList& l, Declaration* anchor);
    void moveDeclListAfter(DeclarationList& l, Declaration* anchor);
    // Insert copies of the elements of l, in order; l is unchanged.
    void copyDeclListBefore(DeclarationList& l, Declaration* anchor);
    void copyDeclListAfter(DeclarationList& l, Declaration* anchor);
    // Unlinks d (not deleted); nothing when d is not an element.
    void remove(Declaration& d);
    // The new element takes the place of `old`, which is unlinked, not
    // deleted. A NULL new element only unlinks `old`.
    void replace(Declaration* newElem, Declaration& old);
    bool contains(const Declaration& d) const;
    // The same at a cell of this list that a walk kept (the cell holding
    // the anchor, `old` or d): no search, so a long scope is not walked
    // once per statement placed.
    void addDeclBeforeCell(Declaration& d, DoubleElement* anchor);
    void addDeclAfterCell(Declaration& d, DoubleElement* anchor);
    void removeCell(DoubleElement* cell);
    void replaceCell(Declaration* newElem, DoubleElement* old);

    // First VarDeclaration of an equivalent base type and the given
    // activity; NULL when none (a NULL type matches nothing).
    VarDeclaration* findVarDeclaration(DbType* type, int inactive) const;

    // The walks over the elements.
    void canonicalize(CanonicalState& cs);
    // Pointer derivatives: the active declarations of list that a jump can
    // pass over move ahead of its statements.
    static void hoistJumpedDeclarations(CanonicalState& cs, DeclarationList& list);
    void augment(AugmentState& as);
    void unparse(std::string* buf, UnparseState& us);

    char separator = ';';
    OXRDList decls;

private:
    void checkNotNil() const;
};

// Calls f with each child of n that is a list of declarations and
// statements: the bodies of a statement, in the order they are written.
void forEachBody(Node& n, const std::function<void(DeclarationList&)>& f);

#endif

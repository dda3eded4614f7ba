/*
 * Copies, splices, dumps and frees child/sibling trees through the link accessors alone. Links
 * lead only right and down, so an edit starts from the left neighbour or the parent, and reaching
 * the end of a chain takes a walk by tail(). Apart from the copying methods, the operations relink
 * the nodes they are given, so a node must sit in one chain at a time. ASTObject adds comparison
 * by type code and edits of the child list.
 */
#include "oxr/AST.h"
#include "lib/RunFailure.h"

#include <cstdarg>
#include <cstdlib>
#include <utility>
#include <vector>

// Sibling chains are walked in loops, not by recursion, so that long chains
// cannot exhaust the stack.

PCCTS_AST* PCCTS_AST::deepCopyBushy() {
    PCCTS_AST* first = nullptr;
    PCCTS_AST* last = nullptr;
    for (PCCTS_AST* n = this; n; n = n->nextSibling()) {
        PCCTS_AST* c = n->deepCopy();
        // A node that cannot be copied ends the copy here; the siblings already copied are still
        // returned.
        if (!c) break;
        if (last)
            last->setNextSibling(c);
        else
            first = c;
        last = c;
    }
    return first;
}

PCCTS_AST* PCCTS_AST::deepCopy() {
    PCCTS_AST* top = shallowCopy();
    if (!top) return nullptr;
    // Pairs of (original, copy) whose children are still to be copied; a
    // loop rather than recursion, since nesting depth is the input's choice.
    std::vector<std::pair<PCCTS_AST*, PCCTS_AST*>> pending{{this, top}};
    while (!pending.empty()) {
        // The order in which pairs are taken does not matter: each copy is linked to its parent or
        // left sibling before its own pair is pushed.
        auto [from, to] = pending.back();
        pending.pop_back();
        PCCTS_AST* last = nullptr;
        for (PCCTS_AST* c = from->firstChild(); c; c = c->nextSibling()) {
            PCCTS_AST* cc = c->shallowCopy();
            if (!cc) break;
            if (last)
                last->setNextSibling(cc);
            else
                to->setFirstChild(cc);
            last = cc;
            pending.push_back({c, cc});
        }
    }
    return top;
}

void PCCTS_AST::addChild(PCCTS_AST* c) {
    if (!c) return;
    PCCTS_AST* child = firstChild();
    if (child)
        child->tail()->setNextSibling(c);
    else
        setFirstChild(c);
}

void PCCTS_AST::lisp(FILE* f) {
    // The nodes whose children are being written, innermost last: a loop
    // rather than recursion, since nesting depth is the input's choice.
    std::vector<PCCTS_AST*> open;
    PCCTS_AST* n = this;
    for (;;) {
        while (n) {
            PCCTS_AST* child = n->firstChild();
            if (child) {
                fprintf(f, " (");
                n->printNode(f);
                open.push_back(n);
                n = child;
            } else {
                n->printNode(f);
                n = n->nextSibling();
            }
        }
        // A chain has run out. With no open node it was the starting chain; otherwise its parent's
        // bracket closes and the walk goes on at the parent's right sibling.
        if (open.empty()) return;
        fprintf(f, " )");
        n = open.back()->nextSibling();
        open.pop_back();
    }
}

void PCCTS_AST::insert_after(PCCTS_AST* b) {
    if (!b) return;
    // The old right sibling must be attached to b's tail first; after the next line nextSibling()
    // would give b itself and close a loop.
    b->tail()->setNextSibling(nextSibling());
    setNextSibling(b);
}

void PCCTS_AST::append(PCCTS_AST* b) { tail()->setNextSibling(b); }

PCCTS_AST* PCCTS_AST::tail() {
    PCCTS_AST* n = this;
    while (PCCTS_AST* next = n->nextSibling()) n = next;
    return n;
}

PCCTS_AST* PCCTS_AST::bottom() {
    // Follows first children only, so this is the leftmost leaf, not necessarily the deepest one.
    PCCTS_AST* n = this;
    while (PCCTS_AST* child = n->firstChild()) n = child;
    return n;
}

void PCCTS_AST::tfree() {
    // Explicit stack: trees read from outside may be deeply nested.
    std::vector<PCCTS_AST*> pending{this};
    while (!pending.empty()) {
        PCCTS_AST* n = pending.back();
        pending.pop_back();
        for (; n;) {
            // Both links are read before the node is deleted. Links from a parent or left sibling
            // to the starting node are not cleared, so the caller must drop them.
            PCCTS_AST* next = n->nextSibling();
            if (PCCTS_AST* child = n->firstChild()) pending.push_back(child);
            delete n;
            n = next;
        }
    }
}

int PCCTS_AST::nsiblings() {
    int i = 0;
    for (PCCTS_AST* n = this; n; n = n->nextSibling()) i++;
    return i;
}

PCCTS_AST* PCCTS_AST::sibling_index(int i) {
    if (i <= 0) panic("sibling_index: i<=0");
    PCCTS_AST* n = this;
    for (int j = 1; n && j < i; j++) n = n->nextSibling();
    return n;
}

void PCCTS_AST::panic(const char* message) {
    fprintf(stderr, "PCCTS_AST: %s\n", message);
    failRun();
}

PCCTS_AST* PCCTS_AST::make(PCCTS_AST* root, ...) {
    // Tested before any argument is read, so a refusal leaves the chains unlinked.
    if (root && root->firstChild()) return nullptr;
    va_list ap;
    va_start(ap, root);
    PCCTS_AST* first = nullptr;
    PCCTS_AST* last = nullptr;
    // The first null pointer ends the list, even if more chains follow it.
    while (PCCTS_AST* c = va_arg(ap, PCCTS_AST*)) {
        if (last)
            last->tail()->setNextSibling(c);
        else
            first = c;
        last = c;
    }
    va_end(ap);
    if (!root) return first;
    root->setFirstChild(first);
    return root;
}

PCCTS_AST* PCCTS_AST::cut_between(PCCTS_AST* first, PCCTS_AST* last) {
    if (!first || !last) return nullptr;
    PCCTS_AST* end = first;
    while (end && end->nextSibling() != last) end = end->nextSibling();
    if (!end) return nullptr;
    PCCTS_AST* cut = first->nextSibling();
    // With a b c d, cutting between a and d stops at c, links a to d and returns b c. Adjacent
    // nodes have nothing between them and give NULL.
    if (end == first) return nullptr;
    end->setNextSibling(nullptr);
    first->setNextSibling(last);
    return cut;
}

// Uses the same type code as isEquiv, so nodes that compare equal also hash alike.
int ASTObject::hashValue() const { return const_cast<ASTObject*>(this)->type(); }

int ASTObject::isEquiv(const Object* other) const {
    // Containers call this only for objects of the same class code.
    auto* o = const_cast<PCCTS_AST*>(static_cast<const PCCTS_AST*>(other));
    return o && const_cast<ASTObject*>(this)->type() == o->type();
}

void ASTObject::insertFirstChild(PCCTS_AST* c) {
    if (!c) return;
    // Read before setFirstChild replaces it, or the former children would be lost.
    PCCTS_AST* old = firstChild();
    setFirstChild(c);
    c->tail()->setNextSibling(old);
}

void ASTObject::addLastChild(PCCTS_AST* c) { addChild(c); }

void ASTObject::detachChild(PCCTS_AST* c) {
    if (!c) return;
    PCCTS_AST* prev = nullptr;
    PCCTS_AST* n = firstChild();
    while (n && n != c) {
        prev = n;
        n = n->nextSibling();
    }
    if (!n) return;
    if (prev)
        prev->setNextSibling(c->nextSibling());
    else
        setFirstChild(c->nextSibling());
    // Cleared last, since the relinking above still needs c's right sibling.
    c->setNextSibling(nullptr);
}

#ifndef TAVO_TRANSLATOR_AST_TREERELEASE_H
#define TAVO_TRANSLATOR_AST_TREERELEASE_H

// Frees a subtree that nothing refers to any more, node by node.
//
// A node's destructor frees only what it embeds: the owning lists (a
// DeclarationList, DeclaratorList or ListExpression made with
// LIST_OWNS_ELEMENTS) delete their elements and an IncludeDeclaration its
// list, while every other child (a specifier, a declarator, an operand, a
// body) is held by a plain pointer and would be left behind. releaseTree
// walks the children (Node::forEachChild) and deletes, children first, each
// node that no owner deletes, then lets the owners delete the rest.
//
// It frees nothing, and returns false, when the subtree is not plainly
// owned: a node reached twice, a shared nil object, or a list of
// references. The subtree must not be an element of a list.

#include "translator/ast/Node.h"

bool releaseTree(Node& root);

#endif

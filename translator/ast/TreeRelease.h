#ifndef TAVO_TRANSLATOR_AST_TREERELEASE_H
#define TAVO_TRANSLATOR_AST_TREERELEASE_H

// Frees a subtree whose ownership is not known in advance (the declarations
// of an included file, which the converter lets go once converted).
//
// releaseTree (Node.h) trusts its caller that nothing else holds a node of
// the subtree. releaseTreeIfPlain checks it first: it frees nothing, and
// returns false, when a node is reached twice, a shared nil object stands
// in a list, or a list refers to nodes that stand elsewhere. The subtree
// must not be an element of a list.

#include "translator/ast/Node.h"

bool releaseTreeIfPlain(Node& root);

#endif

#include "translator/ast/TreeRelease.h"

#include <unordered_set>

#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"

namespace {

bool isNil(const Node* n) {
    return n == &Program::nil || n == &DeclSpec::nil || n == &Declaration::nil || n == &Expression::nil ||
        n == &TranslationUnit::nil || n == &Declarator::nil || n == &DeclaratorList::nil ||
        n == &DeclarationList::nil;
}

// Whether every node from n down has one holder, and that holder frees it.
bool plainlyOwned(Node& n, std::unordered_set<const Node*>& seen) {
    if (isNil(&n) || !seen.insert(&n).second || n.childHold() == Node::CHILDREN_REFERRED) return false;
    bool plain = true;
    n.forEachChild([&](Node& c) { plain = plain && plainlyOwned(c, seen); });
    return plain;
}

} // namespace

bool releaseTreeIfPlain(Node& root) {
    std::unordered_set<const Node*> seen;
    if (!plainlyOwned(root, seen)) return false;
    releaseTree(root);
    return true;
}

#include "translator/ast/TreeRelease.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/expr/ListExpression.h"

namespace {

bool isNil(const Node* n) {
    return n == &Program::nil || n == &DeclSpec::nil || n == &Declaration::nil || n == &Expression::nil ||
        n == &TranslationUnit::nil || n == &Declarator::nil || n == &DeclaratorList::nil ||
        n == &DeclarationList::nil;
}

// The list a list node embeds, NULL for the other nodes.
const OXRDList* embeddedList(Node& n) {
    if (auto* l = dynamic_cast<DeclarationList*>(&n)) return &l->decls;
    if (auto* l = dynamic_cast<DeclaratorList*>(&n)) return &l->declarators;
    if (auto* l = dynamic_cast<ListExpression*>(&n)) return &l->exprs;
    return nullptr;
}

struct Walk {
    std::unordered_set<const Node*> seen;
    std::vector<std::pair<Node*, bool>> order; // children first; whether an owner deletes the node
    bool plain = true;

    void visit(Node& n, bool owned) {
        if (!plain) return;
        if (isNil(&n) || !seen.insert(&n).second) {
            plain = false;
            return;
        }
        const OXRDList* list = embeddedList(n);
        if (list != nullptr && list->isNoDelete() != LIST_OWNS_ELEMENTS) {
            plain = false;
            return;
        }
        auto* include = dynamic_cast<IncludeDeclaration*>(&n);
        n.forEachChild([&](Node& c) { visit(c, list != nullptr || (include && &c == include->pDecls)); });
        order.emplace_back(&n, owned);
    }
};

} // namespace

bool releaseTree(Node& root) {
    Walk w;
    w.visit(root, false);
    if (!w.plain) return false;
    // A node held by a plain pointer goes after its children were let go;
    // an owning list, when it goes, deletes its elements, whose plain
    // children are gone by then and which no destructor follows.
    for (auto& [node, owned] : w.order)
        if (!owned) delete node;
    return true;
}

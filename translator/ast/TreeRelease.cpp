#include "translator/ast/TreeRelease.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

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

// The nodes met so far in one tree: searched in a short list while the
// tree is small, as most declarations are, and in a hash set past that.
struct Seen {
    std::vector<const Node*> few;
    std::unordered_set<const Node*> many;
};

// Whether n is met for the first time.
bool firstMeeting(Seen& seen, const Node* n) {
    if (seen.many.empty()) {
        if (std::find(seen.few.begin(), seen.few.end(), n) != seen.few.end()) return false;
        if (seen.few.size() < 64) {
            seen.few.push_back(n);
            return true;
        }
        seen.many.insert(seen.few.begin(), seen.few.end());
    }
    return seen.many.insert(n).second;
}

// Whether every node from n down has one holder, and that holder frees it.
bool plainlyOwned(Node& n, Seen& seen) {
    if (isNil(&n) || !firstMeeting(seen, &n) || n.childHold() == Node::CHILDREN_REFERRED) return false;
    bool plain = true;
    n.forEachChild([&](Node& c) { plain = plain && plainlyOwned(c, seen); });
    return plain;
}

} // namespace

bool releaseTreeIfPlain(Node& root) {
    // Kept for the thread's later calls: the converter asks for each
    // declaration of an included file.
    thread_local Seen seen;
    bool plain = plainlyOwned(root, seen);
    seen.few.clear();
    if (!seen.many.empty()) std::unordered_set<const Node*>().swap(seen.many);
    if (!plain) return false;
    releaseTree(root);
    return true;
}

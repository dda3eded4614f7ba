#include "translator/ast/TreeRelease.h"

#include <cstdint>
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

// The nodes met so far in one tree: an open-addressed set of addresses,
// doubled when half full, and the slots taken, by which it is emptied for
// the next tree in steps of its size rather than of the table's.
struct Seen {
    std::vector<const Node*> slots = std::vector<const Node*>(kFirstSlots, nullptr);
    std::vector<size_t> taken;
    static constexpr size_t kFirstSlots = 128;
};

size_t slotOf(const Node* n, size_t mask) {
    return (size_t)(((uintptr_t)n >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;
}

// Places n in the set; whether it was not there.
bool place(Seen& seen, const Node* n) {
    size_t mask = seen.slots.size() - 1;
    size_t i = slotOf(n, mask);
    while (seen.slots[i] != nullptr) {
        if (seen.slots[i] == n) return false;
        i = (i + 1) & mask;
    }
    seen.slots[i] = n;
    seen.taken.push_back(i);
    return true;
}

// Whether n is met for the first time.
bool firstMeeting(Seen& seen, const Node* n) {
    if (seen.taken.size() * 2 >= seen.slots.size()) {
        std::vector<const Node*> old(seen.slots.size() * 2, nullptr);
        old.swap(seen.slots);
        seen.taken.clear();
        for (const Node* m : old)
            if (m != nullptr) place(seen, m);
    }
    return place(seen, n);
}

void forget(Seen& seen) {
    if (seen.slots.size() > Seen::kFirstSlots) {
        // A big tree's table goes rather than stay for the rest of the run.
        std::vector<const Node*>(Seen::kFirstSlots, nullptr).swap(seen.slots);
        std::vector<size_t>().swap(seen.taken);
        return;
    }
    for (size_t i : seen.taken) seen.slots[i] = nullptr;
    seen.taken.clear();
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
    forget(seen);
    if (!plain) return false;
    releaseTree(root);
    return true;
}

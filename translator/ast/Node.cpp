#include "translator/ast/Node.h"

#include <vector>

#include "lib/Messages.h"

void internalError(const char* what) { fatal("Internal error: %s", what); }

namespace {

// Releases what lies below n, leaving n itself. The children are gathered
// before any goes, as releasing one may delete what holds the next; they
// stand on one stack shared by the whole walk, above the entries of the
// callers, rather than in a vector of each node's own.
void releaseBelow(Node& n, std::vector<Node*>& stack) {
    size_t base = stack.size();
    n.forEachChild([&stack](Node& child) { stack.push_back(&child); });
    size_t end = stack.size();
    Node::ChildHold hold = n.childHold();
    for (size_t i = base; i < end && hold != Node::CHILDREN_REFERRED; i++) {
        Node* child = stack[i];
        releaseBelow(*child, stack);
        if (hold != Node::CHILDREN_OWNED) delete child;
    }
    stack.resize(base);
}

} // namespace

void releaseTree(Node& n) {
    // Kept for the thread's later releases: most trees are a few nodes. A
    // destructor that releases a tree of its own works above the entries
    // in use, which stay where they are.
    thread_local std::vector<Node*> stack;
    releaseBelow(n, stack);
    delete &n;
}

int Node::ownUnionFlags() {
    int flags = 0;
    if (isIntrinsic()) flags |= 1 << UNION_INTRINSIC;
    if (isFloat()) flags |= 1 << UNION_FLOAT;
    if (isSideEffect()) flags |= 1 << UNION_SIDE_EFFECT;
    return flags;
}

int Node::buildUnionFlags() {
    int flags = ownUnionFlags();
    forEachChild([&flags](Node& child) { flags |= child.buildUnionFlags(); });
    return setUnionFlags(flags);
}

bool Node::anyInTree(const std::function<bool(Node&)>& p) {
    if (p(*this)) return true;
    bool found = false;
    forEachChild([&found, &p](Node& child) {
        if (!found) found = child.anyInTree(p);
    });
    return found;
}

int Node::isActive() {
    if (isInactive()) return 0;
    return isFloat() ? 1 : 0;
}

OXR* Node::toOXR() { fatal("Notify the developer of the error code: %d", isA()); }

#include "translator/ast/Node.h"

#include <vector>

#include "lib/Messages.h"

void internalError(const char* what) { fatal("Internal error: %s", what); }

namespace {

// Releases what lies below n, leaving n itself.
void releaseBelow(Node& n) {
    std::vector<Node*> children;
    n.forEachChild([&children](Node& child) { children.push_back(&child); });
    Node::ChildHold hold = n.childHold();
    if (hold == Node::CHILDREN_REFERRED) return;
    for (Node* child : children) {
        if (hold == Node::CHILDREN_OWNED)
            releaseBelow(*child);
        else
            releaseTree(*child);
    }
}

} // namespace

void releaseTree(Node& n) {
    releaseBelow(n);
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

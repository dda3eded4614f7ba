#include "translator/ast/Node.h"

#include "lib/Messages.h"

void internalError(const char* what) { fatal("Internal error: %s", what); }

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

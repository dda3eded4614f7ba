#ifndef TAVO_TRANSLATOR_AST_NODE_H
#define TAVO_TRANSLATOR_AST_NODE_H

// Root of the translator's own C syntax tree.
//
// Every declaration, statement, expression, specifier, declarator and list of
// the tree derives from Node. A node keeps the database statement it came
// from (never owned), a summary of itself and its children (unionFlags,
// recomputed by buildUnionFlags) and state bits of its own (nodeFlags).
//
// Ownership: a node's destructor frees only what it embeds (its own lists and
// strings); child nodes are freed by the owning list that holds them. Absent
// children are the shared `nil` object of their class, never NULL; the nil
// objects are never deleted and never receive children or flags.

#include <cstdint>
#include <functional>

#include "lib/Object.h"

class DbStatement;
class OXR;

// Class codes returned by isA(), listed in NodeKinds.def.
enum IsaCode {
#define NODE_KIND(name, code, cls, base) name = code,
#include "translator/ast/NodeKinds.def"
#undef NODE_KIND
};

namespace nodekinds {
constexpr int kCodes[] = {
#define NODE_KIND(name, code, cls, base) code,
#include "translator/ast/NodeKinds.def"
#undef NODE_KIND
};
// The codes run from 200 to 255 in order, each once.
constexpr bool contiguous() {
    for (unsigned i = 0; i < sizeof kCodes / sizeof kCodes[0]; i++)
        if (kCodes[i] != 200 + int(i)) return false;
    return sizeof kCodes / sizeof kCodes[0] == 56;
}
static_assert(contiguous(), "NodeKinds.def lists the codes 200 to 255 in order");
} // namespace nodekinds

// Bit numbers of unionFlags: a summary of a node and its children.
enum UnionFlag { UNION_FLOAT = 0, UNION_SIDE_EFFECT = 1, UNION_INTRINSIC = 2 };

// Bit numbers of nodeFlags: state of one node. Every bit is listed once
// below, numbered by the enum itself, so two flags never share a bit by
// accident; the names after NODE_FLAG_COUNT reuse a bit on purpose, each on
// classes that never carry the other meaning.
enum NodeFlag {
    NODE_INACTIVE,
    NODE_DEAD,
    NODE_CONSTANT_CAST, // cast in a constant initializer: converts a constant, stays in place
    NODE_FROM_HEADER, // declaration at file level written from a header of the user's
    NODE_LOOP_BODY, // DeclarationList: body of a loop or switch
    NODE_FUNCTION_BODY, // DeclarationList: body of a FuncDefinition
    NODE_NO_AUGMENT, // FuncDefinition: generated init or final function
    NODE_SYM_PROTECTED, // expression: copy of the symbol's SYM_PROTECTED
    NODE_NO_PROC_CONVERT, // call or function expression
    NODE_OBJECT_BY_VALUE, // member access, method call: '.' instead of '->'
    NODE_BINARY_INTRINSIC, // converted intrinsic call of two arguments
    NODE_NO_VALUE_WRAP, // expression written without the value wrapper
    NODE_VALUE_CAST, // cast: converts a value, written in the plain type
    NODE_STORED_ROUNDED, // float operation: its value is rounded where it is stored
    NODE_FLAG_COUNT,

    // Shared bits. A call argument is never a DeclarationList.
    NODE_PROMOTE_TO_DOUBLE = NODE_LOOP_BODY, // call argument: floating parameter, other argument
    // A TranslationUnit and an expression are never a DeclarationList.
    NODE_HEADER_UNIT = NODE_FUNCTION_BODY, // TranslationUnit: the header unit
    NODE_SYM_PUBLIC = NODE_FUNCTION_BODY, // expression: copy of the symbol's SYM_PUBLIC
    // An expression is never a FuncDefinition.
    NODE_SYM_PRIVATE = NODE_NO_AUGMENT // expression: copy of the symbol's SYM_PRIVATE
};
static_assert(NODE_FLAG_COUNT <= 16, "nodeFlags holds 16 bits");

// Ends the run through fatal() with an internal-error message naming what
// went wrong; used at every point the phases must never reach.
[[noreturn]] void internalError(const char* what);

class Node : public Object {
public:
    Node() = default;
    ~Node() override = default;

    int isA() const override { return ISA_NODE; }
    // Identity: lists of nodes find an element only by the element itself.
    int isEquiv(const Object* other) const override { return other == this; }

    // Called with each child node, in the order the children are written.
    using ChildVisitor = std::function<void(Node&)>;
    // The one walk over a node's children: absent children (NULL or a nil
    // object) are skipped. The root has none.
    virtual void forEachChild(const ChildVisitor&) {}
    // How the node holds its children: a node points to the children of its
    // own subtree; a list owns them (its destructor deletes them) or refers
    // to nodes that stand elsewhere.
    enum ChildHold { CHILDREN_POINTED, CHILDREN_OWNED, CHILDREN_REFERRED };
    virtual ChildHold childHold() const { return CHILDREN_POINTED; }
    // Whether this node or a node below it satisfies p; the walk stops at
    // the first that does.
    bool anyInTree(const std::function<bool(Node&)>& p);

    // Recomputes unionFlags of this node (its own flags, ORed with its
    // children's results) and returns the stored word.
    int buildUnionFlags();
    // The flags of this node alone: from isIntrinsic, isFloat and
    // isSideEffect; lists and declarators, which only gather their
    // children's, have none.
    virtual int ownUnionFlags();
    virtual int isSideEffect() { return 0; }
    virtual int isFloat() { return 0; }
    virtual int isIntrinsic() { return 0; }
    // 0 when NODE_INACTIVE is set, else whether the node is floating.
    virtual int isActive();
    // The node as an intermediate-form tree for the derivative modules; the
    // root version is an internal error for classes that have no export.
    virtual OXR* toOXR();

    int isInactive() const { return nodeFlags & (1 << NODE_INACTIVE); }
    void setInactive() { setFlag(NODE_INACTIVE); }
    int isDead() const { return nodeFlags & (1 << NODE_DEAD); }
    void setDead() { setFlag(NODE_DEAD); }

    int isFlag(int bit) const { return nodeFlags & (1 << bit); }
    int setFlag(int bit) {
        nodeFlags = int16_t(nodeFlags | (1 << bit));
        return nodeFlags;
    }
    int clearFlag(int bit) {
        nodeFlags = int16_t(nodeFlags & ~(1 << bit));
        return nodeFlags;
    }
    int isUnionFlag(int bit) const { return unionFlags & (1 << bit); }
    int setUnionFlags(int flags) {
        unionFlags = int16_t(flags);
        return unionFlags;
    }

    // Copies pdbStmt, unionFlags and nodeFlags of `from` into this copy.
    void copyNodeInfo(const Node& from) {
        pdbStmt = from.pdbStmt;
        unionFlags = from.unionFlags;
        nodeFlags = from.nodeFlags;
    }

    DbStatement* pdbStmt = nullptr; // the database statement; never owned
    int16_t unionFlags = 0;
    int16_t nodeFlags = 0;
};

// Deletes n and every node below it, for a subtree that the tree no longer
// holds (a statement the module's result replaced): what an owning list
// holds goes with the list, what a list of references holds stays. None of
// the nodes may stand anywhere else.
void releaseTree(Node& n);

// Calls f with child unless it is absent (NULL or its class's nil object).
template <class T>
void visitChild(const Node::ChildVisitor& f, T* child) {
    if (child && !child->isNull()) f(*child);
}

#endif

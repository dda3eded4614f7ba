/*
 * Exercises single OXR nodes and the links between them: attributes, flags, type names, operand
 * access, editing of child and sibling chains, copying, replacing and freeing. Expected shapes are
 * given as strings of type codes made by chain, and attributes as lists made by attrs. Many tests
 * link nodes that live on the stack, which works because destroying a node leaves its children and
 * siblings alone; trees built with new are released as a whole with tfree or node by node with
 * delete. Within a test the steps build on each other, so a changed link affects the checks after
 * it.
 */
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <cstdio>
#include <string>
#include <vector>

#include "oxr/OXR.h"
#include "oxr_test_support.h"

namespace {

// Types of a sibling chain, e.g. "32,34".
std::string chain(PCCTS_AST* n) {
    // Only this level is listed, without children; a null start gives an empty string.
    std::string s;
    for (; n; n = n->nextSibling()) s += (s.empty() ? "" : ",") + std::to_string(n->type());
    return s;
}

// "name=value;" for every attribute in order.
std::string attrs(const OXR& n) { return attrList(n.initAttrIterator()); }

} // namespace

TEST(OXRNode, NewNodeHasNothing) {
    OXR n(ASSGN_T, nullptr);
    EXPECT_EQ(n.type(), ASSGN_T);
    EXPECT_EQ(n.isA(), ISA_OXR);
    EXPECT_EQ(n.getAttr(NAME_A), nullptr);
    EXPECT_EQ(n.isAttr(NAME_A), 0);
    // A node that never had an attribute has no list, and the iterator itself is null. Callers
    // must test for that before using it.
    EXPECT_EQ(n.initAttrIterator(), nullptr);
    EXPECT_EQ(n.firstChild(), nullptr);
    EXPECT_EQ(n.nextSibling(), nullptr);
    EXPECT_EQ(n.getHook(), nullptr);
    // The range goes past both ends of the flag word on purpose: indices outside it must also read
    // as 0.
    for (int i = -2; i < 40; i++) EXPECT_EQ(n.getFlag(i), 0) << i;
}

TEST(OXRNode, AttributesKeepOrderOfLastSetting) {
    OXR n(VAR_T, nullptr);
    n.addAttr("a", "1");
    n.addAttr("b", "2");
    n.addAttr("a", "3");
    // Setting a again does not update it in place: the old entry goes and the new one is added at
    // the end.
    EXPECT_EQ(attrs(n), "b=2;a=3;");
    n.addAttr("i", 3);
    n.addAttr("d", 0.5);
    EXPECT_STREQ(n.getAttr("i"), "3");
    // Doubles are stored as text with 15 digits after the point, and 0.5 comes back exactly when
    // read below.
    EXPECT_STREQ(n.getAttr("d"), "5.000000000000000e-01");
    n.addAttr("s", OXRString("text"));
    EXPECT_STREQ(n.getAttr("s"), "text");

    n.addAttr("n", "12abc");
    int i = -1;
    double d = -1;
    const char* t = nullptr;
    char* ct = nullptr;
    EXPECT_EQ(n.getAttr("n", &i), 1);
    // Reading an int takes the leading digits and ignores the rest, so "12abc" counts as found
    // with the value 12.
    EXPECT_EQ(i, 12);
    EXPECT_EQ(n.getAttr("d", &d), 1);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(n.getAttr("b", &t), 1);
    EXPECT_STREQ(t, "2");
    EXPECT_EQ(n.getAttr("b", &ct), 1);
    EXPECT_STREQ(ct, "2");
    // Missing: 0, outputs untouched; names are case-sensitive.
    i = 7;
    EXPECT_EQ(n.getAttr("B", &i), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(n.getAttr("missing", &d), 0);
    EXPECT_EQ(d, 0.5);

    n.removeAttr("b");
    n.removeAttr("missing");
    EXPECT_EQ(n.isAttr("b"), 0);
    n.removeAllAttrs();
    // After removing everything the list still exists but is empty, so here the iterator is not
    // null, unlike on a new node.
    ContainerIterator* it = n.initAttrIterator();
    ASSERT_NE(it, nullptr);
    EXPECT_FALSE(*it);
    delete it;
}

TEST(OXRNode, AppendAttr) {
    OXR n(BIND_T, nullptr);
    // The attribute is missing, so the text becomes its value without a separator in front.
    n.appendAttr("x", "t", ',');
    EXPECT_STREQ(n.getAttr("x"), "t");
    n.appendAttr("x", "t", ',');
    EXPECT_STREQ(n.getAttr("x"), "t,t");
    n.addAttr("y", "u");
    n.appendAttr("x", "t", 0);
    // A separator of 0 means none, so "t,t" and "t" join to "t,tt". Appending also counts as a
    // setting and moves x behind y.
    EXPECT_EQ(attrs(n), "y=u;x=t,tt;");
    // The text may be the attribute's own value.
    n.appendAttr("y", n.getAttr("y"), '+');
    EXPECT_STREQ(n.getAttr("y"), "u+u");
}

TEST(OXRNode, Flags) {
    OXR n;
    EXPECT_EQ(n.type(), 0);
    n.setFlag(3);
    // The result is the masked bit, not 1: flag 3 gives 8 and flag 0 gives 1. Callers should test
    // for nonzero.
    EXPECT_EQ(n.getFlag(3), 8);
    n.setFlag(0);
    n.setFlag(31);
    // Flag 31 is the top bit of the word and may come out negative as an int, so only nonzero is
    // checked.
    EXPECT_NE(n.getFlag(31), 0);
    n.clearFlag(3);
    EXPECT_EQ(n.getFlag(3), 0);
    EXPECT_EQ(n.getFlag(0), 1);
    // Indices outside the word change and report nothing.
    n.setFlag(32);
    n.setFlag(-1);
    n.clearFlag(40);
    EXPECT_EQ(n.getFlag(32), 0);
    EXPECT_EQ(n.getFlag(-1), 0);
    EXPECT_NE(n.getFlag(31), 0);
    n.clearAllFlags();
    EXPECT_EQ(n.getFlag(0), 0);
    EXPECT_EQ(n.getFlag(31), 0);
}

TEST(OXRNode, TypeNames) {
    int named = 0;
    for (int c = -1; c < 2100; c++) {
        const char* name = type2Name(c);
        // Unnamed codes share INVALID_T, which name2Type turns into 0, so they cannot make the
        // round trip and are skipped.
        if (std::string(name) == "INVALID_T") continue;
        named++;
        EXPECT_EQ(name2Type(name), c) << name;
    }
    // The count guards the table: a name added or lost within the scanned range changes it even if
    // the remaining names still match their codes.
    EXPECT_EQ(named, 56);
    for (int c : {0, 22, 57, 59, 2000, 2008}) EXPECT_STREQ(type2Name(c), "INVALID_T") << c;
    EXPECT_STREQ(type2Name(ADD_T), "ADD_T");
    EXPECT_STREQ(type2Name(ARRAY_T), "ARRAY_T");
    // The match is exact, with regard to case, trailing blanks and missing suffixes.
    for (const char* bad : {"add_t", "INVALID_T", "", "ADD_T ", "ADD"}) EXPECT_EQ(name2Type(bad), 0) << bad;
    EXPECT_EQ(name2Type(nullptr), 0);
}

// The two kinds are not opposites: ASSGN_T and VAL_T belong to neither. Code 22 has no name and
// still counts as arithmetic.
TEST(OXRNode, OperatorKinds) {
    struct Case {
        int type;
        int arith;
        int constNode;
    } cases[] = {{ADD_T, 1, 0}, {SUB_T, 1, 0},   {MUL_T, 1, 0}, {DIV_T, 1, 0},
                 {22, 1, 0},    {MINUS_T, 1, 0}, {LT_T, 0, 1},  {ASSGN_T, 0, 0},
                 {VAL_T, 0, 0}, {CONST_T, 0, 1}, {VAR_T, 0, 1}, {CALL_T, 0, 1}};
    for (const Case& c : cases) {
        OXR n(c.type, nullptr);
        EXPECT_EQ(n.isArithOp(), c.arith) << c.type;
        EXPECT_EQ(n.isConstNode(), c.constNode) << c.type;
    }
}

TEST(OXRNode, Operands) {
    OXR assign(ASSGN_T), l(VAR_T), r(CONST_T);
    EXPECT_EQ(assign.lhs(), nullptr);
    EXPECT_EQ(assign.rhs(), nullptr);
    assign.addLastChild(&l);
    EXPECT_EQ(assign.lhs(), &l);
    EXPECT_EQ(assign.rhs(), nullptr);
    assign.addLastChild(&r);
    EXPECT_EQ(assign.rhs(), &r);

    OXR call(CALL_T), intr(INTRINSIC_T), name(NAME_T), arg(VAR_T), list(LIST_T), arg2(VAR_T);
    call.addLastChild(&name);
    // The first child of a call is its name and not an operand, so a call with only a name has
    // neither side.
    EXPECT_EQ(call.lhs(), nullptr);
    EXPECT_EQ(call.rhs(), nullptr);
    // Takes name out of call before it is linked below intr, since a node has just one place in a
    // tree.
    call.setFirstChild(nullptr);
    intr.addLastChild(&name);
    intr.addLastChild(&arg);
    EXPECT_EQ(intr.lhs(), &arg);
    EXPECT_EQ(intr.rhs(), nullptr);
    intr.addLastChild(&list);
    // The right operand of an intrinsic is the first entry of the list in third place, not the
    // list itself, so an empty list gives null.
    EXPECT_EQ(intr.rhs(), nullptr);
    list.addLastChild(&arg2);
    EXPECT_EQ(intr.rhs(), &arg2);
}

TEST(OXRNode, ChildChains) {
    OXR p(LIST_T), a(1), b(2), c(3), d(4), e(5);
    p.addLastChild(nullptr);
    EXPECT_EQ(p.firstChild(), nullptr);
    // A child with right siblings brings them along.
    b.setNextSibling(&c);
    p.addLastChild(&a);
    p.addLastChild(&b);
    EXPECT_EQ(chain(p.firstChild()), "1,2,3");
    d.setNextSibling(&e);
    p.insertFirstChild(&d);
    // The sibling e comes along with d, and both are placed before the existing children.
    EXPECT_EQ(chain(p.firstChild()), "4,5,1,2,3");
    p.detachChild(&d);
    EXPECT_EQ(chain(p.firstChild()), "5,1,2,3");
    // Detaching clears the sibling link of d, while e stays behind as the new first child.
    EXPECT_EQ(d.nextSibling(), nullptr);
    p.detachChild(&b);
    EXPECT_EQ(chain(p.firstChild()), "5,1,3");
    // Not a child: nothing changes, not even the other chain.
    OXR q(LIST_T), x(7), y(8);
    q.addLastChild(&x);
    x.setNextSibling(&y);
    p.detachChild(&x);
    p.detachChild(nullptr);
    EXPECT_EQ(chain(p.firstChild()), "5,1,3");
    EXPECT_EQ(chain(q.firstChild()), "7,8");

    // The count includes the node itself, and sibling_index starts at 1 for that same node, so
    // index 4 is past the end of 5,1,3.
    EXPECT_EQ(p.firstChild()->nsiblings(), 3);
    EXPECT_EQ(p.firstChild()->sibling_index(1), &e);
    EXPECT_EQ(p.firstChild()->sibling_index(3), &c);
    EXPECT_EQ(p.firstChild()->sibling_index(4), nullptr);
    EXPECT_EQ(p.firstChild()->tail(), &c);
    a.insert_after(&d);
    EXPECT_EQ(chain(p.firstChild()), "5,1,4,3");
    c.append(&b);
    EXPECT_EQ(chain(p.firstChild()), "5,1,4,3,2");
    // bottom follows first children down and returns the node itself when it has none.
    EXPECT_EQ(p.bottom(), &e);
    EXPECT_EQ(e.bottom(), &e);
}

TEST(OXRNode, SiblingIndexBelowOnePanics) {
    OXR n;
    EXPECT_EXIT(endsRun([&] { n.sibling_index(0); }), ::testing::ExitedWithCode(1),
                "PCCTS_AST: sibling_index: i<=0");
}

TEST(OXRNode, MakeAndCutBetween) {
    OXR r(ROOT_T), a(1), b(2), c(3), d(4);
    b.setNextSibling(&c);
    // The final null ends the argument list, while a null root means the first sibling is
    // returned. As b already carries c, d has to be attached behind c and not directly behind b.
    EXPECT_EQ(PCCTS_AST::make(nullptr, &a, &b, &d, nullptr), &a);
    EXPECT_EQ(chain(&a), "1,2,3,4");
    EXPECT_EQ(PCCTS_AST::make(&r, &a, nullptr), &r);
    EXPECT_EQ(r.firstChild(), &a);
    OXR other(5);
    // A root that already has children is refused: the result is null and the old children stay.
    EXPECT_EQ(PCCTS_AST::make(&r, &other, nullptr), nullptr);
    EXPECT_EQ(r.firstChild(), &a);

    // b directly after a, or absent: nothing.
    EXPECT_EQ(PCCTS_AST::cut_between(&a, &b), nullptr);
    EXPECT_EQ(PCCTS_AST::cut_between(&c, &a), nullptr);
    EXPECT_EQ(PCCTS_AST::cut_between(nullptr, &a), nullptr);
    EXPECT_EQ(chain(&a), "1,2,3,4");
    // Both end nodes stay in the chain and are joined to each other; what lay between them is
    // returned as a chain of its own.
    PCCTS_AST* cut = PCCTS_AST::cut_between(&a, &d);
    EXPECT_EQ(cut, &b);
    EXPECT_EQ(chain(cut), "2,3");
    EXPECT_EQ(chain(&a), "1,4");
}

TEST(OXRNode, Copies) {
    int hookTarget = 0;
    auto* p = new OXR(ADD_T, &hookTarget);
    auto* a = new OXR(VAR_T);
    auto* b = new OXR(CONST_T);
    auto* sib = new OXR(MUL_T);
    a->addAttr(NAME_A, "x");
    p->addAttr("k", "v");
    p->setFlag(2);
    p->addLastChild(a);
    p->addLastChild(b);
    p->setNextSibling(sib);

    OXR* c = static_cast<OXR*>(p->copy());
    // copy shares children and siblings with the original but has its own attribute list. It
    // therefore has to be released with delete, as tfree would free nodes that p still uses.
    EXPECT_EQ(c->firstChild(), a);
    EXPECT_EQ(c->nextSibling(), sib);
    EXPECT_EQ(c->getHook(), &hookTarget);
    EXPECT_EQ(c->getFlag(2), 4);
    c->addAttr("k", "changed");
    EXPECT_STREQ(p->getAttr("k"), "v");
    delete c;

    OXR* s = p->shallowCopy();
    EXPECT_EQ(s->firstChild(), nullptr);
    EXPECT_EQ(s->nextSibling(), nullptr);
    EXPECT_STREQ(s->getAttr("k"), "v");
    delete s;

    OXR* d = p->deepCopy();
    // deepCopy leaves out the siblings of the top node but keeps those further down; deepCopyBushy
    // copies the top siblings too.
    EXPECT_EQ(d->nextSibling(), nullptr);
    EXPECT_EQ(chain(d->firstChild()), "32,34");
    EXPECT_NE(d->firstChild(), a);
    EXPECT_STREQ(d->firstChild()->getAttr(NAME_A), "x");
    d->firstChild()->addAttr(NAME_A, "y");
    EXPECT_STREQ(a->getAttr(NAME_A), "x");
    d->tfree();

    OXR* bushy = p->deepCopyBushy();
    EXPECT_EQ(chain(bushy), "18,20");
    EXPECT_NE(bushy->nextSibling(), sib);
    EXPECT_EQ(chain(bushy->firstChild()), "32,34");
    bushy->tfree();

    OXR none;
    OXR* lone = none.deepCopy();
    // A node without an attribute list must give a copy without one, not a copy with an empty
    // list.
    EXPECT_EQ(lone->getAttrSystem(), nullptr);
    delete lone;
    p->tfree();
}

TEST(OXRNode, ReplaceTreeMovesTheAttributeList) {
    // parent: x, this, y; other (with child) takes this node's place.
    OXR parent(LIST_T), x(1), self(2), y(3);
    parent.addLastChild(&x);
    parent.addLastChild(&self);
    parent.addLastChild(&y);
    self.addAttr("old", "1");
    auto* other = new OXR(VAR_T, &x);
    auto* child = new OXR(CONST_T);
    auto* otherSib = new OXR(4);
    other->addLastChild(child);
    other->setNextSibling(otherSib);
    other->addAttr(NAME_A, "v");
    other->setFlag(5);

    self.replaceTree(other);
    // self keeps its place in the parent but takes over the type 32, and the sibling of other is
    // inserted before y.
    EXPECT_EQ(chain(parent.firstChild()), "1,32,4,3");
    EXPECT_EQ(self.firstChild(), child);
    EXPECT_EQ(self.getHook(), &x);
    EXPECT_NE(self.getFlag(5), 0);
    EXPECT_EQ(attrs(self), "NAME_A=v;");
    // The attribute list is moved and not shared; otherwise the delete below would free it under
    // self.
    EXPECT_EQ(other->getAttrSystem(), nullptr);
    delete other; // must not take self's attributes with it
    EXPECT_STREQ(self.getAttr(NAME_A), "v");

    self.replaceTree(nullptr);
    self.replaceTree(&self);
    EXPECT_EQ(chain(parent.firstChild()), "1,32,4,3");
    delete child;
    delete otherSib;
}

TEST(OXRNode, ContainersCompareNodesByType) {
    OXRList l(LIST_OF_REFERENCES);
    OXR a(VAR_T), b(CONST_T), key(CONST_T);
    l.add(&a);
    l.add(&b);
    // The key is a different object, so finding b shows that nodes are compared by type and not by
    // address.
    EXPECT_EQ(l.find(&key, 0), &b);
    EXPECT_EQ(a.hashValue(), VAR_T);
}

TEST(OXRNode, LispWritesOnlyBrackets) {
    OXR p(ADD_T), a(VAR_T), b(CONST_T), c(MUL_T), d(VAR_T);
    p.addLastChild(&a);
    p.addLastChild(&c);
    c.addLastChild(&d);
    p.setNextSibling(&b);
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    p.lisp(f);
    rewind(f);
    char buf[100] = {0};
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    // Only p and c have children, and each writes " (" and " )"; leaves write nothing.
    EXPECT_EQ(std::string(buf, n), " ( ( ) )");
}

TEST(OXRNode, DeepTreesAreCopiedDumpedAndFreedWithoutRecursion) {
    OXR* root = new OXR(ROOT_T);
    OXR* n = root;
    for (int i = 0; i < 200000; i++) {
        OXR* c = new OXR(VAR_T);
        n->addLastChild(c);
        // The extra leaf beside each inner node gives the walks siblings to return to at every
        // level, not just one long path down.
        n->setNextSibling(new OXR(CONST_T));
        n = c;
    }
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    root->lisp(f); // a bracket pair for each of the 200000 nodes with children
    // Each bracket pair takes 4 characters, and the CONST_T leaves add nothing. With recursion,
    // this depth could exhaust the stack.
    EXPECT_EQ(ftell(f), 200000L * 4);
    fclose(f);
    OXR* copy = root->deepCopyBushy();
    EXPECT_EQ(chain(copy), "1,34");
    EXPECT_EQ(copy->bottom()->type(), VAR_T);
    copy->tfree();
    root->tfree();
}

#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <string>
#include <vector>

#include "oxr/OXR.h"

namespace {

// Builds trees from a compact form and frees them at the end of a test.
struct Forest {
    std::vector<OXR*> roots;
    ~Forest() {
        for (OXR* r : roots) r->tfree();
    }
    // n(type, {children}) with the children linked as a chain.
    OXR* n(int type, std::vector<OXR*> children = {}) {
        OXR* node = new OXR(type);
        for (OXR* c : children) node->addChild(c);
        return node;
    }
    OXR* keep(OXR* r) {
        roots.push_back(r);
        return r;
    }
};

OXR* chain(std::vector<OXR*> nodes) {
    for (size_t i = 1; i < nodes.size(); i++) nodes[i - 1]->setNextSibling(nodes[i]);
    return nodes[0];
}

} // namespace

TEST(TreeMatch, MatchAndPartialMatch) {
    Forest f;
    const int A = ASSGN_T, B = VAR_T, C = CONST_T;
    OXR* ab = f.keep(chain({f.n(A), f.n(B)}));
    OXR* a = f.keep(f.n(A));
    OXR* aWithC = f.keep(f.n(A, {f.n(C)}));
    OXR* aWithB = f.keep(f.n(A, {f.n(B)}));
    OXR* b = f.keep(f.n(B));

    struct Case {
        OXR* tree;
        OXR* pattern;
        int match;
        int partial;
    } cases[] = {
        {ab, a, 1, 1}, // a longer tree chain does not matter
        {a, ab, 1, 1}, // nor a longer pattern chain
        {aWithC, a, 0, 1}, // tree children need pattern children (not for partial)
        {a, aWithC, 1, 1}, // pattern children under a leaf are not looked at
        {aWithC, aWithC, 1, 1}, {aWithC, aWithB, 0, 0}, {a, b, 0, 0}, {a, nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tree->match(c.pattern), c.match);
        EXPECT_EQ(c.tree->match_partial(c.tree, c.pattern), c.partial);
    }
    EXPECT_EQ(a->match_partial(nullptr, a), 0);
}

TEST(TreeMatch, FindAllReturnsNestedMatchesInPreorder) {
    Forest f;
    // root(LIST) -> [ ADD(ADD(VAR, VAR), VAR) , CONST , ADD(VAR) ]
    OXR* inner = f.n(ADD_T, {f.n(VAR_T), f.n(VAR_T)});
    OXR* outer = f.n(ADD_T, {inner, f.n(VAR_T)});
    OXR* last = f.n(ADD_T, {f.n(VAR_T)});
    OXR* root = f.keep(f.n(LIST_T, {outer, f.n(CONST_T), last}));
    OXR* pattern = f.keep(f.n(ADD_T));

    PCCTS_AST* cursor = root;
    EXPECT_EQ(root->ast_find_all(pattern, &cursor), outer);
    EXPECT_EQ(root->ast_find_all(pattern, &cursor), inner);
    EXPECT_EQ(root->ast_find_all(pattern, &cursor), last);
    EXPECT_EQ(root->ast_find_all(pattern, &cursor), nullptr);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(root->ast_find_all(pattern, &cursor), nullptr);

    // Partial patterns: only ADD nodes whose first child is an ADD.
    OXR* deep = f.keep(f.n(ADD_T, {f.n(ADD_T)}));
    cursor = root;
    EXPECT_EQ(root->ast_find_all(deep, &cursor), outer);
    EXPECT_EQ(root->ast_find_all(deep, &cursor), nullptr);

    // Every VAR node, also in the siblings of the start node.
    OXR* var = f.keep(f.n(VAR_T));
    cursor = outer;
    int vars = 0;
    while (outer->ast_find_all(var, &cursor)) vars++;
    EXPECT_EQ(vars, 4);
}

TEST(TreeMatch, ScanStoresLabelledNodes) {
    Forest f;
    OXR* lhs = f.n(VAR_T);
    OXR* assign = f.keep(f.n(ASSGN_T, {lhs, f.n(MUL_T, {f.n(CONST_T), f.n(VAR_T)})}));
    PCCTS_AST* x = assign;
    EXPECT_EQ(assign->ast_scan("#( 10 %1:32 . )", &x), 1);
    EXPECT_EQ(x, lhs);

    OXR* other = f.keep(f.n(CALL_T, {f.n(VAR_T)}));
    x = other;
    EXPECT_EQ(other->ast_scan("#( 10 %1:32 . )", &x), 0);
    EXPECT_EQ(x, nullptr);

    PCCTS_AST *l = nullptr, *r = nullptr, *c = nullptr;
    EXPECT_EQ(assign->ast_scan("#(10 %1:. #(%2:20 %3:34 32))", &l, &r, &c), 3);
    EXPECT_EQ(l, lhs);
    EXPECT_EQ(r, lhs->nextSibling());
    EXPECT_EQ(c, r->firstChild());
    // Labels stored before a mismatch stay stored.
    EXPECT_EQ(assign->ast_scan("#(10 %1:. #(20 %2:35))", &l, &r), 1);
    EXPECT_EQ(l, lhs);
    EXPECT_EQ(r, nullptr);
    // A wildcard root matches anything and its children are not examined.
    EXPECT_EQ(assign->ast_scan("#(%1:. 99)", &l), 1);
    EXPECT_EQ(assign->ast_scan("10"), 0);
}

TEST(TreeMatchDeath, MalformedTemplatesPanic) {
    OXR* t = new OXR(ASSGN_T);
    PCCTS_AST *a = nullptr, *b = nullptr;
    struct Case {
        const char* templ;
        const char* message;
    } cases[] = {
        {"#( 10 x )", "PCCTS_AST: invalid char in scan: 'x'"},
        {"# 10", "PCCTS_AST: bad tree in scan\\(\\)"},
        {"%:32", "PCCTS_AST: bad tree in scan\\(\\)"},
        {"%1 32", "PCCTS_AST: bad tree in scan\\(\\)"},
        {"%0:32", "PCCTS_AST: %%0 is an invalid label"},
        {"%1:#(10)", "PCCTS_AST: can only label tokens"},
        {"#( 10 32", "PCCTS_AST: mismatch token in scan\\(\\): <end-of-string>"},
        {")", "PCCTS_AST: mismatch token in scan\\(\\): RPAREN"},
        // Labels past the number of labels would address no argument.
        {"#( 10 %2:32 )", "PCCTS_AST: bad label in scan\\(\\)"},
        {"#( 10 %1:32 %3:. )", "PCCTS_AST: bad label in scan\\(\\)"},
        {"#( 10 %123456789012345678901234567890123456789012345:32 )",
         "PCCTS_AST: number too long in scan\\(\\)"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(endsRun([&] { t->ast_scan(c.templ, &a, &b); }), ::testing::ExitedWithCode(1), c.message)
            << c.templ;
    // 44 digits are still a number.
    EXPECT_EQ(t->ast_scan("12345678901234567890123456789012345678901234"), 0);
    delete t;
}

TEST(TreeMatchDeath, SearchStackOverflowPanics) {
    // A left spine whose nodes all have right siblings pushes one entry per
    // level: deeper than 400 levels, the stack overflows.
    OXR* root = new OXR(LIST_T);
    OXR* n = root;
    for (int i = 0; i < 450; i++) {
        OXR* c = new OXR(LIST_T);
        c->setNextSibling(new OXR(LIST_T));
        n->setFirstChild(c);
        n = c;
    }
    OXR pattern(CONST_T);
    PCCTS_AST* cursor = root;
    EXPECT_EXIT(endsRun([&] { root->ast_find_all(&pattern, &cursor); }), ::testing::ExitedWithCode(1),
                "PCCTS_AST: stack overflow");
    root->tfree();
}

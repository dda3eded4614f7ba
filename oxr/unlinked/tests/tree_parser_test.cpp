// The tree parser's matching, reports, guessing and result trees.
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <csetjmp>

#include "oxr/OXR.h"
#include "oxr/unlinked/TreeParser.h"

namespace {

// Opens the protected state to the tests and plays the part of a rule that tries an alternative.
class Walker : public STreeParser {
public:
    // 1 when MATCH jumped back, 0 when it returned.
    int tryMatch(PCCTS_AST* t, int token) {
        guessing = 1;
        // setjmp first returns 0 and MATCH runs; a mismatch there comes back to this point with 1.
        if (setjmp(guess_start)) {
            guessing = 0;
            return 1;
        }
        MATCH(t, token);
        // Both ways out clear the flag: left set, a later mismatch would jump into a frame that
        // has already returned.
        guessing = 0;
        return 0;
    }
    int& state(int i) { return _state[i]; }
    int isGuessing() const { return guessing; }
    void setGuessing(int g) { guessing = g; }
};

} // namespace

// Ten checks and reports give seven lines. The three silent calls are the matching token, the
// range 30..40, which holds 32, and the wildcard on a real node.
TEST(TreeParser, ReportsGoToStandardErrorAndParsingGoesOn) {
    Walker w;
    OXR v(VAR_T);
    ::testing::internal::CaptureStderr();
    w.MATCH(&v, VAR_T);
    w.MATCH(&v, CONST_T);
    w.MATCH(nullptr, CONST_T);
    w.MATCHRANGE(&v, 30, 40);
    w.MATCHRANGE(&v, 40, 50);
    w.MATCHRANGE(nullptr, 1, 2);
    w.WILDCARD(&v);
    w.WILDCARD(nullptr);
    w.no_viable_alt("expr", &v);
    w.no_viable_alt("expr", nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "parse error: expected token 34 found token 32\n"
              "parse error: expected token 34 found NULL tree\n"
              "parse error: expected token range 40..50 found token 32\n"
              "parse error: expected token range 1..2 found NULL tree\n"
              "parse error: expected any token/tree found found NULL tree\n"
              "parse error: in rule expr, no viable alternative for tree\n"
              "parse error: in rule expr, no viable alternative for NULL tree\n");
}

// The same kinds of mismatch as above, but the captured output stays empty because the jump skips
// the report.
TEST(TreeParser, GuessingJumpsBackSilently) {
    Walker w;
    OXR v(VAR_T);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(w.tryMatch(&v, CONST_T), 1);
    EXPECT_EQ(w.tryMatch(nullptr, VAR_T), 1);
    EXPECT_EQ(w.tryMatch(&v, VAR_T), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(TreeParser, StateTravelsAndResultTreesAreBuilt) {
    Walker a, b;
    a.state(0) = 7;
    a.state(1) = 9;
    // No token check runs while this flag is set, so the buffer that setjmp never filled is only
    // copied, not jumped through.
    a.setGuessing(1);
    a.save_state(&b);
    EXPECT_EQ(b.state(0), 7);
    EXPECT_EQ(b.state(1), 9);
    EXPECT_EQ(b.isGuessing(), 1);
    Walker c;
    // The copy runs from the argument into the object here, the reverse of save_state: b takes
    // over the zeros of the fresh c.
    b.restore_state(&c);
    EXPECT_EQ(b.state(0), 0);
    EXPECT_EQ(b.isGuessing(), 0);

    OXR root(BLOCK_T), x(VAR_T), y(VAR_T), z(CONST_T), z2(CONST_T);
    z.setNextSibling(&z2);
    PCCTS_AST *r = nullptr, *first = nullptr, *last = nullptr;
    a._mkroot(&r, &first, &last, &root);
    EXPECT_EQ(r, &root);
    a._mkchild(&r, &first, &last, &x);
    a._mkchild(&r, &first, &last, &z); // brings its sibling along
    a._mkchild(&r, &first, &last, &y);
    EXPECT_EQ(root.firstChild(), &x);
    EXPECT_EQ(x.nextSibling(), &z);
    // Adding z moved last on to z2, so y follows z2 and the chain is x, z, z2, y.
    EXPECT_EQ(z2.nextSibling(), &y);
    EXPECT_EQ(last, &y);

    PCCTS_AST *r2 = nullptr, *f2 = nullptr, *l2 = nullptr;
    OXR solo(VAR_T);
    a._mkchild(&r2, &f2, &l2, &solo); // no root: the node becomes it
    EXPECT_EQ(r2, &solo);
}

TEST(TreeParserDeath, PanicExitsWith255) {
    Walker w;
    // The death test runs the lambda in a child process, so ending the run there does not end the
    // tests; the message is matched against the child's standard error.
    EXPECT_EXIT(endsRun([&] { w.panic("gone"); }), ::testing::ExitedWithCode(1), "panic: gone");
}

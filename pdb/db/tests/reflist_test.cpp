// Reference lists: which statements the C and Fortran walks enter in the
// lists of which symbols, in what order, and how the lists are printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdb/db/tests/project_fixture.h"
#include "pdb/db/reflist.h"

namespace {

using Lines = std::vector<int>;

// A file in memory that goes, with the reference lists built in it, when
// the test ends.
file_obj* test_file(const char* source, int lang) {
    // In this document lang 1 goes with the C tests, 0 with the Fortran test, and 2 stands for a
    // language that gets no lists.
    file_obj* f = fx_file(source, lang);
    // The tests never free the file themselves, so it has to be entered here before it is handed
    // out.
    pdb_test_made().files.push_back(f);
    return f;
}

// Builds the tree by hand and compares the line numbers in each symbol's list. The order of the
// lines shows the order of the walk: the if at 2, its child at 3, then the sibling at 4.
TEST(RefList, CStatementsEnterParentsBeforeChildrenAndEachSymbolOncePerStatement) {
    // int f() { if (a) b = c; a = a + a + b; }
    file_obj* f = test_file("t.c", 1);
    symb *a = fx_symb(f, "a"), *b = fx_symb(f, "b"), *c = fx_symb(f, "c");
    bfnd* fn = fx_stmt(f, f->global_stmt, FUNC_HEDR_STMT, 1);
    bfnd* ifs = fx_stmt(f, fn, IF_STMT, 2, fx_ref(f, a));
    fx_stmt(f, ifs, C_EXP_STMT, 3, fx_op(f, ASSIGN_OP, fx_ref(f, b), fx_ref(f, c)));
    llnd* sum = fx_op(f, ADD_OP, fx_op(f, ADD_OP, fx_ref(f, a), fx_ref(f, a)), fx_ref(f, b));
    fx_stmt(f, fn, C_EXP_STMT, 4, fx_op(f, ASSIGN_OP, fx_ref(f, a), sum));

    gen_udchain(f);
    EXPECT_EQ(fx_ref_lines(a), (Lines{2, 4}));
    EXPECT_EQ(fx_ref_lines(b), (Lines{3, 4}));
    EXPECT_EQ(fx_ref_lines(c), (Lines{3}));
    // An entry holds the statement node itself. Comparing the pointer proves more than the line
    // number, which another node could share.
    EXPECT_EQ(a->ref_list->stmt, ifs);
}

// One C expression statement per case: which of the symbols it records.
struct CExprCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must get
    // the file and the symbols as arguments.
    llnd* (*build)(file_obj* f, std::vector<symb*>& s);
    std::vector<int> recorded; // indices into s
};

// The position in this vector is what CExprCase::recorded refers to, so the order must stay s0,
// s1, s2.
std::vector<symb*> three_symbols(file_obj* f) {
    return {fx_symb(f, "s0"), fx_symb(f, "s1"), fx_symb(f, "s2")};
}

TEST(RefList, CExpressionWalkRecordsWhatItsTableSays) {
    const CExprCase cases[] = {
        {"s.f records s only",
         [](file_obj* f, std::vector<symb*>& s) {
             return fx_op(f, RECORD_REF, fx_ref(f, s[0]), fx_ref(f, s[1]));
         },
         {0}},
        {"p->f records p only",
         [](file_obj* f, std::vector<symb*>& s) {
             return fx_op(f, POINTST_OP, fx_ref(f, s[0]), fx_ref(f, s[1]));
         },
         {0}},
        {"x[i] records x and i",
         [](file_obj* f, std::vector<symb*>& s) {
             return fx_ref(f, s[0], ARRAY_REF, fx_op(f, EXPR_LIST, fx_ref(f, s[1])));
         },
         {0, 1}},
        {"f(y) records y, not f",
         [](file_obj* f, std::vector<symb*>& s) {
             // The arguments form a chain of EXPR_LIST nodes: the first operand is the item, the
             // second the rest. Expecting both s1 and s2 shows that the walk follows the chain
             // past its first item.
             return fx_ref(f, s[0], FUNCTION_CALL,
                           fx_op(f, EXPR_LIST, fx_ref(f, s[1]), fx_op(f, EXPR_LIST, fx_ref(f, s[2]))));
         },
         {1, 2}},
        {"sizeof, cast, % and ^ record nothing",
         [](file_obj* f, std::vector<symb*>& s) {
             llnd* size = fx_op(f, SIZE_OF_OP, fx_ref(f, s[0]));
             llnd* cast = fx_op(f, CAST_EXP, fx_ref(f, s[1]));
             llnd* mod = fx_op(f, MODULO_OP, fx_ref(f, s[2]), fx_ref(f, s[2]));
             llnd* x = fx_op(f, XOR_OP, fx_ref(f, s[2]), fx_ref(f, s[0]));
             // All four operators hang in one list, so a single empty result covers them together.
             // If any one of them let the walk through, at least one of the three counts would be
             // 1.
             return fx_op(f, EXPR_LIST, size,
                          fx_op(f, EXPR_LIST, cast, fx_op(f, EXPR_LIST, mod, fx_op(f, EXPR_LIST, x))));
         },
         {}},
        {"unary operators and *p go on with their operand",
         [](file_obj* f, std::vector<symb*>& s) {
             return fx_op(f, ADD_OP, fx_op(f, UMINUS_OP, fx_ref(f, s[0])),
                          fx_op(f, DEREF_OP, fx_ref(f, s[1])));
         },
         {0, 1}},
        {"&x stops",
         [](file_obj* f, std::vector<symb*>& s) { return fx_op(f, ADDR_OP, fx_ref(f, s[0])); },
         {}},
        {"a SYMB_REF is not recorded in C",
         [](file_obj* f, std::vector<symb*>& s) { return fx_ref(f, s[0], SYMB_REF); },
         {}},
        {"a reference without a symbol is skipped",
         [](file_obj* f, std::vector<symb*>& s) {
             // The empty reference comes first, so finding s2 shows that the walk carries on after
             // it.
             return fx_op(f, ADD_OP, fx_ref(f, nullptr), fx_ref(f, s[2]));
         },
         {2}},
    };
    for (const CExprCase& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets its own file and symbols, so entries from an earlier case cannot add to
        // the counts.
        file_obj* f = test_file("e.c", 1);
        std::vector<symb*> s = three_symbols(f);
        bfnd* st = fx_stmt(f, f->global_stmt, C_EXP_STMT, 9, k.build(f, s));
        gen_udchain(f);
        for (int i = 0; i < 3; i++) {
            bool expected = false;
            for (int r : k.recorded) expected = expected || r == i;
            // Must be an ASSERT: it leaves the test on a wrong count, so ref_list is not read
            // below when the list is empty. It also means that the cases after a failing one do
            // not run.
            ASSERT_EQ(fx_ref_count(s[i]), expected ? 1 : 0) << "symbol " << i;
            if (expected) {
                EXPECT_EQ(s[i]->ref_list->stmt, st);
            }
        }
    }
}

TEST(RefList, CDeclarationInitialisersAndUnknownStatementsAreNotWalked) {
    file_obj* f = test_file("d.c", 1);
    symb *x = fx_symb(f, "x"), *y = fx_symb(f, "y");
    // The same assignment inside a C_EXP_STMT would record both symbols, as the first test shows,
    // so the zero counts come from the kind of statement.
    fx_stmt(f, f->global_stmt, VAR_DECL_STMT, 1,
            fx_op(f, EXPR_LIST, fx_op(f, ASSIGN_OP, fx_ref(f, x), fx_ref(f, y))));
    fx_stmt(f, f->global_stmt, 2015, 2, fx_ref(f, x)); // a translator-only code
    gen_udchain(f);
    EXPECT_EQ(fx_ref_count(x), 0);
    EXPECT_EQ(fx_ref_count(y), 0);
}

TEST(RefList, CLoopsWalkTheirExpressionsThenTheirBodies) {
    // for (i = 0; i < n; i++) while (w) return r;
    file_obj* f = test_file("l.c", 1);
    symb *i = fx_symb(f, "i"), *n = fx_symb(f, "n"), *w = fx_symb(f, "w"), *r = fx_symb(f, "r");
    bfnd* loop = fx_stmt(f, f->global_stmt, FOR_STMT, 1, fx_op(f, ASSIGN_OP, fx_ref(f, i)),
                         fx_op(f, LT_OP, fx_ref(f, i), fx_ref(f, n)), fx_op(f, PLUSPLUS_OP, fx_ref(f, i)));
    bfnd* wh = fx_stmt(f, loop, WHILE_STMT, 2, fx_ref(f, w));
    fx_stmt(f, wh, C_RETURN_STMT, 3, fx_ref(f, r));
    gen_udchain(f);
    EXPECT_EQ(fx_ref_lines(i), (Lines{1}));
    EXPECT_EQ(fx_ref_lines(n), (Lines{1}));
    EXPECT_EQ(fx_ref_lines(w), (Lines{2}));
    EXPECT_EQ(fx_ref_lines(r), (Lines{3}));
}

TEST(RefList, FortranDoEntersItsVariableFirstAndTwiceWhenABoundNamesIt) {
    // DO i = 1, i ; a(i) = k ; ENDDO   and a logical IF whose statement counts
    file_obj* f = test_file("t.f", 0);
    symb *i = fx_symb(f, "i"), *a = fx_symb(f, "a"), *k = fx_symb(f, "k");
    symb* q = fx_symb(f, "q");
    bfnd* prog = fx_stmt(f, f->global_stmt, PROG_HEDR_STMT, 1);
    bfnd* loop = fx_stmt(f, prog, FOR_STMT, 2, fx_op(f, EXPR_LIST, fx_ref(f, i)), fx_ref(f, i));
    loop->symbol = i;
    fx_stmt(f, loop, ASSIGN_STMT, 3, fx_ref(f, a, ARRAY_REF, fx_op(f, EXPR_LIST, fx_ref(f, i))),
            fx_ref(f, k));
    bfnd* lif = fx_stmt(f, prog, LOG_IF_STMT, 4, fx_ref(f, q));
    fx_stmt(f, lif, ASSIGN_STMT, 5, fx_ref(f, k), fx_ref(f, q));
    fx_stmt(f, lif, ASSIGN_STMT, 6, fx_ref(f, a), fx_ref(f, a)); // never walked
    gen_udchain(f);
    EXPECT_EQ(fx_ref_lines(i), (Lines{2, 2})); // a(i) records a, not i
    EXPECT_EQ(fx_ref_lines(a), (Lines{3}));
    EXPECT_EQ(fx_ref_lines(k), (Lines{3, 5}));
    EXPECT_EQ(fx_ref_lines(q), (Lines{4, 5}));
}

TEST(RefList, AStatementMayMentionMoreSymbolsThanTheOldVisitedSetHeld) {
    file_obj* f = test_file("big.c", 1);
    std::vector<symb*> syms;
    llnd* list = nullptr;
    for (int n = 0; n < 450; n++) {
        syms.push_back(fx_symb(f, ("v" + std::to_string(n)).c_str()));
        // Each new node takes the list so far as its second operand, so the list grows at the
        // front. After both loops it has 900 items for 450 symbols.
        list = fx_op(f, EXPR_LIST, fx_ref(f, syms.back()), list);
    }
    // Each symbol twice: once in the list, once more at the front.
    for (int n = 0; n < 450; n++) list = fx_op(f, EXPR_LIST, fx_ref(f, syms[n]), list);
    fx_stmt(f, f->global_stmt, C_EXP_STMT, 1, list);
    gen_udchain(f);
    for (symb* s : syms) ASSERT_EQ(fx_ref_count(s), 1) << s->name;
}

TEST(RefList, ListsOnlyGrowAtTheirTail) {
    file_obj* f = test_file("g.c", 1);
    symb* x = fx_symb(f, "x");
    for (int line = 1; line <= 5; line++) fx_stmt(f, f->global_stmt, C_EXP_STMT, line, fx_ref(f, x));
    gen_udchain(f);
    bfnd* extra = fx_stmt(f, f->global_stmt, C_EXP_STMT, 99);
    build_ref(x, extra);
    EXPECT_EQ(fx_ref_lines(x), (Lines{1, 2, 3, 4, 5, 99}));
    // The call both asks and remembers: the first one for a number answers 0 and the next one 1.
    // The two lines therefore cannot be swapped or merged.
    EXPECT_EQ(check_ref(12345), 0);
    EXPECT_EQ(check_ref(12345), 1);
}

TEST(RefList, NoListsForFilesWithoutStatementsOrOfAnotherLanguage) {
    // calloc leaves global_stmt null, which is the condition under test.
    file_obj* empty = (file_obj*)calloc(1, sizeof(file_obj));
    pdb_test_made().files.push_back(empty);
    // Set to the C value so that the missing statements, and not the language, are what leaves
    // nothing to do.
    empty->language = 1;
    gen_udchain(empty); // must not touch anything
    testing::internal::CaptureStderr();
    dump_udchain(empty);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    file_obj* other = test_file("o.x", 2);
    symb* x = fx_symb(other, "x");
    // For language 1 this statement would put x in a list, so the zero count below depends on the
    // language alone.
    fx_stmt(other, other->global_stmt, C_EXP_STMT, 1, fx_ref(other, x));
    gen_udchain(other);
    EXPECT_EQ(fx_ref_count(x), 0);
}

TEST(RefList, DumpPrintsOneLinePerReferencedSymbol) {
    file_obj* f = test_file("p.c", 1);
    symb* x = fx_symb(f, "x");
    // Created between x and y, so the dump has to pass over a symbol with an empty list and still
    // go on to y.
    fx_symb(f, "unused");
    symb* y = fx_symb(f, "y");
    fx_stmt(f, f->global_stmt, C_EXP_STMT, 3, fx_ref(f, x));
    fx_stmt(f, f->global_stmt, C_EXP_STMT, 7, fx_op(f, ASSIGN_OP, fx_ref(f, x), fx_ref(f, y)));
    gen_udchain(f);
    testing::internal::CaptureStderr();
    dump_udchain(f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Variable \"x\" referenced at line(s) -- 3, 7\n"
              "Variable \"y\" referenced at line(s) -- 7\n");
}

TEST(RefList, ResultCellsCarryWhatTheyWereGiven) {
    char name[] = "a.c";
    char text[] = "loop";
    obj_info* o = pdb_test_owned(make_obj_info(name, 4, 2, text));
    blob1* inner = pdb_test_owned(make_blob1(1, o, nullptr));
    blob1* outer = pdb_test_owned(make_blob1(0, inner, nullptr));
    // For char pointers EXPECT_EQ compares addresses, not characters. The cell must hold the very
    // pointer it was given, so the name and text arrays have to live as long as it is used.
    EXPECT_EQ(o->filename, name);
    EXPECT_EQ(o->line, 4);
    EXPECT_EQ(o->line_extra, 2);
    EXPECT_EQ(o->text, text);
    EXPECT_EQ(outer->tag, 0);
    // The reference of a blob1 may be an obj_info, as in inner, or another blob1, as here; the
    // tags given are 1 and 0.
    EXPECT_EQ(outer->ref, inner);
    EXPECT_EQ(inner->tag, 1);
    EXPECT_EQ(inner->next, nullptr);
    blob* cell = alloc_blob();
    EXPECT_EQ(cell->stmt, nullptr);
    EXPECT_EQ(cell->next, nullptr);
    // This cell was not passed to pdb_test_owned, so the test releases it by hand.
    free(cell);
}

} // namespace

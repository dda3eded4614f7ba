/*
 * Drives the record allocators and builders with file records made in memory and checks how what
 * they make is numbered, threaded, copied, recycled and released. The fixture makes a new file
 * current before its tests, because newNode, makeInt and newExpr take no file and write into the
 * current one, while the make_ and alloc_ calls name theirs. Allocation levels and the queue of
 * freed expressions belong to the running state, not to the file, so a test that changes them has
 * to put them back. Records that no file leads to are registered with the pdb_test_ helpers, which
 * free them when the test ends. The last test brings its own state and takes its records from
 * blocks instead.
 */
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <stdint.h>
#include <string.h>

#include <set>
#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/tests/pdb_test_file.h"

namespace {

class NodeAlloc : public ::testing::Test {
protected:
    file_obj* f = nullptr;
    void SetUp() override {
        // Recycling is a switch of the running state. A test that stopped at a failed assertion
        // may have left it on, and a later makeInt would then hand out an old node instead of a
        // new one.
        resetFreeListForExpressionNode();
        f = pdb_test_new_file("t.c");
        pdb_test_make_current(f);
    }
};

// The expression nodes of a file in thread order. The bound of 1000 turns a thread that loops back
// on itself into a failed comparison instead of an endless walk.
std::vector<llnd*> expr_thread(file_obj* file) {
    std::vector<llnd*> v;
    for (llnd* e = file->first_llnd; e != NULL && v.size() < 1000; e = e->thread) v.push_back(e);
    return v;
}

// Numbers start at 1 and follow creation order. A pointer type starts with one level of
// indirection and T_INT with none; the T_INT is made last so that the count of 2 covers the two
// pointers alone.
TEST_F(NodeAlloc, TypesAreNumberedAndThreaded) {
    data_type* a = (data_type*)newNode(T_POINTER);
    data_type* b = (data_type*)newNode(T_POINTER);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(TYPE_INDIRECTION(a), 1);
    EXPECT_EQ(TYPE_INDIRECTION(b), 1);
    EXPECT_EQ(f->first_type, a);
    EXPECT_EQ(f->last_type, b);
    EXPECT_EQ(a->thread, b);
    EXPECT_EQ(b->thread, nullptr);
    EXPECT_EQ(f->type_count, 2);
    EXPECT_EQ(TYPE_INDIRECTION((data_type*)newNode(T_INT)), 0);
}

TEST_F(NodeAlloc, EmptyKindsAndFirstRecords) {
    EXPECT_EQ(f->first_symb, nullptr);
    EXPECT_EQ(f->last_symb, nullptr);
    EXPECT_EQ(f->symb_count, 0);
    symb* s = (symb*)newNode(VARIABLE_SYMB);
    EXPECT_EQ(s->id, 1);
    EXPECT_EQ(f->first_symb, s);
    EXPECT_EQ(f->last_symb, s);
    llnd* e = (llnd*)newNode(ADD_OP);
    EXPECT_EQ(e->id, 1);
    EXPECT_EQ(f->first_llnd, e);
    EXPECT_EQ(f->last_llnd, e);
}

// The global statement takes number 1, so the next one is 2. It becomes last_bfnd, yet the global
// statement's thread stays null: the order of statements comes from the tree, and Init_Tool_Box
// threads them later.
TEST_F(NodeAlloc, StatementIsCountedButNotThreaded) {
    bfnd* g = make_bfnd(f, GLOBAL_SCOPE_STMT, NULL, NULL, NULL, NULL);
    int before = DbState::ofRun().number_of_bif_node;
    // The statement is put in no child list and no thread leads to it, so it is registered here to
    // be freed with the test.
    bfnd* s = pdb_test_stmt((bfnd*)newNode(C_EXP_STMT));
    EXPECT_EQ(s->id, 2);
    EXPECT_EQ(f->bfnd_count, 2);
    EXPECT_EQ(DbState::ofRun().number_of_bif_node, before + 1);
    EXPECT_EQ(f->last_bfnd, s);
    EXPECT_EQ(g->thread, nullptr);
    EXPECT_EQ(s->thread, nullptr);
    EXPECT_EQ(s->line, 0);
}

TEST_F(NodeAlloc, UnknownKindWarnsThreeTimes) {
    int before = DbState::ofRun().Warning_count;
    // Capturing has to begin before the call. The text and the counter are checked separately,
    // since one refused kind has to raise both by three.
    testing::internal::CaptureStderr();
    EXPECT_EQ(newNode(-7), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning : Node inconnu\nWarning : Node inconnu\nWarning : Node inconnu\n");
    EXPECT_EQ(DbState::ofRun().Warning_count, before + 3);
}

// newNode puts a comment at the front, alloc_cmnt at the end. After a and b the thread is b, a;
// after c and d it is b, a, c, d. An append that went on from b, the newest record, would lose a.
// Numbers still follow creation, so d is 4.
TEST_F(NodeAlloc, CommentOrderAndMixedAppends) {
    cmnt* a = (cmnt*)newNode(COMMENT_NODE_KIND);
    cmnt* b = (cmnt*)newNode(COMMENT_NODE_KIND);
    EXPECT_EQ(f->first_cmnt, b);
    EXPECT_EQ(b->thread, a);
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    // Appending after comments that newNode pushed must keep all of them.
    cmnt* c = alloc_cmnt(f);
    cmnt* d = alloc_cmnt(f);
    EXPECT_EQ(a->thread, c);
    EXPECT_EQ(c->thread, d);
    EXPECT_EQ(f->last_cmnt, d);
    EXPECT_EQ(d->id, 4);
}

// Labels differ from comments here: newNode appends them as alloc_lab does, so mixing the two
// calls gives a, b, c in creation order.
TEST_F(NodeAlloc, LabelsStayInTheThread) {
    Label* a = alloc_lab(f);
    Label* b = (Label*)newNode(LABEL_NODE_KIND);
    Label* c = alloc_lab(f);
    EXPECT_EQ(f->first_label, a);
    EXPECT_EQ(a->thread, b);
    EXPECT_EQ(b->thread, c);
    EXPECT_EQ(c->id, 3);
}

// The arguments newExpr takes after the type depend on the variant: a symbol for VAR_REF, two
// operands for ADD_OP and EXPR_LIST, a symbol and an argument list for FUNCTION_CALL. Slots the
// variant does not use have to come out null.
TEST_F(NodeAlloc, ExpressionShapes) {
    fill_variant_tables();
    data_type* t = (data_type*)newNode(T_DOUBLE);
    llnd* seven = makeInt(7);
    EXPECT_EQ(seven->variant, INT_VAL);
    EXPECT_EQ(seven->value.ival, 7);
    EXPECT_EQ(seven->type, nullptr);

    symb* x = newSymbol(VARIABLE_SYMB, "x", t);
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x->name, "x");
    EXPECT_EQ(x->type, t);
    // A null name is allowed and stays null; it does not become an empty string.
    EXPECT_EQ(newSymbol(FUNCTION_SYMB, NULL, NULL)->name, nullptr);

    llnd* a = newExpr(VAR_REF, t, x);
    EXPECT_EQ(a->value.symbol, x);
    EXPECT_EQ(a->operand1, nullptr);
    EXPECT_EQ(a->operand2, nullptr);
    llnd* sum = newExpr(ADD_OP, t, a, seven);
    EXPECT_EQ(sum->type, t);
    EXPECT_EQ(sum->operand1, a);
    EXPECT_EQ(sum->operand2, seven);
    EXPECT_EQ(sum->value.symbol, nullptr);
    llnd* args = newExpr(EXPR_LIST, NULL, sum, NULL);
    llnd* call = newExpr(FUNCTION_CALL, t, x, args);
    EXPECT_EQ(call->value.symbol, x);
    EXPECT_EQ(call->operand1, args);
    EXPECT_EQ(call->operand2, nullptr);
}

TEST_F(NodeAlloc, CharConstantKeepsItsByte) {
    llnd* c = make_llnd(f, CHAR_VAL, NULL, NULL, NULL);
    // make_llnd has no argument for a character, so the value is written into the record by hand,
    // and the copy has to carry it along.
    c->value.cval = 'q';
    llnd* copy = copyLlNode(c);
    EXPECT_EQ(copy->value.cval, 'q');
}

// A copy makes new nodes for the whole tree but keeps pointing at the same types and symbols, so a
// change to x is seen through both trees.
TEST_F(NodeAlloc, CopySharesSymbolsAndTypes) {
    fill_variant_tables();
    data_type* t = (data_type*)newNode(T_INT);
    symb* x = newSymbol(VARIABLE_SYMB, "x", t);
    llnd* tree = newExpr(ADD_OP, t, newExpr(VAR_REF, t, x), makeInt(2));
    int before = f->llnd_count;
    // The tree has three nodes, so the count goes from 3 to 6. The root is copied first and gets
    // 4, and the second operand is copied last, which leaves it as last_llnd.
    llnd* copy = copyLlNode(tree);
    EXPECT_EQ(f->llnd_count, before + 3);
    EXPECT_NE(copy, tree);
    EXPECT_EQ(copy->id, before + 1);
    EXPECT_EQ(copy->type, t);
    EXPECT_NE(copy->operand1, tree->operand1);
    EXPECT_EQ(copy->operand1->value.symbol, x);
    EXPECT_EQ(copy->operand2->value.ival, 2);
    EXPECT_EQ(f->last_llnd, copy->operand2);

    // operand1 of these variants is an int, not a node to follow.
    llnd* odd = make_llnd(f, EXPR_325, NULL, NULL, NULL);
    LLND_SET_OPERAND1_INT(odd, 12345);
    EXPECT_EQ(LLND_OPERAND1_INT(copyLlNode(odd)), 12345);

    EXPECT_EQ(copyLlNode(NULL), nullptr);
    testing::internal::CaptureStderr();
    bfnd* s = make_bfnd(f, C_EXP_STMT, NULL, NULL, NULL, NULL);
    // The cast hides from the compiler that this is a statement, so the copier has to find out
    // from the record itself and return null with a warning.
    EXPECT_EQ(copyLlNode((llnd*)s), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning : bif_copy_node != low_level_node\n");
}

// make_label looks for an unscoped label with the number before it makes one. Both 0 and 100000
// are out of range and fall back to number 0, so the first of them makes that label and the second
// finds it. With 12 this gives two labels, not three.
TEST_F(NodeAlloc, LabelsByNumber) {
    Label* a = make_label(f, 12);
    EXPECT_EQ(make_label(f, 12), a);
    EXPECT_EQ(a->number, 12);
    testing::internal::CaptureStderr();
    Label* z = make_label(f, 100000);
    Label* z2 = make_label(f, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Label out of range\nLabel out of range\n");
    EXPECT_EQ(z->number, 0);
    EXPECT_EQ(z2, z);
    EXPECT_EQ(f->label_count, 2);
    // A scoped label is not reused.
    a->scope = a;
    EXPECT_NE(make_label(f, 12), a);
}

// A last symbol whose variant is still unset counts as not yet used and is handed out again,
// without a new number. Code that wants two symbols must therefore set the variant of the first
// before it asks for the second.
TEST_F(NodeAlloc, AllocSymbReusesAnUnsetLastSymbol) {
    symb* s = alloc_symb(f);
    EXPECT_EQ(alloc_symb(f), s);
    EXPECT_EQ(f->symb_count, 1);
    s->variant = VARIABLE_SYMB;
    symb* t = alloc_symb(f);
    EXPECT_NE(t, s);
    EXPECT_EQ(t->id, 2);
    EXPECT_EQ(s->thread, t);
}

TEST_F(NodeAlloc, BuildersSetTheirFields) {
    symb* x = make_symb(f, VARIABLE_SYMB, "x");
    EXPECT_STREQ(x->name, "x");
    data_type* t = make_type(f, T_ARRAY);
    EXPECT_EQ(t->variant, T_ARRAY);
    // The direction text is cut to ten characters with a zero after them, while a shorter one such
    // as "=<" is kept whole.
    dep* d = make_dep(f, x, 1, NULL, NULL, NULL, NULL, "<<<<<<<<<<<<<<");
    EXPECT_EQ(d->type, 1);
    EXPECT_EQ(std::string(d->direct, 10), "<<<<<<<<<<");
    EXPECT_EQ(d->direct[10], 0);
    dep* e = make_dep(f, x, 0, NULL, NULL, NULL, NULL, "=<");
    EXPECT_STREQ(e->direct, "=<");
    EXPECT_EQ(d->thread, e);
    cmnt* c = make_comment(f, "/* hi */", 3);
    EXPECT_STREQ(c->text, "/* hi */");
    EXPECT_EQ(c->type, 3);
    bfnd* s = pdb_test_stmt(make_bfndnt(f, C_EXP_STMT, x, NULL, NULL, NULL));
    EXPECT_EQ(f->last_bfnd, s);
    // make_bfndnt moves last_bfnd but leaves first_bfnd null even for the first statement, so the
    // file's list does not lead to it and the test has to own it.
    EXPECT_EQ(f->first_bfnd, nullptr);
    int blobs = f->blob_count;
    blob* b = pdb_test_owned(make_blob(f, s, NULL));
    EXPECT_EQ(b->stmt, s);
    EXPECT_EQ(f->blob_count, blobs + 1);
    char* n = pdb_test_owned(copyn(3, "abcdef"));
    // Comparing with an explicit length of 3 keeps the check from relying on a terminator after
    // the copied characters.
    EXPECT_EQ(std::string(n, 3), "abc");
}

TEST_F(NodeAlloc, CurrentFileFormsReportTheId) {
    // Four symbols come first so that the new one is number 5. The label reference is the file's
    // first expression, number 1, so the printed 5 can be told apart from it.
    for (int i = 0; i < 4; i++) make_symb(f, VARIABLE_SYMB, "s");
    testing::internal::CaptureStderr();
    symb* s = MakeSymb(VARIABLE_SYMB, "x");
    Makellnd_label(LABEL_REF, NULL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "5\n");
    EXPECT_EQ(s->id, 5);
}

// Levels form a stack linked both ways. A block is recorded in the top level in order of
// allocation, which is how first_cell and last_cell come to hold a and b.
TEST_F(NodeAlloc, AllocationLevels) {
    struct malloc_stack* base = DbState::ofRun().malloc_stack_top;
    ASSERT_NE(base, nullptr); // opened by the first Init_Tool_Box
    struct malloc_stack* up = make_a_malloc_stack();
    EXPECT_EQ(up->outer, base);
    EXPECT_EQ(base->inner, up);
    EXPECT_EQ(up->level, base->level + 1);
    void* a = mymalloc(10);
    void* b = mymalloc(20);
    EXPECT_NE(a, b);
    EXPECT_EQ(up->first_cell->block, a);
    EXPECT_EQ(up->last_cell->block, b);
    // myfree takes no block: it closes the whole top level and makes the outer one top again.
    // Neither up nor a and b may be used after this.
    myfree();
    EXPECT_EQ(DbState::ofRun().malloc_stack_top, base);
    EXPECT_EQ(base->inner, nullptr);
}

TEST_F(NodeAlloc, AllocationWithoutALevelEndsTheRun) {
    // EXPECT_EXIT runs its statement in a child process, so emptying the stack there leaves the
    // levels of this process as they were for the tests that follow.
    EXPECT_EXIT(endsRun([&] {
                    while (DbState::ofRun().malloc_stack_top != NULL) myfree();
                    mymalloc(8);
                }),
                testing::ExitedWithCode(1), "Warning : Allocated Stack not defined\n\n");
    EXPECT_EXIT(endsRun([&] {
                    while (DbState::ofRun().malloc_stack_top != NULL) myfree();
                    myfree();
                }),
                testing::ExitedWithCode(1), "Warning : Stack not defined\n");
}

// Freed nodes are queued and handed out first in, first out. A freed node stays in its file's
// thread until it is reused; then it is taken out of its old place and appended at the end.
TEST_F(NodeAlloc, RecyclingKeepsTheThreadWhole) {
    fill_variant_tables();
    std::vector<llnd*> nodes;
    for (int i = 0; i < 5; i++) nodes.push_back(makeInt(i));

    libFreeExpression(nodes[1]); // recycling off: ignored
    setFreeListForExpressionNode();
    libFreeExpression(nodes[1]);
    libFreeExpression(nodes[1]); // queued once only
    libFreeExpression(nodes[4]); // the tail
    libFreeExpression(NULL);

    llnd* r1 = makeInt(10);
    EXPECT_EQ(r1, nodes[1]);
    // A reused node gets a new number. The five nodes took 1 to 5, so r1 is 6, r2 is 7 and the
    // node from new memory is 8.
    EXPECT_EQ(r1->id, 6);
    EXPECT_EQ(r1->value.ival, 10);
    llnd* r2 = makeInt(11);
    // Had the second free of nodes[1] been queued too, it would be handed out here while r1 still
    // uses it.
    EXPECT_EQ(r2, nodes[4]);
    llnd* fresh = makeInt(12); // queue empty: new memory
    EXPECT_EQ(fresh->id, 8);
    std::set<llnd*> known(nodes.begin(), nodes.end());
    EXPECT_EQ(known.count(fresh), 0u);

    std::vector<llnd*> want = {nodes[0], nodes[2], nodes[3], r1, r2, fresh};
    EXPECT_EQ(expr_thread(f), want);
    EXPECT_EQ(f->last_llnd, fresh);

    // Recycling off again: the list keeps its nodes, fresh memory is used.
    libFreeExpression(nodes[0]);
    resetFreeListForExpressionNode();
    llnd* later = makeInt(13);
    EXPECT_NE(later, nodes[0]);
    setFreeListForExpressionNode();
    // Switching recycling off did not empty the queue, so nodes[0] is still waiting. As it was the
    // head of the thread, the file's first expression moves on to nodes[2].
    EXPECT_EQ(makeInt(14), nodes[0]);
    EXPECT_EQ(f->first_llnd, nodes[2]);
    resetFreeListForExpressionNode();
}

// The queue is shared by the files of a run. A node freed in f and reused while g is current has
// to leave f's thread, or f would run on into g's nodes.
TEST_F(NodeAlloc, RecycledNodeLeavesTheFileItWasFreedIn) {
    fill_variant_tables();
    llnd* a = makeInt(1);
    llnd* b = makeInt(2);
    setFreeListForExpressionNode();
    libFreeExpression(a);

    file_obj* g = pdb_test_new_file("u.c");
    SetCurrentFileTo(g);
    llnd* c = makeInt(3);
    EXPECT_EQ(c, a);
    EXPECT_EQ(g->first_llnd, c);
    EXPECT_EQ(g->llnd_count, 1);
    EXPECT_EQ(f->first_llnd, b);
    EXPECT_EQ(f->last_llnd, b);
    EXPECT_EQ(b->thread, nullptr);
    resetFreeListForExpressionNode();
}

// declare_variable takes the type from an existing symbol and puts the declaration at the front of
// the function around the given statement. A count of 1 gives a plain variable, a larger one an
// array.
TEST_F(NodeAlloc, DeclareVariable) {
    fill_variant_tables();
    data_type* dbl = make_type(f, T_DOUBLE);
    symb* like = make_symb(f, VARIABLE_SYMB, "x");
    like->type = dbl;
    bfnd* g = make_bfnd(f, GLOBAL_SCOPE_STMT, NULL, NULL, NULL, NULL);
    // The parent of a global statement is the file record under a cast, which is how the reader
    // leaves it. Code walking up the parents has to stop at the global statement.
    g->control_parent = (bfnd*)f;
    bfnd* fn = make_bfnd(f, FUNC_HEDR_STMT, NULL, NULL, NULL, NULL);
    pdb_test_add_child(f, g, fn, 1);
    bfnd* body = make_bfnd(f, C_EXP_STMT, NULL, NULL, NULL, NULL);
    pdb_test_add_child(f, fn, body, 1);

    symb* y = declare_variable("y", like, 1, body);
    ASSERT_NE(y, nullptr);
    EXPECT_STREQ(y->name, "y");
    EXPECT_EQ(y->type, dbl);
    bfnd* decl = fn->child_list1->stmt;
    EXPECT_EQ(decl->variant, VAR_DECL_STMT);
    EXPECT_EQ(decl->control_parent, fn);
    EXPECT_EQ(fn->child_list1->next->stmt, body);
    EXPECT_EQ(decl->expr[0]->variant, EXPR_LIST);
    EXPECT_EQ(decl->expr[0]->operand1->variant, VAR_REF);
    EXPECT_EQ(decl->expr[0]->operand1->value.symbol, y);

    symb* v = declare_variable("v", like, 3, body);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type->variant, T_ARRAY);
    EXPECT_EQ(TYPE_BASE_TYPE(v->type), dbl);
    EXPECT_EQ(TYPE_DIMENSION_COUNT(v->type), 1);
    EXPECT_EQ(TYPE_RANGES(v->type)->value.ival, 3);
    // The declaration of v now stands before that of y, so the first cell of the list is the new
    // one. With a count of 3 it refers to the name through ARRAY_REF.
    EXPECT_EQ(fn->child_list1->stmt->expr[0]->operand1->variant, ARRAY_REF);

    // Each row spoils one argument and leaves the others good, so the message shows which check
    // refused it. The function statement is no valid place because it lies directly under the
    // global statement, not inside a function.
    struct {
        const char* name;
        symb* like;
        bfnd* where;
        const char* text;
    } bad[] = {
        {"z", NULL, body, "no Template in declare_varaible\n"},
        {NULL, like, body, "no id in declare_variable\n"},
        {"z", like, NULL, "no scope in declare_varaible\n"},
        {"z", like, fn, "bad scope in declare_variable \n"},
    };
    for (const auto& c : bad) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(declare_variable(c.name, c.like, 1, c.where), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    }
    // The global statement has no scope around it: its parent word holds
    // the file record, which must never be walked as a statement (here it
    // would lead to the function that holds the other file's last one).
    file_obj* w = pdb_test_new_file("w.c");
    bfnd* wg = make_bfnd(w, GLOBAL_SCOPE_STMT, NULL, NULL, NULL, NULL);
    wg->control_parent = (bfnd*)w;
    w->global_stmt = wg;
    bfnd* wfn = make_bfnd(w, FUNC_HEDR_STMT, NULL, NULL, NULL, NULL);
    pdb_test_add_child(w, wg, wfn, 1);
    bfnd* wlast = make_bfnd(w, C_EXP_STMT, NULL, NULL, NULL, NULL);
    pdb_test_add_child(w, wfn, wlast, 1);
    // The trap described above works only while this statement is the last one of its file, so
    // that is checked before the call.
    ASSERT_EQ(w->last_bfnd, wlast);
    testing::internal::CaptureStderr();
    EXPECT_EQ(declare_variable("z", like, 1, wg), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad scope in declare_variable \n");
    ASSERT_NE(wfn->child_list1, nullptr);
    EXPECT_EQ(wfn->child_list1->next, nullptr);

    // make_symb gives the symbol no type, so there is nothing for the new variable to copy.
    symb* untyped = make_symb(f, VARIABLE_SYMB, "u");
    testing::internal::CaptureStderr();
    EXPECT_EQ(declare_variable("z", untyped, 1, body), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "problems with type of like in declare_variable\n");
}

// A run whose records come from blocks (useNodeBlocks): each record is
// zeroed, aligned, numbered and threaded as a heap record is, whatever was
// written into the one before, over several blocks; a name is copied, and the state frees the
// blocks whole when it goes (the sanitizer build's leak check sees any
// left). The file is none of a project's, as the front end's is.
TEST(NodeBlocks, RecordsAreFreshAndGoWithTheState) {
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    {
        // This state is the running one until the closing brace, so newNode writes into f through
        // it. The inner scope makes the state, and its blocks with it, go before the file record
        // is freed.
        DbState run;
        run.cur_file = f;
        Init_Tool_Box();
        useNodeBlocks();
        const int n = 6000; // more than one block of expressions
        std::vector<llnd*> exprs;
        std::set<uintptr_t> starts;
        for (int i = 0; i < n; i++) {
            llnd* e = (llnd*)newNode(i % 2 ? ADD_OP : VAR_REF);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ((uintptr_t)e % alignof(max_align_t), 0u);
            // The record before has been overwritten by now, number included, so the number can
            // only come from the file's own count.
            EXPECT_EQ(e->id, i + 1);
            EXPECT_EQ(e->operand1, nullptr);
            EXPECT_EQ(e->operand2, nullptr);
            EXPECT_EQ(e->type, nullptr);
            EXPECT_EQ(e->variant, i % 2 ? ADD_OP : VAR_REF);
            // Collecting the addresses shows at the end that no record was handed out twice.
            starts.insert((uintptr_t)e);
            exprs.push_back(e);
            // The next record must be zero however this one is written.
            memset(e, 0xab, sizeof *e);
        }
        EXPECT_EQ(starts.size(), (size_t)n);
        EXPECT_GT(run.node_blocks.size(), 1u);
        // The fill pattern wiped each thread field as well, but making the next record writes it
        // again. The last record has no successor and still holds the pattern, so its thread is
        // not read.
        for (int i = 0; i + 1 < n; i++) ASSERT_EQ(exprs[i]->thread, exprs[i + 1]) << i;
        EXPECT_EQ(f->first_llnd, exprs[0]);
        EXPECT_EQ(f->last_llnd, exprs[n - 1]);

        // The text is in an array so that it can be changed after the call; the symbol must keep
        // the old first letter. The second symbol is made before the check, to show that its name
        // does not overlap the first.
        char name[] = "x_long_enough_to_cross_an_alignment_step";
        symb* s = newSymbol(VARIABLE_SYMB, name, NULL);
        symb* t = newSymbol(VARIABLE_SYMB, "y", NULL);
        name[0] = 'q';
        EXPECT_STREQ(s->name, "x_long_enough_to_cross_an_alignment_step");
        EXPECT_STREQ(t->name, "y");
        EXPECT_EQ(f->first_symb, s);
        EXPECT_EQ(s->thread, t);
        EXPECT_EQ(t->id, 2);

        bfnd* b = (bfnd*)newNode(C_EXP_STMT);
        // Statements are counted apart from expressions and symbols, so this is number 1 after
        // thousands of other records.
        EXPECT_EQ(b->id, 1);
        EXPECT_EQ(b->child_list1, nullptr);
        blob* cell = (blob*)newNode(BLOB_NODE_KIND);
        EXPECT_EQ(cell->next, nullptr);
        EXPECT_EQ(TYPE_INDIRECTION((data_type*)newNode(T_POINTER)), 1);
        EXPECT_EQ(((Label*)newNode(LABEL_NODE_KIND))->id, 1);
    }
    // Only the file record itself is the caller's.
    free(f);
}

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/tests/pdb_test_file.h"

namespace {

// The statement thread from first_bfnd; stops after `limit` steps so that a
// cycle shows as a too-long walk instead of a hang.
std::vector<bfnd*> stmt_thread(file_obj* f, size_t limit = 100) {
    std::vector<bfnd*> v;
    for (bfnd* s = f->first_bfnd; s != NULL && v.size() <= limit; s = s->thread) v.push_back(s);
    return v;
}

std::vector<int> ids(const std::vector<bfnd*>& v) {
    std::vector<int> r;
    for (bfnd* s : v) r.push_back(s->id);
    return r;
}

class CurrentFile : public ::testing::Test {
protected:
    DbState db; // each test's own: no project, no current file, no tool box

    proj_obj* project_of(std::vector<file_obj*> files) {
        proj_obj* p = (proj_obj*)calloc(1, sizeof(proj_obj));
        p->name = strdup("p");
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
            blob* cell = (blob*)calloc(1, sizeof(blob));
            cell->stmt = (bfnd*)*it;
            cell->next = p->file_list;
            p->file_list = cell;
        }
        pdb_test_made().projects.push_back(p);
        return p;
    }

    void TearDown() override { pdb_test_release(); }
};

// global -> {a, b}, a -> {c}, stored in the order global, b, c, a. A
// rethreading that keeps the last statement's old link leaves b -> c, and
// with c -> b from the tree that is a cycle.
struct OutOfOrderFile {
    file_obj* f;
    bfnd *global, *a, *b, *c;

    explicit OutOfOrderFile(const char* name) {
        f = pdb_test_new_file(name);
        global = make_bfnd(f, GLOBAL_SCOPE_STMT, NULL, NULL, NULL, NULL);
        b = make_bfnd(f, C_EXP_STMT, NULL, NULL, NULL, NULL);
        c = make_bfnd(f, C_RETURN_STMT, NULL, NULL, NULL, NULL);
        a = make_bfnd(f, IF_STMT, NULL, NULL, NULL, NULL);
        global->control_parent = (bfnd*)f;
        f->global_stmt = global;
        pdb_test_add_child(f, global, a, 1);
        pdb_test_add_child(f, global, b, 1);
        pdb_test_add_child(f, a, c, 1);
    }
};

TEST_F(CurrentFile, FirstInstallationThreadsEveryFileInPreOrder) {
    OutOfOrderFile one("one.c");
    OutOfOrderFile two("two.c");
    // A statement on the thread that the tree does not hold.
    bfnd* loose = make_bfnd(two.f, C_EXP_STMT, NULL, NULL, NULL, NULL);
    db.cur_proj = project_of({one.f, two.f});
    db.cur_file = two.f;

    EXPECT_EQ(Init_Tool_Box(), 1);
    EXPECT_EQ(db.tool_box_initialised, 1);
    EXPECT_EQ(db.pointer_on_file_proj, two.f);
    EXPECT_STREQ(db.Current_File_name, "two.c");

    for (OutOfOrderFile* x : {&one, &two}) {
        std::vector<bfnd*> t = stmt_thread(x->f);
        std::vector<bfnd*> tree = {x->global, x->a, x->c, x->b};
        ASSERT_GE(t.size(), 4u);
        EXPECT_EQ(std::vector<bfnd*>(t.begin(), t.begin() + 4), tree);
        EXPECT_EQ(x->f->first_bfnd, x->global);
    }
    EXPECT_EQ(getFirstStmt(), two.global);
    EXPECT_EQ(ids(stmt_thread(one.f)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(one.f->last_bfnd, one.b);
    EXPECT_EQ(one.f->bfnd_count, 4);

    // The loose statement follows the tree with the next id.
    EXPECT_EQ(ids(stmt_thread(two.f)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(two.f->last_bfnd, loose);
    EXPECT_EQ(loose->thread, nullptr);
    EXPECT_EQ(two.f->bfnd_count, 5);
    EXPECT_EQ(db.number_of_bif_node, 6);

    // The tables are filled.
    EXPECT_EQ(isATypeNode(T_INT), 1);
}

TEST_F(CurrentFile, WithoutGlobalRecordThreadsFromTheHead) {
    OutOfOrderFile x("x.c");
    x.f->global_stmt = NULL;
    db.cur_proj = project_of({x.f});
    db.cur_file = x.f;
    Init_Tool_Box();
    EXPECT_EQ(stmt_thread(x.f), (std::vector<bfnd*>{x.global, x.a, x.c, x.b}));
    EXPECT_EQ(ids(stmt_thread(x.f)), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CurrentFile, LaterInstallationsOnlySwitchTheFile) {
    OutOfOrderFile one("one.c");
    db.cur_proj = project_of({one.f});
    db.cur_file = one.f;
    ASSERT_EQ(Init_Tool_Box(), 1);

    file_obj* g = pdb_test_new_file(std::string(600, 'n').c_str());
    g->bfnd_count = 9;
    g->llnd_count = 4;
    g->symb_count = 2;
    g->type_count = 12;
    one.a->id = 77;
    one.f->first_bfnd = one.a; // would be rethreaded by a first run

    struct malloc_stack* level = db.malloc_stack_top;
    db.cur_file = g;
    EXPECT_EQ(Reset_Tool_Box(), 0);
    EXPECT_EQ(db.pointer_on_file_proj, g);
    EXPECT_EQ(db.number_of_bif_node, 10);
    EXPECT_EQ(db.number_of_ll_node, 5);
    EXPECT_EQ(db.number_of_symb_node, 3);
    EXPECT_EQ(db.number_of_type_node, 13);
    EXPECT_EQ(std::string(db.Current_File_name), std::string(600, 'n'));
    EXPECT_EQ(one.a->id, 77);
    EXPECT_EQ(one.f->first_bfnd, one.a);
    EXPECT_EQ(db.malloc_stack_top, level);
}

TEST_F(CurrentFile, SetCurrentFileTo) {
    file_obj* f = pdb_test_new_file("f.c");
    file_obj* g = pdb_test_new_file("g.c");
    SetCurrentFileTo(f);
    EXPECT_EQ(db.pointer_on_file_proj, f);
    EXPECT_EQ(db.cur_file, f);

    // Neither NULL nor the current file installs anything.
    db.number_of_bif_node = 42;
    SetCurrentFileTo(NULL);
    SetCurrentFileTo(f);
    EXPECT_EQ(db.number_of_bif_node, 42);
    EXPECT_EQ(db.pointer_on_file_proj, f);

    SetCurrentFileTo(g);
    EXPECT_EQ(db.pointer_on_file_proj, g);
    EXPECT_EQ(db.cur_file, g);
    EXPECT_EQ(db.number_of_bif_node, 1);
    EXPECT_STREQ(db.Current_File_name, "g.c");
}

TEST_F(CurrentFile, ThreadingPrimitives) {
    OutOfOrderFile x("x.c");
    pdb_test_make_current(x.f);

    db.bif_thread_counter = 1;
    Reset_Bif_Next_Chain(x.global);
    EXPECT_EQ(Redo_Bif_Next_Chain_Internal(x.global), x.b);
    EXPECT_EQ(x.global->thread, x.a);
    EXPECT_EQ(x.a->thread, x.c);
    EXPECT_EQ(x.c->thread, x.b);
    EXPECT_EQ(x.b->thread, nullptr);
    EXPECT_EQ((std::vector<int>{x.global->id, x.a->id, x.c->id, x.b->id}), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Redo_Bif_Next_Chain_Internal(NULL), nullptr);

    // The else-part follows the then-part; ids stay with the local form.
    bfnd* e = make_bfnd(x.f, C_EXP_STMT, NULL, NULL, NULL, NULL);
    pdb_test_add_child(x.f, x.a, e, 2);
    e->id = 99;
    EXPECT_EQ(LocalRedoBifNextChain(x.a), e);
    EXPECT_EQ(x.c->thread, e);
    EXPECT_EQ(e->id, 99);
    EXPECT_EQ(e->thread, nullptr);
    e->thread = x.b; // the local form leaves the last link alone

    db.bif_chain_count = 0;
    x.b->thread = NULL;
    EXPECT_EQ(Count_Bif_Next_Chain(x.global), 1);

    // Full redo renumbers along the thread and sets the count.
    x.f->first_bfnd = x.global;
    Redo_Bif_Next_Chain(x.global);
    EXPECT_EQ(stmt_thread(x.f), (std::vector<bfnd*>{x.global, x.a, x.c, e, x.b}));
    EXPECT_EQ(ids(stmt_thread(x.f)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(x.f->bfnd_count, 5);
    EXPECT_EQ(x.f->last_bfnd, x.b);
}

TEST_F(CurrentFile, RedoOfAnEmptyThreadAndResetWithoutProject) {
    file_obj* f = pdb_test_new_file("empty.c");
    pdb_test_make_current(f);
    f->bfnd_count = 3;
    Redo_Bif_Next_Chain(NULL);
    EXPECT_EQ(f->bfnd_count, 0);
    EXPECT_EQ(getFirstStmt(), nullptr);

    OutOfOrderFile x("x.c");
    SetCurrentFileTo(x.f);
    Reset_Bif_Next();
    EXPECT_EQ(ids(stmt_thread(x.f)), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CurrentFile, ResetBifNextWalksEveryProjectFile) {
    OutOfOrderFile one("one.c"), two("two.c");
    db.cur_proj = project_of({one.f, two.f});
    db.cur_file = one.f;
    Init_Tool_Box();
    bfnd* extra = make_bfnd(one.f, C_EXP_STMT, NULL, NULL, NULL, NULL);
    pdb_test_add_child(one.f, one.global, extra, 1);
    Reset_Bif_Next();
    EXPECT_EQ(db.pointer_on_file_proj, two.f);
    EXPECT_EQ(db.cur_file, one.f);
    EXPECT_EQ(stmt_thread(one.f), (std::vector<bfnd*>{one.global, one.a, one.c, one.b, extra}));
    EXPECT_EQ(one.f->bfnd_count, 5);
}

void preorder(bfnd* s, std::vector<bfnd*>& out) {
    out.push_back(s);
    for (blob* b = s->child_list1; b != NULL; b = b->next) preorder(b->stmt, out);
    for (blob* b = s->child_list2; b != NULL; b = b->next) preorder(b->stmt, out);
}

TEST_F(CurrentFile, ShuffledStorageOfALargeTree) {
    // Statements stored in random order and wired into a random tree with
    // both child lists: the installation must give exactly the pre-order.
    std::mt19937 rng(7);
    file_obj* f = pdb_test_new_file("big.c");
    const int n = 300;
    std::vector<int> variants(n - 1);
    for (int& v : variants) v = (rng() % 3 == 0) ? IF_STMT : C_EXP_STMT;
    std::vector<bfnd*> stmts;
    std::vector<int> order(n);
    for (int i = 0; i < n; i++) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<bfnd*> by_index(n);
    for (int i : order)
        by_index[i] = make_bfnd(f, i == 0 ? GLOBAL_SCOPE_STMT : variants[i - 1], NULL, NULL, NULL, NULL);
    // Store the global somewhere in the middle of the file.
    f->global_stmt = by_index[0];
    by_index[0]->control_parent = (bfnd*)f;
    for (int i = 1; i < n; i++) {
        int parent;
        do parent = (int)(rng() % i);
        while (parent != 0 && by_index[parent]->variant != IF_STMT);
        pdb_test_add_child(f, by_index[parent], by_index[i], parent != 0 && rng() % 2 ? 2 : 1);
    }

    db.cur_proj = project_of({f});
    db.cur_file = f;
    Init_Tool_Box();

    std::vector<bfnd*> want;
    preorder(by_index[0], want);
    ASSERT_EQ(want.size(), (size_t)n);
    std::vector<bfnd*> got = stmt_thread(f, n + 10);
    EXPECT_EQ(got, want);
    std::vector<int> expected_ids(n);
    for (int i = 0; i < n; i++) expected_ids[i] = i + 1;
    EXPECT_EQ(ids(got), expected_ids);
    EXPECT_EQ(f->last_bfnd, want.back());
    EXPECT_EQ(f->bfnd_count, n);
}

} // namespace

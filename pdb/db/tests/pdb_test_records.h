// Helpers for tests and fuzz targets that build a database file in memory.
// Test programs include pdb_test_file.h, which frees what each test made.
#ifndef TAVO_PDB_DB_TESTS_PDB_TEST_RECORDS_H
#define TAVO_PDB_DB_TESTS_PDB_TEST_RECORDS_H

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/project.h"

// What the tests built in memory and own: files, projects around them (not
// the run's), and blocks the files do not hold. All go when a test ends.
struct PdbTestMade {
    std::vector<file_obj*> files;
    std::vector<proj_obj*> projects;
    std::vector<void*> blocks;
    std::vector<bfnd*> stmts;
};

inline PdbTestMade& pdb_test_made() {
    static PdbTestMade made;
    return made;
}

// Statements of a test's files with what hangs below and behind them
// (properties, the cells of their lists, the statements these hold, the
// statements threaded after them), found even when a test or the code under
// test has cut them out of the file's tree or made them as a detached copy.
inline void pdb_test_collect_stmts(const std::vector<bfnd*>& roots, std::vector<void*>& out) {
    std::vector<bfnd*> todo(roots);
    std::unordered_set<bfnd*> seen;
    while (!todo.empty()) {
        bfnd* s = todo.back();
        todo.pop_back();
        if (s == NULL || !seen.insert(s).second) continue;
        out.push_back(s);
        for (struct prop_cell* p = s->props; p != NULL; p = p->next) out.push_back(p);
        for (blob* list : {s->child_list1, s->child_list2})
            for (blob* b = list; b != NULL; b = b->next) {
                out.push_back(b);
                todo.push_back(b->stmt);
            }
        todo.push_back(s->thread);
    }
}

// Frees what the test made, together, since its files may share records;
// the running state lets go of it first.
inline void pdb_test_release(void) {
    PdbTestMade& m = pdb_test_made();
    if (m.files.empty() && m.projects.empty() && m.blocks.empty() && m.stmts.empty()) return;
    DbState& db = DbState::ofRun();
    auto made_file = [&](file_obj* f) {
        return std::find(m.files.begin(), m.files.end(), f) != m.files.end();
    };
    if (std::find(m.projects.begin(), m.projects.end(), db.cur_proj) != m.projects.end()) db.cur_proj = NULL;
    if (made_file(db.cur_file)) db.cur_file = NULL;
    if (made_file(db.pointer_on_file_proj)) db.pointer_on_file_proj = NULL;
    std::vector<void*> blocks;
    blocks.swap(m.blocks);
    if (db.expr_free_list != NULL) {
        for (struct expr_free_cell* c = db.expr_free_list->first; c != NULL;) {
            struct expr_free_cell* next = c->next;
            blocks.push_back(c->expr);
            free(c);
            c = next;
        }
        db.expr_free_list->first = db.expr_free_list->last = NULL;
    }
    for (proj_obj* p : m.projects) discard_project(p, false);
    pdb_test_collect_stmts(m.stmts, blocks);
    for (file_obj* f : m.files) collect_file_blocks(f, blocks);
    free_file_blocks(blocks, m.files);
    for (file_obj* f : m.files) discard_file(f);
    m = PdbTestMade();
}

// A block the test made and linked nowhere the files hold (a statement
// left out of every list, a loose list cell); it goes when the test ends.
template <class T>
T* pdb_test_owned(T* block) {
    pdb_test_made().blocks.push_back((void*)block);
    return block;
}

// A heap copy of the text for an expression record (whose text stays its
// maker's); it goes when the test ends.
inline char* pdb_test_text(const char* text) {
    char* copy = strdup(text);
    pdb_test_made().blocks.push_back(copy);
    return copy;
}

// An empty C file record, not yet current; it goes when the test ends.
inline file_obj* pdb_test_new_file(const char* name) {
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    f->filename = strdup(name);
    f->language = 1;
    pdb_test_made().files.push_back(f);
    return f;
}

// Makes f the current file with no project around it.
inline void pdb_test_make_current(file_obj* f) {
    DbState::ofRun().cur_proj = NULL;
    DbState::ofRun().cur_file = f;
    DbState::ofRun().pointer_on_file_proj = NULL;
    Init_Tool_Box();
}

// A statement of a file the test made that may leave the file's tree; it
// goes when the test ends, with the cells of its lists and what they hold.
inline bfnd* pdb_test_stmt(bfnd* s) {
    pdb_test_made().stmts.push_back(s);
    return s;
}

// Appends stmt to a child list of parent and makes parent its control parent.
// When the test made the file, both go when the test ends, wherever the
// code under test moves them.
inline void pdb_test_add_child(file_obj* f, bfnd* parent, bfnd* stmt, int list) {
    std::vector<file_obj*>& made = pdb_test_made().files;
    if (std::find(made.begin(), made.end(), f) != made.end()) {
        pdb_test_stmt(parent);
        pdb_test_stmt(stmt);
    }
    blob* cell = make_blob(f, stmt, NULL);
    blob** head = list == 2 ? &parent->child_list2 : &parent->child_list1;
    while (*head != NULL) head = &(*head)->next;
    *head = cell;
    stmt->control_parent = parent;
}

// Appends the statements, in order, to a child list of parent.
inline void pdb_test_add_children(file_obj* f, bfnd* parent, std::initializer_list<bfnd*> stmts,
                                  int list = 1) {
    for (bfnd* s : stmts) pdb_test_add_child(f, parent, s, list);
}

// A C file whose first record is its global statement (its control parent
// the file, as the reader leaves it), made current with the tool box set up
// afresh.
inline file_obj* pdb_test_new_tree_file(const char* name) {
    DbState::ofRun().tool_box_initialised = 0;
    file_obj* f = pdb_test_new_file(name);
    bfnd* global = make_bfnd(f, GLOBAL_SCOPE_STMT, NULL, NULL, NULL, NULL);
    global->control_parent = (bfnd*)f;
    f->global_stmt = global;
    pdb_test_make_current(f);
    return f;
}

#endif

// Helpers for tests that build a database file in memory.
#ifndef TAVO_PDB_DB_TESTS_PDB_TEST_FILE_H
#define TAVO_PDB_DB_TESTS_PDB_TEST_FILE_H

#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "pdb/db/db.h"

// An empty C file record, not yet current.
inline file_obj* pdb_test_new_file(const char* name) {
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    f->filename = strdup(name);
    f->language = 1;
    return f;
}

// Makes f the current file with no project around it.
inline void pdb_test_make_current(file_obj* f) {
    DbState::ofRun().cur_proj = NULL;
    DbState::ofRun().cur_file = f;
    DbState::ofRun().pointer_on_file_proj = NULL;
    Init_Tool_Box();
}

// Appends stmt to a child list of parent and makes parent its control parent.
inline void pdb_test_add_child(file_obj* f, bfnd* parent, bfnd* stmt, int list) {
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

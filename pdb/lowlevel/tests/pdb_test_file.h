// Helpers for tests that build a database file in memory.
#ifndef TAVO_PDB_LOWLEVEL_TESTS_PDB_TEST_FILE_H
#define TAVO_PDB_LOWLEVEL_TESTS_PDB_TEST_FILE_H

#include <stdlib.h>
#include <string.h>

#include "pdb/db/db.h"

// An empty C file record, not yet current.
inline file_obj *pdb_test_new_file(const char *name)
{
    file_obj *f = (file_obj *)calloc(1, sizeof(file_obj));
    f->filename = strdup(name);
    f->language = 1;
    return f;
}

// Makes f the current file with no project around it.
inline void pdb_test_make_current(file_obj *f)
{
    cur_proj = NULL;
    cur_file = f;
    pointer_on_file_proj = NULL;
    Init_Tool_Box();
}

// Appends stmt to a child list of parent and makes parent its control parent.
inline void pdb_test_add_child(file_obj *f, bfnd *parent, bfnd *stmt, int list)
{
    blob *cell = make_blob(f, stmt, NULL);
    blob **head = list == 2 ? &parent->child_list2 : &parent->child_list1;
    while (*head != NULL)
        head = &(*head)->next;
    *head = cell;
    stmt->control_parent = parent;
}

#endif

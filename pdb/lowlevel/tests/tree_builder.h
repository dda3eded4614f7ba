// Builds small statement trees, symbols and types in a current database file
// for the type, duplication and declaration-builder tests.
#ifndef TAVO_PDB_LOWLEVEL_TESTS_TREE_BUILDER_H
#define TAVO_PDB_LOWLEVEL_TESTS_TREE_BUILDER_H

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/tests/pdb_test_file.h"

// A project of the given files (cells in the given order), made current.
inline proj_obj* tb_project(std::vector<file_obj*> files) {
    // Zeroed memory leaves file_list null, so an empty vector gives a project without files.
    proj_obj* p = (proj_obj*)calloc(1, sizeof(proj_obj));
    p->name = strdup("proj");
    // tail points at the link to fill next, so the first cell needs no special case and the order
    // of files is kept.
    blob** tail = &p->file_list;
    for (file_obj* f : files) {
        blob* cell = (blob*)calloc(1, sizeof(blob));
        // The statement field carries a file record here; readers of file_list must cast it back.
        cell->stmt = (bfnd*)f;
        *tail = cell;
        tail = &cell->next;
    }
    DbState::ofRun().cur_proj = p;
    pdb_test_made().projects.push_back(p);
    return p;
}

// One database file with its global statement; made current at creation.
struct TreeFile {
    file_obj* f;
    bfnd* global;

    explicit TreeFile(const char* name, int lang = 1, bool in_project = false) {
        f = pdb_test_new_file(name);
        f->language = lang;
        // newNode takes no file argument, so either branch has to make f current before the global
        // statement is created.
        if (in_project) {
            DbState::ofRun().cur_file = f;
            DbState::ofRun().pointer_on_file_proj = NULL;
            Init_Tool_Box();
        } else {
            pdb_test_make_current(f);
        }
        global = (bfnd*)newNode(GLOBAL_SCOPE_STMT);
        // The parent of the global statement is the file record, not a statement, so a walk up the
        // tree must stop at global.
        global->control_parent = (bfnd*)f;
        f->global_stmt = global;
        f->first_bfnd = global;
    }

    void current() { SetCurrentFileTo(f); }

    // The new node comes from the current file but is linked under f, so call current() first when
    // several files are in use. list picks child list 1 or 2.
    bfnd* add(bfnd* parent, int variant, int list = 1) {
        bfnd* s = (bfnd*)newNode(variant);
        pdb_test_add_child(f, parent, s, list);
        return s;
    }

    // Links label and statement in both directions.
    Label* label(bfnd* s, int number) {
        Label* l = (Label*)newNode(LABEL_NODE_KIND);
        l->number = number;
        l->statement = s;
        s->label = l;
        return l;
    }

    // Pre-order thread and ids over the whole tree.
    void thread() { Redo_Bif_Next_Chain(global); }
};

// A looping thread stops at limit + 1 entries, 201 by default, so a size above limit shows an
// overrun.
inline std::vector<bfnd*> tb_thread(bfnd* first, size_t limit = 200) {
    std::vector<bfnd*> v;
    for (bfnd* s = first; s != NULL && v.size() <= limit; s = s->thread) v.push_back(s);
    return v;
}

inline std::vector<bfnd*> tb_children(blob* list) {
    std::vector<bfnd*> v;
    for (blob* b = list; b != NULL; b = b->next) v.push_back(b->stmt);
    return v;
}

inline data_type* tb_type(int variant, data_type* base = NULL) {
    data_type* t = (data_type*)newNode(variant);
    if (base != NULL) TYPE_BASE_TYPE(t) = base;
    return t;
}

inline data_type* tb_named(int variant, symb* name) {
    data_type* t = (data_type*)newNode(variant);
    TYPE_TYPE_SYMBOL(t) = name;
    return t;
}

// Builds one EXPR_LIST cell per item, chained through operand2; no items give null.
inline llnd* tb_list(std::vector<llnd*> items) {
    llnd *head = NULL, *tail = NULL;
    for (llnd* e : items) {
        llnd* cell = newExpr(EXPR_LIST, NULL, e, (llnd*)NULL);
        if (tail == NULL)
            head = cell;
        else
            tail->operand2 = cell;
        tail = cell;
    }
    return head;
}

// The type is copied from the symbol now, so set it before making the reference.
inline llnd* tb_ref(symb* s) { return newExpr(VAR_REF, s->type, s); }

#endif

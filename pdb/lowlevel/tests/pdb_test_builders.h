// Builders of database records and trees for tests, all on one file: the
// one set through file_slot(), or else a current C file made at first use.
#ifndef TAVO_PDB_LOWLEVEL_TESTS_PDB_TEST_BUILDERS_H
#define TAVO_PDB_LOWLEVEL_TESTS_PDB_TEST_BUILDERS_H

#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "pdb/db/db.h"
#include "pdb/db/tests/pdb_test_file.h"

namespace pdbt {

inline file_obj*& file_slot() {
    static file_obj* f = NULL;
    return f;
}

inline file_obj* file() {
    file_obj*& f = file_slot();
    if (f == NULL) {
        f = pdb_test_new_file("test.c");
        // The builders' file serves every test of the process.
        pdb_test_made().files.pop_back();
        pdb_test_make_current(f);
    }
    return f;
}

inline data_type* ty(int variant) { return make_type(file(), variant); }

inline symb* sym(int variant, const char* name, data_type* type = NULL) {
    symb* s = make_symb(file(), variant, name);
    s->type = type;
    return s;
}

inline llnd* ex(int variant, llnd* a = NULL, llnd* b = NULL, void* value = NULL) {
    return make_llnd(file(), variant, a, b, value);
}

inline llnd* ref(symb* s, int variant = VAR_REF) { return ex(variant, NULL, NULL, s); }

inline llnd* ival(int variant, int v) {
    llnd* e = ex(variant);
    e->value.ival = v;
    return e;
}

inline llnd* tval(int variant, const char* text) {
    llnd* e = ex(variant);
    e->value.text = strdup(text);
    return e;
}

inline llnd* cval(char c) {
    llnd* e = ex(CHAR_VAL);
    e->value.cval = c;
    return e;
}

// A chain of EXPR_LIST cells.
inline llnd* list(std::initializer_list<llnd*> items) {
    llnd *head = NULL, **tail = &head;
    for (llnd* i : items) {
        *tail = ex(EXPR_LIST, i);
        tail = &(*tail)->operand2;
    }
    return head;
}

inline bfnd* st(int variant, llnd* e0 = NULL, llnd* e1 = NULL, llnd* e2 = NULL, symb* s = NULL) {
    return make_bfnd(file(), variant, s, e0, e1, e2);
}

// Appends child to a child list of parent; the child.
inline bfnd* add(bfnd* parent, bfnd* child, int which = 1) {
    pdb_test_add_child(file(), parent, child, which);
    return child;
}

// A statement with the statements of its body.
inline bfnd* block(int variant, std::initializer_list<bfnd*> body, llnd* e0 = NULL, llnd* e1 = NULL,
                   llnd* e2 = NULL, symb* s = NULL) {
    bfnd* b = st(variant, e0, e1, e2, s);
    for (bfnd* c : body) add(b, c);
    return b;
}

} // namespace pdbt

#endif

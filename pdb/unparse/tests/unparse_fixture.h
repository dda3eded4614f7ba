// Builders of hand-made database records for the unparser tests.
#ifndef TAVO_PDB_UNPARSE_TESTS_UNPARSE_FIXTURE_H
#define TAVO_PDB_UNPARSE_TESTS_UNPARSE_FIXTURE_H

#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/tests/pdb_test_file.h"
#include "pdb/unparse/unparse.h"

namespace ufx {

// One C file, made current once; records are added to it.
inline file_obj *file()
{
    static file_obj *f = [] {
        file_obj *nf = pdb_test_new_file("unparse_test.c");
        pdb_test_make_current(nf);
        return nf;
    }();
    return f;
}

inline data_type *ty(int variant) { return make_type(file(), variant); }

inline data_type *over(int variant, data_type *base)
{
    data_type *t = ty(variant);
    TYPE_BASE_TYPE(t) = base;
    if (variant == T_POINTER || variant == T_REFERENCE)
        TYPE_INDIRECTION(t) = 1;
    return t;
}

inline data_type *descr(data_type *base, int bits)
{
    data_type *t = over(T_DESCRIPT, base);
    TYPE_DECL_BITS(t) = bits;
    return t;
}

inline symb *sym(int variant, const char *name, data_type *type = NULL)
{
    symb *s = make_symb(file(), variant, name);
    s->type = type;
    return s;
}

inline data_type *named(int variant, symb *s)
{
    data_type *t = ty(variant);
    TYPE_TYPE_SYMBOL(t) = s;
    return t;
}

inline llnd *ex(int variant, llnd *a = NULL, llnd *b = NULL, void *value = NULL)
{
    return make_llnd(file(), variant, a, b, value);
}

inline llnd *ref(symb *s, int variant = VAR_REF) { return ex(variant, NULL, NULL, s); }

inline llnd *ival(int variant, int v)
{
    llnd *e = ex(variant);
    e->value.ival = v;
    return e;
}

inline llnd *tval(int variant, const char *text)
{
    llnd *e = ex(variant);
    e->value.text = strdup(text);
    return e;
}

inline llnd *cval(char c)
{
    llnd *e = ex(CHAR_VAL);
    e->value.cval = c;
    return e;
}

// A chain of EXPR_LIST cells.
inline llnd *list(std::initializer_list<llnd *> items)
{
    llnd *head = NULL, **tail = &head;
    for (llnd *i : items) {
        *tail = ex(EXPR_LIST, i);
        tail = &(*tail)->operand2;
    }
    return head;
}

inline bfnd *st(int variant, llnd *e0 = NULL, llnd *e1 = NULL, llnd *e2 = NULL,
                symb *s = NULL)
{
    return make_bfnd(file(), variant, s, e0, e1, e2);
}

inline void add(bfnd *parent, bfnd *child, int which = 1)
{
    pdb_test_add_child(file(), parent, child, which);
}

inline bfnd *block(int variant, std::initializer_list<bfnd *> body, llnd *e0 = NULL,
                   llnd *e1 = NULL, llnd *e2 = NULL, symb *s = NULL)
{
    bfnd *b = st(variant, e0, e1, e2, s);
    for (bfnd *c : body)
        add(b, c);
    return b;
}

inline std::string text(const char *p) { return p ? std::string(p) : std::string("<NULL>"); }

inline std::string stmt_text(bfnd *s)
{
    Init_Unparser();
    Reset_Unparser2(10000);
    return text(Tool_Unparse_Bif(s));
}

inline std::string expr_text(llnd *e)
{
    Init_Unparser();
    Reset_Unparser2(200);
    return text(Tool_Unparse2_LLnode(e));
}

inline std::string type_text(data_type *t, int flag = 0)
{
    Init_Unparser();
    Reset_Unparser2(1000);
    return text(Tool_Unparse_Type(t, flag));
}

} // namespace ufx

#endif

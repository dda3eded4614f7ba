// The C text writer and the else part of an if statement: a then-part that
// ends in an if without else of its own gets braces, so that C does not give
// the else to the inner if. The function is compiled and run.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <initializer_list>
#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/cwriter.h"

namespace {

file_obj *file()
{
    static file_obj *f = [] {
        file_obj *nf = (file_obj *)calloc(1, sizeof(file_obj));
        nf->filename = strdup("cwriter_else_test.c");
        nf->language = 1;
        cur_proj = NULL;
        cur_file = nf;
        pointer_on_file_proj = NULL;
        Init_Tool_Box();
        return nf;
    }();
    return f;
}

symb *sym(int v, const char *name, data_type *t)
{
    symb *s = make_symb(file(), v, name);
    s->type = t;
    return s;
}
llnd *ex(int v, llnd *a = NULL, llnd *b = NULL, void *value = NULL)
{
    return make_llnd(file(), v, a, b, value);
}
llnd *ref(symb *s) { return ex(VAR_REF, NULL, NULL, s); }
llnd *num(int value)
{
    llnd *e = ex(INT_VAL);
    e->value.ival = value;
    return e;
}
bfnd *st(int v, llnd *e0 = NULL, llnd *e1 = NULL, llnd *e2 = NULL, symb *s = NULL)
{
    return make_bfnd(file(), v, s, e0, e1, e2);
}
void add(bfnd *parent, bfnd *child, int which = 1)
{
    blob **head = which == 2 ? &parent->child_list2 : &parent->child_list1;
    while (*head != NULL)
        head = &(*head)->next;
    *head = make_blob(file(), child, NULL);
    child->control_parent = parent;
}
bfnd *block(int v, std::initializer_list<bfnd *> body, llnd *e0 = NULL, llnd *e1 = NULL,
            llnd *e2 = NULL)
{
    bfnd *s = st(v, e0, e1, e2);
    for (bfnd *c : body)
        add(s, c);
    return s;
}

std::string take(char *p)
{
    std::string s = p ? p : "";
    free(p);
    return s;
}

} // namespace

TEST(CWriter, ElseStaysWithItsOwnIf)
{
    data_type *tint = make_type(file(), T_INT);
    symb *a = sym(VARIABLE_SYMB, "a", tint), *b = sym(VARIABLE_SYMB, "b", tint);
    symb *x = sym(VARIABLE_SYMB, "x", tint), *i = sym(VARIABLE_SYMB, "i", tint);
    auto set = [&](int v) { return st(C_EXP_STMT, ex(ASSIGN_OP, ref(x), num(v))); };

    // if (a) if (b) x = 1; else x = 2;   with the else belonging to the outer if
    bfnd *outer = block(IF_STMT, {block(IF_STMT, {set(1)}, ref(b)), st(CONTROL_END_STMT)}, ref(a));
    add(outer, set(2), 2);
    // if (a) for (i = 0; i < 1; i++) if (b) x = 3; else x = 4;   the same through a loop
    bfnd *loop = block(FOR_STMT, {block(IF_STMT, {set(3)}, ref(b))},
                       ex(ASSIGN_OP, ref(i), num(0)), ex(LT_OP, ref(i), num(1)),
                       ex(PLUSPLUS_OP, NULL, ref(i)));
    bfnd *outer2 = block(IF_STMT, {loop}, ref(a));
    add(outer2, set(4), 2);

    std::string first = take(cunparse_blck(outer));
    std::string second = take(cunparse_blck(outer2));
    EXPECT_EQ("if (a)\n{\n  if (b)\n    x=1 ;\n  \n}\nelse\n  x=2 ;\n", first);

    std::string path = std::string(TAVO_BINARY_DIR) + "/cwriter_else_test_fn";
    {
        std::ofstream src(path + ".c");
        src << "#include <stdio.h>\n"
            << "static int f(int a, int b) { int x = 0, i;\n" << first << "return x; }\n"
            << "static int g(int a, int b) { int x = 0, i;\n" << second << "return x; }\n"
            << "int main(void) { printf(\"%d %d %d %d\\n\", f(1, 0), f(0, 1), g(1, 0), g(0, 1)); return 0; }\n";
    }
    std::string cmd = "cc -w -o '" + path + "' '" + path + ".c' && '" + path + "' > '" + path + ".out'";
    ASSERT_EQ(0, system(cmd.c_str())) << first << second;
    std::ifstream result(path + ".out");
    std::string got;
    std::getline(result, got);
    EXPECT_EQ("0 2 0 4", got) << first << second;
}

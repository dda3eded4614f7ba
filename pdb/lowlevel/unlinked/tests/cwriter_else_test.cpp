// The C text writer and the bodies of if, loop and else parts: a then-part
// that ends in an if without else of its own gets braces, so that C does not
// give the else to the inner if, and an empty body is written as one, so
// that the next statement does not become the body. The functions are
// compiled and run.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/unlinked/cwriter.h"
#include "pdb/lowlevel/tests/compile_run.h"
#include "pdb/lowlevel/tests/pdb_test_builders.h"

namespace {

using namespace pdbt;

llnd* num(int value) { return ival(INT_VAL, value); }

std::string take(char* p) {
    std::string s = p ? p : "";
    free(p);
    return s;
}

} // namespace

TEST(CWriter, ElseStaysWithItsOwnIf) {
    data_type* tint = make_type(file(), T_INT);
    symb *a = sym(VARIABLE_SYMB, "a", tint), *b = sym(VARIABLE_SYMB, "b", tint);
    symb *x = sym(VARIABLE_SYMB, "x", tint), *i = sym(VARIABLE_SYMB, "i", tint);
    auto set = [&](int v) { return st(C_EXP_STMT, ex(ASSIGN_OP, ref(x), num(v))); };

    // if (a) if (b) x = 1; else x = 2;   with the else belonging to the outer if
    bfnd* outer = block(IF_STMT, {block(IF_STMT, {set(1)}, ref(b)), st(CONTROL_END_STMT)}, ref(a));
    add(outer, set(2), 2);
    // if (a) for (i = 0; i < 1; i++) if (b) x = 3; else x = 4;   the same through a loop
    bfnd* loop = block(FOR_STMT, {block(IF_STMT, {set(3)}, ref(b))}, ex(ASSIGN_OP, ref(i), num(0)),
                       ex(LT_OP, ref(i), num(1)), ex(PLUSPLUS_OP, NULL, ref(i)));
    bfnd* outer2 = block(IF_STMT, {loop}, ref(a));
    add(outer2, set(4), 2);

    std::string first = take(cunparse_blck(outer));
    std::string second = take(cunparse_blck(outer2));
    EXPECT_EQ("if (a)\n{\n  if (b)\n    x=1 ;\n  \n}\nelse\n  x=2 ;\n", first);

    std::string program =
        "#include <stdio.h>\n"
        "static int f(int a, int b) { int x = 0, i;\n" +
        first +
        "return x; }\n"
        "static int g(int a, int b) { int x = 0, i;\n" +
        second +
        "return x; }\n"
        "int main(void) { printf(\"%d %d %d %d\\n\", f(1, 0), f(0, 1), g(1, 0), g(0, 1)); return 0; }\n";
    std::string got;
    ASSERT_TRUE(cc_compile_and_run(program, "-w", "cwriter_else_test_fn", &got)) << program << got;
    EXPECT_EQ("0 2 0 4\n", got) << first << second;
}

TEST(CWriter, EmptyBodiesStayEmpty) {
    data_type* tint = make_type(file(), T_INT);
    symb *a = sym(VARIABLE_SYMB, "a", tint), *x = sym(VARIABLE_SYMB, "x", tint);
    symb* i = sym(VARIABLE_SYMB, "i", tint);
    auto inc = [&] { return st(C_EXP_STMT, ex(PLUSPLUS_OP, NULL, ref(x))); };

    // if (a) ;  for (i = 0; i < 3; i++) ;  while (i < 0) ;  do ; while (i < 0);
    // each followed by x++ in the same list, and an if whose else part is empty.
    bfnd* body = st(BASIC_BLOCK_STMT);
    add(body, block(IF_STMT, {st(CONTROL_END_STMT)}, ref(a)));
    add(body, inc());
    add(body,
        block(FOR_STMT, {st(CONTROL_END_STMT)}, ex(ASSIGN_OP, ref(i), num(0)), ex(LT_OP, ref(i), num(3)),
              ex(PLUSPLUS_OP, NULL, ref(i))));
    add(body, inc());
    add(body, block(WHILE_STMT, {st(CONTROL_END_STMT)}, ex(LT_OP, ref(i), num(0))));
    add(body, inc());
    add(body, block(DO_WHILE_STMT, {st(CONTROL_END_STMT)}, ex(LT_OP, ref(i), num(0))));
    add(body, inc());
    bfnd* with_else = block(IF_STMT, {inc()}, ref(a));
    add(with_else, st(CONTROL_END_STMT), 2);
    add(body, with_else);
    add(body, inc());
    add(body, st(CONTROL_END_STMT));
    std::string text = take(cunparse_blck(body));

    std::string program =
        "#include <stdio.h>\n"
        "static int f(int a) { int x = 0, i;\n" +
        text +
        "return x * 10 + i; }\n"
        "int main(void) { printf(\"%d %d\\n\", f(0), f(1)); return 0; }\n";
    std::string got;
    ASSERT_TRUE(cc_compile_and_run(program, "-w", "cwriter_empty_test_fn", &got)) << program << got;
    EXPECT_EQ("53 63\n", got) << text;
}

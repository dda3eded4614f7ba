// The print functions write through the templates of the unparser.
#include <gtest/gtest.h>

#include "pdb/db/db.h"
#include "pdb/lowlevel/tests/pdb_test_builders.h"
#include "pdb/unparse/unparse.h"

using namespace pdbt;

// Checks that the buffer-returning print functions and those writing to standard output give
// template text. Each returned buffer is compared before the next call reuses it, and the final
// capture shows that only the statement adds ";\n".
TEST(UnparsePrint, PrintFunctionsUseTheTemplates) {
    data_type* tint = ty(T_INT);
    data_type* pointer = ty(T_POINTER);
    TYPE_BASE_TYPE(pointer) = ty(T_DOUBLE);
    symb* a = sym(VARIABLE_SYMB, "a", tint);
    symb* p = sym(VARIABLE_SYMB, "p", pointer);
    llnd* e = ex(ADD_OP, ref(a), ival(INT_VAL, -2));
    EXPECT_STREQ("a + (-2)", UnparseLLNDBuffer(e));
    EXPECT_STREQ("double *", UnparseTypeBuffer(p->type, 0));
    testing::internal::CaptureStdout();
    UnparseLLND(e);
    UnparseBif(st(C_EXP_STMT, e));
    EXPECT_EQ("a + (-2)a + (-2);\n", testing::internal::GetCapturedStdout());
}

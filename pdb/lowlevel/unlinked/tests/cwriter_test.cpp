// The database's C text writer: expression, type and statement forms, and a
// function written by the block writer, compiled with cc and run.
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/unlinked/cwriter.h"
#include "pdb/lowlevel/unlinked/fwriter.h"
#include "pdb/lowlevel/tests/compile_run.h"
#include "pdb/lowlevel/tests/pdb_test_builders.h"

namespace {

using namespace pdbt;

// Wraps base in a new type of variant v. Nested calls read from the outside in: over(T_POINTER,
// over(T_ARRAY, tint)) is a pointer to an array of int. Only the base is set here, so subscript
// lists and specifier bits are added by the caller afterwards.
data_type* over(int v, data_type* base) {
    data_type* t = ty(v);
    TYPE_BASE_TYPE(t) = base;
    return t;
}

// Takes over the writer's heap text and frees it after copying. NULL becomes the visible "<NULL>",
// because building a std::string from a null pointer is undefined and an empty result must stay
// distinguishable from none.
std::string take(char* text) {
    std::string s = text ? text : "<NULL>";
    free(text);
    return s;
}

// Members are initialised in the order of their declaration, so tint and tdouble must stay above
// the symbols whose types they are.
struct Names {
    data_type* tint = ty(T_INT);
    data_type* tdouble = ty(T_DOUBLE);
    symb* a = sym(VARIABLE_SYMB, "a", tint);
    symb* b = sym(VARIABLE_SYMB, "b", tint);
    symb* c = sym(VARIABLE_SYMB, "c", tint);
    symb* p = sym(VARIABLE_SYMB, "p", over(T_POINTER, tdouble));
    symb* f = sym(FIELD_SYMB, "f", tint);
};

} // namespace

TEST(CWriter, Expressions) {
    Names n;
    // The operands are functions, not nodes, so that each use in the table asks for its own
    // reference and no two trees have to share one.
    auto A = [&] { return ref(n.a); };
    auto B = [&] { return ref(n.b); };
    auto C = [&] { return ref(n.c); };
    auto P = [&] { return ref(n.p); };
    // The target type of a cast sits in the node's type field and the operand holds just the
    // value, which is why it is set after the node is built.
    llnd* cast = ex(CAST_EXP, ex(ADD_OP, A(), B()));
    cast->type = n.tdouble;
    // The variant alone does not tell which compound assignment is meant. The node carries a
    // number in value.ival, and the case for this tree expects 46 to come out as "+=".
    llnd* compound = ex(EXPR_414, A(), ival(INT_VAL, 1));
    compound->value.ival = 46;
    llnd* quote = ex(CHAR_VAL);
    // This is one real newline character, which the writer has to turn into the two characters of
    // an escape. The string constant below already holds a backslash and an n, and these must pass
    // through without being escaped a second time.
    quote->value.cval = '\n';
    llnd* str = ex(STRING_VAL);
    str->value.text = strdup("a\\n");
    // Floating constants keep the type their suffix gave them.
    auto text_const = [&](int v, const char* text) {
        llnd* e = ex(v);
        e->value.text = strdup(text);
        return e;
    };
    // The cases guard two things. Parentheses must keep the grouping of the tree, as in a-(b+c)
    // against a-b+c. A space must keep neighbouring operators apart: without it "a- -b" would read
    // as a--b, "a/ *p" would open a comment and "a& &b" would become a logical and.
    struct {
        llnd* e;
        const char* want;
    } cases[] = {
        {ex(SUBTRACT_OP, A(), ex(ADD_OP, B(), C())), "a-(b+c)"},
        {ex(ADD_OP, ex(SUBTRACT_OP, A(), B()), C()), "a-b+c"},
        {ex(MULTIPLY_OP, A(), ex(SUBTRACT_OP, B(), C())), "a*(b-c)"},
        {ex(ASSIGN_OP, A(), ex(ASSIGN_OP, B(), C())), "a=(b=c)"},
        {ex(POINTST_OP, P(), ref(n.f)), "p->f"},
        {ex(RECORD_REF, A(), ref(n.f)), "a.f"},
        {ex(RECORD_REF, ex(DEREF_OP, P()), ref(n.f)), "(*p).f"},
        {compound, "a+= 1"},
        {ex(SUBTRACT_OP, A(), ex(UMINUS_OP, B())), "a- -b"},
        {ex(SUBTRACT_OP, A(), ival(INT_VAL, -5)), "a- -5"},
        {ex(DIVIDE_OP, A(), ex(DEREF_OP, P())), "a/ *p"},
        {ex(BITAND_OP, A(), ex(ADDR_OP, B())), "a& &b"},
        {ex(ADD_OP, A(), ex(PLUSPLUS_OP, B())), "a+ ++b"},
        {ex(UMINUS_OP, ex(UMINUS_OP, A())), "- -a"},
        {ex(BIT_COMPLEMENT_OP, ex(BITOR_OP, A(), B())), "~(a|b)"},
        {ex(RECORD_REF, ex(BIT_COMPLEMENT_OP, A()), ref(n.f)), "(~a).f"},
        {ex(ADD_OP, ex(LSHIFT_OP, A(), B()), C()), "(a<<b)+c"},
        {ex(LSHIFT_OP, A(), ex(LSHIFT_OP, B(), C())), "a<<(b<<c)"},
        {ex(ADD_OP, ex(EXPR_IF, A(), ex(EXPR_IF_PAIR, B(), C())), ival(INT_VAL, 1)), "(a ? b : c)+1"},
        {ex(EXPR_IF, A(), ex(EXPR_IF_PAIR, B(), ex(ASSIGN_OP, C(), A()))), "a ? b : (c=a)"},
        {ex(EXPR_IF, ex(EXPR_IF, A(), ex(EXPR_IF_PAIR, B(), C())), ex(EXPR_IF_PAIR, B(), C())),
         "(a ? b : c) ? b : c"},
        {cast, "(double ) (a+b)"},
        {ex(PLUSPLUS_OP, NULL, ex(DEREF_OP, P())), "(*p)++"},
        {ex(DEREF_OP, ex(PLUSPLUS_OP, NULL, P())), "*p++"},
        {ex(FUNCTION_CALL, list({A(), B()}), NULL, sym(FUNCTION_SYMB, "g", n.tint)), "g(a,b)"},
        {ex(FUNCTION_CALL, list({list({A(), B()}), C()}), NULL, sym(FUNCTION_SYMB, "g", n.tint)),
         "g((a,b),c)"},
        {ex(ARRAY_REF, list({A(), ival(INT_VAL, 2)}), NULL, sym(VARIABLE_SYMB, "m", n.tint)), "m[a][2]"},
        {ival(UNSIGNED_VAL, -1), "4294967295u"},
        {ival(LONG_VAL, -5), "-5l"},
        {ival(UNSIGNED_LONG_VAL, 3), "3ul"},
        {quote, "'\\n'"},
        {str, "\"a\\n\""},
        {text_const(FLOAT_VAL, "0.1"), "0.1f"},
        {text_const(FLOAT_VAL, "2.5F"), "2.5F"},
        {text_const(LONG_DOUBLE_VAL, "0.1"), "0.1l"},
        {text_const(DOUBLE_VAL, "0.1"), "0.1"},
        {ex(BOOL_VAL), ""},
    };
    // The wanted texts are listed without the newline that cunparse_llnd puts at the end, so it is
    // added here once for the whole table.
    for (auto& c : cases) EXPECT_EQ(std::string(c.want) + "\n", take(cunparse_llnd(c.e)));
}

TEST(CWriter, LongTextsAreWhole) {
    Names n;
    llnd *head = NULL, **tail = &head;
    for (int k = 0; k < 20000; k++) {
        *tail = ex(EXPR_LIST, ref(n.a));
        // tail is the address of the last cell's operand2, so the next cell is linked in without
        // walking the list. Starting at head lets the first cell go through the same code.
        tail = &(*tail)->operand2;
    }
    std::string text = take(cunparse_llnd(head));
    EXPECT_EQ(20000u * 2, text.size()); // "a," 19999 times, "a" and the newline
    EXPECT_EQ("a,a\n", text.substr(text.size() - 4));
    // A short text straight after the long one must come out on its own, with nothing of the 40000
    // characters left in front of it or behind it.
    EXPECT_EQ("b\n", take(cunparse_llnd(ref(n.b))));
}

TEST(CWriter, TypesAndSymbols) {
    Names n;
    // One subscript list serves all the array types of this test, so a writer that changed the
    // list while reading it would spoil the later cases.
    llnd* ten = list({ival(INT_VAL, 10)});
    data_type* arr = over(T_ARRAY, n.tint);
    TYPE_RANGES(arr) = ten;
    data_type* cint = over(T_DESCRIPT, n.tint);
    // The bits belong to the type pointed to, not to the pointer, so their words are expected
    // before "int" and the star comes last.
    TYPE_DECL_BITS(cint) = 0x800 | 0x8000;
    struct {
        data_type* t;
        const char* want;
    } types[] = {
        {over(T_POINTER, arr), "int (*)[10]"},
        {over(T_POINTER, over(T_FUNCTION, n.tint)), "int (*)()"},
        {over(T_POINTER, cint), "const static int *"},
        {ty(T_BOOL), ""},
        {[&] {
             // The bits can only be set once the type exists, hence a function called on the spot
             // inside the initialiser.
             data_type* t = over(T_DESCRIPT, n.tdouble);
             TYPE_DECL_BITS(t) = 0x20 | 0x8000 | 0x200;
             return t;
         }(),
         "inline long static double "},
        // the auto bit reads "auto", not a size
        {[&] {
             data_type* t = over(T_DESCRIPT, n.tint);
             TYPE_DECL_BITS(t) = DECL_SPEC_AUTO | DECL_SPEC_CONST;
             return t;
         }(),
         "const auto int "},
    };
    for (auto& c : types) EXPECT_EQ(std::string(c.want) + "\n", take(cunparse_type(c.t)));

    // Brackets bind tighter than the star in a C declarator. The parentheses around *pa make it a
    // pointer to an array of ten doubles; without them the text would declare ten pointers, which
    // is the next check.
    EXPECT_EQ("double (*pa)[10]\n", take(cunparse_symb(sym(VARIABLE_SYMB, "pa", over(T_POINTER, [&] {
                                                               data_type* t = over(T_ARRAY, n.tdouble);
                                                               TYPE_RANGES(t) = ten;
                                                               return t;
                                                           }())))));
    // The same two kinds of type nested the other way round: an array whose elements are pointers
    // needs no parentheses.
    EXPECT_EQ("int *ap[10]\n", take(cunparse_symb(sym(VARIABLE_SYMB, "ap", [&] {
                  data_type* t = over(T_ARRAY, over(T_POINTER, n.tint));
                  TYPE_RANGES(t) = ten;
                  return t;
              }()))));
}

TEST(CWriter, StatementLines) {
    Names n;
    symb* lbl = sym(LABEL_VAR_SYMB, "out", NULL);
    // The label has both a number and a symbol. The goto is expected to use the symbol's name,
    // "out", and not the 3.
    Label* l = make_label(file(), 3);
    l->symbol = lbl;
    bfnd* go = st(GOTO_STMT);
    go->label_use = l;
    bfnd* commented = st(BREAK_STMT);
    commented->comment = make_comment(file(), "/* stop */", 0);
    // This label gets no symbol here, and its number is written in front of the statement it
    // marks.
    bfnd* labelled = st(C_CONTINUE_STMT);
    labelled->label = make_label(file(), 42);
    // A statement without a C form is not handled uniformly: ASSIGN_STMT yields just an empty
    // line, while the statements of the death test below end the run.
    struct {
        bfnd* s;
        const char* want;
    } cases[] = {
        {st(C_RETURN_STMT), "return;\n"},
        {st(C_RETURN_STMT, ref(n.a)), "return(a);\n"},
        {st(C_CONTINUE_STMT), "continue;\n"},
        {go, "goto out ;\n"},
        {commented, "/* stop */\nbreak;\n"},
        {labelled, "42    continue;\n"},
        {st(CASE_OPTION_STMT, ival(INT_VAL, 2)), "case 2 : \n"},
        {st(FOR_STMT, ref(n.a), ref(n.b), ref(n.c)), "for (a;b;c) \n"},
        {st(ASSIGN_STMT), "\n"},
    };
    for (auto& c : cases) EXPECT_EQ(c.want, take(cunparse_bfnd(c.s)));
    // The tables are indexed by language, 0 for Fortran and 1 for C, the same numbers GetLangType
    // returns. Swapping the entries would write a file in the wrong language.
    EXPECT_EQ(cunparse_bfnd, UnparseBfnd[1]);
    EXPECT_EQ(cunparse_blck, UnparseBlock[1]);
    EXPECT_EQ(funparse_bfnd, UnparseBfnd[0]);
    EXPECT_EQ(funparse_blck, UnparseBlock[0]);
    EXPECT_EQ(funparse_llnd, UnparseLlnd[0]);
    EXPECT_EQ(funparse_symb, UnparseSymb[0]);
    EXPECT_EQ(funparse_type, UnparseType[0]);
}

// EXPECT_EXIT runs its statement in a child process, so the writer can end the run there with
// status 1 while this process goes on to the next check.
TEST(CWriterDeath, UnknownStatementEndsTheRunWithFailure) {
    EXPECT_EXIT(endsRun([&] { take(cunparse_bfnd(st(999))); }), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(endsRun([&] { take(cunparse_bfnd(st(PRINT_STMT))); }), testing::ExitedWithCode(1), "");
}

// A function of every statement form, written by the block writer with
// old-style parameter declarations, compiled and run.
TEST(CWriter, FunctionCompilesAndComputes) {
    Names n;
    symb* fn = sym(FUNCTION_SYMB, "fn", n.tint);
    symb *k = sym(VARIABLE_SYMB, "k", n.tint), *m = sym(VARIABLE_SYMB, "m", n.tint);
    symb *acc = sym(VARIABLE_SYMB, "acc", n.tint), *i = sym(VARIABLE_SYMB, "i", n.tint);
    // Parameters form a chain: the function points at the first one and each parameter at the
    // next. The order k, m gives the order in the written header and so the meaning of the
    // arguments in main.
    SYMB_PARAM_LIST(fn) = k;
    SYMB_NEXT_PARAM(k) = m;
    auto decl = [&](symb* s) { return st(VAR_DECL_STMT, list({ref(s)})); };
    auto assign = [&](symb* s, llnd* v) { return st(C_EXP_STMT, ex(ASSIGN_OP, ref(s), v)); };
    // Builds a statement with its expressions and appends the body in the given order. It fills
    // the first body list only; an else part is added separately with list number 2.
    auto block = [&](int v, std::initializer_list<bfnd*> body, llnd* e0 = NULL, llnd* e1 = NULL,
                     llnd* e2 = NULL) {
        bfnd* s = st(v, e0, e1, e2);
        for (bfnd* c : body) add(s, c);
        return s;
    };
    bfnd* f = st(FUNC_HEDR_STMT, list({ex(FUNCTION_REF, NULL, NULL, fn)}), NULL, NULL, fn);
    bfnd* iff = block(IF_STMT, {assign(acc, ival(INT_VAL, 1)), assign(acc, ex(ADD_OP, ref(acc), ref(m)))},
                      ex(GT_OP, ref(k), ival(INT_VAL, 0)));
    add(iff, assign(acc, ival(INT_VAL, -1)), 2);
    // The three expressions are start, test and step, in that order. The continue at i == 2 skips
    // one doubling, so the result shows whether it is bound to this loop.
    bfnd* loop = block(FOR_STMT,
                       {block(IF_STMT, {st(C_CONTINUE_STMT)}, ex(EQ_OP, ref(i), ival(INT_VAL, 2))),
                        st(C_EXP_STMT, ex(MULTIPLY_ASSIGN_OP, ref(acc), ival(INT_VAL, 2)))},
                       ex(ASSIGN_OP, ref(i), ival(INT_VAL, 0)), ex(LT_OP, ref(i), ref(k)),
                       ex(PLUSPLUS_OP, NULL, ref(i)));
    // Subtracting a negated m checks the space between the two minus signs in running code: case 3
    // has to add m, whereas "acc--m" would not compile.
    bfnd* sw = block(SWITCH_STMT,
                     {st(CASE_OPTION_STMT, ival(INT_VAL, 3)),
                      assign(acc, ex(SUBTRACT_OP, ref(acc), ex(UMINUS_OP, ref(m)))), st(BREAK_STMT),
                      st(DEFAULT_STMT), st(BREAK_STMT)},
                     ref(k));
    // i still holds k here. The body runs before the test, so for k = 0 it goes to -1 once and the
    // loop ends; the returned value does not depend on it.
    bfnd* dw = block(DO_WHILE_STMT, {st(C_EXP_STMT, ex(MINUSMINUS_OP, NULL, ref(i)))},
                     ex(GT_OP, ref(i), ival(INT_VAL, 0)));
    for (bfnd* c : {decl(acc), decl(i), iff, loop, sw, dw, st(C_RETURN_STMT, ref(acc)), st(CONTROL_END_STMT)})
        add(f, c);
    std::string text = take(cunparse_blck(f));
    // A result of 0 from find means that the text begins with this header. The types stand inside
    // the list because k and m have no declaration statement under the function.
    EXPECT_EQ(0u, text.find("int fn(int k,int m)\n{\n  int acc ;\n")) << text;

    // Old-style parameter declarations come before the brace, and their
    // parameters go without types into the list.
    symb* old = sym(FUNCTION_SYMB, "old", n.tint);
    symb* q = sym(VARIABLE_SYMB, "q", n.tdouble);
    SYMB_PARAM_LIST(old) = q;
    bfnd* h = st(FUNC_HEDR_STMT, list({ex(FUNCTION_REF, NULL, NULL, old)}), NULL, NULL, old);
    // q is a parameter of old, so its declaration is expected above the brace, unlike that of the
    // local acc in fn.
    add(h, decl(q));
    add(h, st(C_RETURN_STMT, ival(INT_VAL, 0)));
    EXPECT_EQ("int old(q)\n  double q ;\n{\n  return(0);\n}\n", take(cunparse_blck(h)));

    // Structure and enumeration declarations write their members themselves.
    symb* v = sym(VARIABLE_SYMB, "v", ty(T_STRUCT));
    // The list names the variable declared together with the structure, which is written after the
    // closing brace. The enumeration below has no such list and ends with a bare semicolon.
    bfnd* sd = st(STRUCT_STMT, list({ref(v)}), NULL, NULL, sym(STRUCT_SYMB, "S", NULL));
    add(sd, decl(sym(FIELD_SYMB, "re", n.tdouble)));
    std::string struct_text = take(cunparse_blck(sd));
    EXPECT_EQ("struct S  {\n    double re ;\n} v;\n", struct_text);
    bfnd* ed = st(ENUM_STMT, NULL, NULL, NULL, sym(ENUM_SYMB, "color", NULL));
    // All enumerators sit in a single declaration; one with a value of its own is an assignment
    // whose left side is the field.
    bfnd* members = st(VAR_DECL_STMT,
                       list({ref(sym(FIELD_SYMB, "RED", n.tint)),
                             ex(ASSIGN_OP, ref(sym(FIELD_SYMB, "GREEN", n.tint)), ival(INT_VAL, 2))}));
    add(ed, members);
    add(ed, st(CONTROL_END_STMT));
    std::string enum_text = take(cunparse_blck(ed));
    EXPECT_EQ("enum color  {\n    RED,GREEN=2\n    \n} ;\n", enum_text);

    // Nothing in fn or main uses the structure or the enumeration. Their texts are included so
    // that the compiler has to accept them.
    std::string program = "#include <stdio.h>\n" + struct_text + enum_text + text +
        "int main(void) { printf(\"%d %d %d\\n\", fn(3, 4), fn(0, 5), fn(5, 1)); return 0; }\n";
    std::string got;
    ASSERT_TRUE(cc_compile_and_run(program, "", "cwriter_test_fn", &got)) << program << got;
    // The same computation in C++.
    auto fnref = [](int k, int m) {
        // Repeats the tree built above statement by statement, so a change to one must be made in
        // the other as well.
        int acc;
        if (k > 0) {
            acc = 1;
            acc = acc + m;
        } else {
            acc = -1;
        }
        int i;
        for (i = 0; i < k; i++) {
            if (i == 2) continue;
            acc *= 2;
        }
        switch (k) {
            case 3:
                acc = acc - -m;
                break;
            default:
                break;
        }
        do i--;
        while (i > 0);
        return acc;
    };
    // For fn(3, 4) acc becomes 5, is doubled at i = 0 and 1 to 20, and case 3 adds 4, giving 24.
    // fn(0, 5) gives -1, and fn(5, 1) doubles 2 four times to 32.
    EXPECT_EQ(std::to_string(fnref(3, 4)) + " " + std::to_string(fnref(0, 5)) + " " +
                  std::to_string(fnref(5, 1)) + "\n",
              got);
}

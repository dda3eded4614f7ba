// Command words and type helpers that the C set exercises only in part.
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <unistd.h>

#include <string>

#include "pdb/unparse/tests/unparse_fixture.h"
#include "pdb/unparse/unparse.h"

using namespace ufx;

namespace {

// Runs single command words and type helpers on small hand-built records and compares the exact
// text, including its spaces. The two template helpers put a test template into the row of the
// node's variant, write the node, copy the text and put the old row back. Other tests call the
// type searches directly, with child processes for the inputs that end the run.
std::string rid(data_type* t, int inClass) {
    Init_Unparser();
    Reset_Unparser2(100);
    DealWith_Rid(t, inClass);
    return UnparseEngineState::ofRun().UnparseBufferStart;
}

// Writes s with a one-row template in place of its variant's row.
std::string stmt_with(const char* tmpl, bfnd* s) {
    // Loading comes before the swap: a load fills the rows, so a pointer saved earlier could be
    // stale or null when it is put back.
    Init_Unparser();
    char* saved = TemplateTable[s->variant].text;
    TemplateTable[s->variant].text = strdup(tmpl);
    Reset_Unparser2(1000);
    std::string out = text(Tool_Unparse_Bif(s));
    free(TemplateTable[s->variant].text);
    // The set's own string returns to the table, since a later language switch frees whatever the
    // row holds.
    TemplateTable[s->variant].text = saved;
    return out;
}

// The row belongs to the variant, not to the node, so nested operands of the same variant are
// written with the test template too.
std::string expr_with(const char* tmpl, llnd* e) {
    Init_Unparser();
    char* saved = TemplateTable[e->variant].text;
    TemplateTable[e->variant].text = strdup(tmpl);
    Reset_Unparser2(1000);
    std::string out = text(Tool_Unparse2_LLnode(e));
    free(TemplateTable[e->variant].text);
    TemplateTable[e->variant].text = saved;
    return out;
}

} // namespace

TEST(UnparseWords, DeclarationKeywordsAndAccess) {
    file();
    data_type* tint = ty(T_INT);
    struct {
        data_type* t;
        int inClass;
        // Spacing is part of the expected text: bit 0x10 gives "virtual " inside a class but still
        // leaves one blank outside. The array case has two descriptors in a row and expects a word
        // from both.
        const char* want;
    } rids[] = {
        {over(T_POINTER, descr(tint, 0x800 | 0x8000)), 0, "const static "},
        {descr(tint, 0x10), 0, " "},
        {descr(tint, 0x10), 1, "virtual "},
        {descr(tint, 0x2000), 0, "extern  "},
        {descr(tint, 0x400000 | 0x1000), 0, "restrict typedef   "},
        {over(T_ARRAY, descr(descr(tint, 0x400), 0x40)), 0, "unsigned volatile "},
        {tint, 0, ""},
    };
    for (auto& r : rids) EXPECT_EQ(r.want, rid(r.t, r.inClass));

    symb* m = sym(FIELD_SYMB, "m", tint);
    bfnd* s = st(VAR_DECL_STMT, list({ref(m)}));
    // The words do not follow bit order: 0x20 is inline and 0x2000 is extern, yet extern is
    // written first.
    s->decl_specs = 0x20 | 0x2000 | 0x4000;
    EXPECT_EQ("extern inline friend ", stmt_with("%DECLSPEC", s));
    struct {
        int attr;
        // The access bits count in combination. 0x10 alone is private, but 0x90, which is 0x80
        // with 0x10, is public, and 0x30 matches no access and writes nothing.
        const char* want;
    } prot[] = {{0x90, "public:\n"}, {0x10, "private:\n"}, {0x20, "protected:\n"},
                {0x40, "public:\n"}, {0x30, ""},           {0, ""}};
    for (auto& p : prot) {
        m->attr = p.attr;
        EXPECT_EQ(p.want, stmt_with("%PROTECTION", s)) << p.attr;
    }
    m->attr = 0;
}

TEST(UnparseWords, SymbolsOperatorsAndLabels) {
    file();
    struct {
        const char* name;
        int attr;
        // Attribute 0x4000 forces the operator prefix whatever the name; without it only names
        // spelled as operators get one.
        const char* want;
    } syms[] = {
        {"+=", 0, "operator +="},          {"()", 0, "operator ()"},
        {"plus", 0x4000, "operator plus"}, {"new", 0, "new"}, // an ordinary identifier in C
        {"new", 0x4000, "operator new"},   {"x", 0, "x"},
    };
    for (auto& c : syms) {
        symb* s = sym(VARIABLE_SYMB, c.name);
        s->attr = c.attr;
        Init_Unparser();
        Reset_Unparser2(100);
        EXPECT_EQ(c.want, text(Tool_Unparse_Symbol(s)));
    }
    symb* op = sym(MEMBER_FUNC_SYMB, "+", descr(ty(T_INT), 32));
    op->attr = 0x4000;
    // Writers append, so without this reset the symbol would follow the text left by the loop's
    // last case.
    Reset_Unparser2(100);
    EXPECT_EQ("inline operator +", text(Tool_Unparse_Symbol(op)));

    bfnd* s = st(CONTINUE_STMT);
    bfnd* end = st(CONTROL_END_STMT);
    // Label 30 sits on the control end statement inside s, not on s itself, and %LABELENDIF on s
    // has to find it there.
    end->label = make_label(file(), 30);
    add(s, st(C_EXP_STMT));
    add(s, end);
    EXPECT_EQ("30", stmt_with("%LABELENDIF", s));
    // One capture spans both %LABNAME calls, so the messages are checked together and in order.
    testing::internal::CaptureStdout();
    EXPECT_EQ("", stmt_with("%LABNAME", s));
    s->label_use = make_label(file(), 5);
    EXPECT_EQ("5", stmt_with("%LABNAME%STATENO", s));
    EXPECT_EQ("label error\nlabel-symbol error\n", testing::internal::GetCapturedStdout());
}

TEST(UnparseWords, FortranPrecedenceParentheses) {
    file();
    symb *a = sym(VARIABLE_SYMB, "a"), *b = sym(VARIABLE_SYMB, "b");
    // An operand is bracketed when it binds more loosely than its parent, as in (a + b) under a
    // multiply. At equal precedence only the right operand is bracketed, so a - (a - b) keeps its
    // grouping while (a - b) - a needs none.
    const char* tmpl = "%ORBPL1%LL1%CRBPL1 op %ORBPL2%LL2%CRBPL2";
    struct {
        llnd* e;
        const char* want;
    } cases[] = {
        {ex(MULTIPLY_OP, ex(ADD_OP, ref(a), ref(b)), ref(a)), "(a + b) op a"},
        {ex(ADD_OP, ex(MULTIPLY_OP, ref(a), ref(b)), ref(a)), "a * b op a"},
        {ex(SUBTRACT_OP, ref(a), ex(SUBTRACT_OP, ref(a), ref(b))),
         "a op (a op b)"}, // the inner node uses the same template,
        {ex(SUBTRACT_OP, ex(SUBTRACT_OP, ref(a), ref(b)), ref(a)), "a op b op a"},
        {ex(ASSIGN_OP, ex(ADD_OP, ref(a), ref(b)), ref(a)), "a + b op a"}, // outside the table
    };
    for (auto& c : cases) EXPECT_EQ(c.want, expr_with(tmpl, c.e));
}

TEST(UnparseWords, BaseTypeSearchAndDeclaredTypes) {
    file();
    data_type* tint = ty(T_INT);
    data_type* chain = NULL;
    for (int k = 0; k < 99; k++) chain = over(T_POINTER, chain);
    // This makes 100 pointers, which the search still follows to the end. The chain built from
    // deep below has 101 and ends the run.
    data_type* top = over(T_POINTER, chain);
    EXPECT_EQ(NULL, Find_BaseType(top)); // 99 pointers ending in NULL
    EXPECT_EQ(chain, Find_BaseType2(top));
    data_type* deep = over(T_POINTER, tint);
    for (int k = 0; k < 99; k++) deep = over(T_POINTER, deep);
    // EXPECT_EXIT runs the call in a child process, so the exit does not stop the other tests.
    EXPECT_EXIT(endsRun([&] { Find_BaseType(over(T_POINTER, deep)); }), testing::ExitedWithCode(1),
                "Looping in getting the Basetype; sorry");
    data_type* cint = descr(tint, 0x800);
    // The search returns the descriptor rather than the int beneath it, so the qualifier bits stay
    // reachable.
    EXPECT_EQ(cint, Find_BaseType(over(T_ARRAY, cint)));
    // A structure's first word is no type: the search stops there.
    EXPECT_EQ(NULL, Find_BaseType2(over(T_POINTER, ty(T_STRUCT))));

    symb* v = sym(VARIABLE_SYMB, "v", tint);
    // The declared type is found through the initialiser and the dereference around v; the next
    // line shows that a bare reference outside a list gives none.
    EXPECT_EQ(tint, Find_Type_For_Bif(st(VAR_DECL_STMT, list({ex(ASSIGN_OP, ex(DEREF_OP, ref(v)), NULL)}))));
    EXPECT_EQ(NULL, Find_Type_For_Bif(st(VAR_DECL_STMT, ref(v))));
    // A reference without a symbol is tolerated by the protection search, which returns 0, but
    // ends the run in the type search.
    bfnd* broken = st(VAR_DECL_STMT, list({ref(NULL)}));
    broken->line = 12;
    EXPECT_EQ(0, Find_Protection_For_Bif(broken));
    EXPECT_EXIT(endsRun([&] { Find_Type_For_Bif(broken); }), testing::ExitedWithCode(1),
                "^Warning : syntax error at line 12\n$");

    symb* op = sym(FUNCTION_SYMB, "op");
    op->attr = 0x4000;
    EXPECT_EQ(1, is_overloaded_type(st(VAR_DECL_STMT, ex(EXPR_LIST, ex(FUNCTION_REF, NULL, NULL, op)))));
    EXPECT_EQ(0, is_overloaded_type(st(VAR_DECL_STMT, ex(EXPR_LIST, ival(INT_VAL, 5)))));
}

TEST(UnparseWords, TypeWordWithoutDeclaredType) {
    file();
    testing::internal::CaptureStderr();
    // A missing type leaves a marker in the text and a warning, and the run goes on.
    EXPECT_EQ("------TYPE ERROR----", stmt_with("%TYPE", st(VAR_DECL_STMT)));
    EXPECT_EQ("Warning : TYPE not found\n", testing::internal::GetCapturedStderr());
}

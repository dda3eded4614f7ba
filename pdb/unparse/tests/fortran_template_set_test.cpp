/*
 * Builds small Fortran syntax trees, unparses them through the loaded template set and compares
 * the text character by character, blanks included. For three of the trees the text is also
 * compiled with gfortran and the printed result checked, so layout and meaning are both covered.
 * The tests share one process-wide unparser: each calls program() first, which loads the
 * templates, and the indentation in TabLevel carries over from one unparse to the next. A test
 * that prints a header without its end statement therefore has to put TabLevel back to 1.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <set>
#include <sstream>
#include <string>

#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/tests/fortran_program.h"
#include "pdb/lowlevel/tests/gfortran_run.h"
#include "pdb/unparse/unparse.h"

using namespace fp;

namespace {

// The static pointer makes construction and Init_Unparser run once, on the first call from
// whichever test comes first. Tests that ignore the returned object still need the call, since
// without it no templates are loaded. The object lives until the process ends and is shared, so a
// test that wants to alter nodes builds its own.
FortranProgram& program() {
    static FortranProgram* p = [] {
        FortranProgram* fp = new FortranProgram();
        Init_Unparser();
        return fp;
    }();
    return *p;
}

// Copies the text into a std::string, so a result stays usable after later unparse calls. A null
// result becomes "<NULL>", because building a std::string from a null pointer is undefined; the
// comparison then fails with readable text.
std::string stmt(bfnd* s) {
    Reset_Unparser2(1000);
    const char* t = Tool_Unparse_Bif(s);
    return t != NULL ? t : "<NULL>";
}

std::string expr(llnd* e) {
    Reset_Unparser2(1000);
    const char* t = Tool_Unparse2_LLnode(e);
    return t != NULL ? t : "<NULL>";
}

} // namespace

TEST(FortranTemplateSet, LoadedForAProjectWithoutCFiles) {
    program();
    EXPECT_EQ(LoadedTemplateSet, 2);
    EXPECT_EQ(UnparseEngineState::ofRun().TabLevel, 1);
    // The sizes are pinned: 331 rows, of which 147 hold "%ERROR", leaving 184 real templates.
    // Adding, removing or filling in a row means updating both numbers.
    ASSERT_EQ(FortranTemplateSetSize, 331);
    std::set<int> codes;
    int errors = 0;
    for (int i = 0; i < FortranTemplateSetSize; i++) {
        const unparse_template_row& r = FortranTemplateSet[i];
        // insert() reports false in second when the code is already present, so a variant listed
        // in two rows fails here.
        EXPECT_TRUE(codes.insert(r.variant).second) << "twice: " << r.variant;
        if (strcmp(r.text, "%ERROR") == 0) errors++;
        // The set is walked by row, but TemplateTable is indexed by variant code; the two must
        // agree on the text for each row, "%ERROR" rows included.
        ASSERT_NE(TemplateTable[r.variant].text, nullptr);
        EXPECT_STREQ(TemplateTable[r.variant].text, r.text);
    }
    EXPECT_EQ(errors, 147);
    // Codes outside the set have no Fortran template.
    EXPECT_EQ(codes.count(ENUM_STMT), 1u);
    EXPECT_EQ(codes.count(TRY_STMT), 0u);
}

// Fixed-form source keeps columns 1 to 5 for the label and starts the statement in column 7. Hence
// "10" is followed by four blanks, "12345" by one, and a missing label by six blanks in its place.
TEST(FortranTemplateSet, LabelsFillTheSixColumns) {
    program();
    symb* a = sym(VARIABLE_SYMB, "a");
    bfnd* s = assign(ref(a), ival(1));
    s->label = label(10);
    EXPECT_EQ(stmt(s), "10    a = 1\n");
    s->label = label(12345);
    EXPECT_EQ(stmt(s), "12345 a = 1\n");
    s->label = NULL;
    EXPECT_EQ(stmt(s), "      a = 1\n");
    EXPECT_EQ(UnparseEngineState::ofRun().TabLevel, 1);
}

TEST(FortranTemplateSet, EndStatementsCloseTheirConstructs) {
    FortranProgram& p = program();
    EXPECT_EQ(stmt(p.plainDo),
              "      do  i = 1,n\n"
              "         s = s + x(i)**2\n"
              "      enddo\n");
    EXPECT_EQ(UnparseEngineState::ofRun().TabLevel, 1);
    // The loop is closed by its labelled continue instead of an enddo; that line must return to
    // the outer level, with the label filling the margin.
    EXPECT_EQ(stmt(p.labelledDo),
              "      do 10 i = 1,n\n"
              "         x(i) = i*2.0d0\n"
              "10    continue\n");

    symb* named = sym(PROCEDURE_SYMB, "q");
    symb* r = sym(VARIABLE_SYMB, "r");
    params(named, {r});
    bfnd* proc = st(PROC_HEDR_STMT, NULL, NULL, NULL, named);
    bfnd* end = st(CONTROL_END_STMT, NULL, NULL, NULL, named);
    end->label = label(99);
    adds(proc, {st(RETURN_STMT), end});
    named->attr = 0x8000;
    EXPECT_EQ(stmt(st(PROC_HEDR_STMT, NULL, NULL, NULL, named)), "      recursive subroutine q(r)\n");
    // The header was printed alone, so no end statement lowered the level again. Without this line
    // the next expected text would start too far to the right.
    UnparseEngineState::ofRun().TabLevel = 1;
    named->attr = 0;
    EXPECT_EQ(stmt(proc),
              "      subroutine q(r)\n"
              "         return\n"
              "99    end subroutine q\n"
              "\n");
    EXPECT_EQ(UnparseEngineState::ofRun().TabLevel, 1);
}

TEST(FortranTemplateSet, IfForms) {
    FortranProgram& p = program();
    EXPECT_EQ(stmt(p.elseIf),
              "      if (s .gt. 100.0d0) then\n"
              "         k = 1\n"
              "      else if (s .gt. 10.0d0) then\n"
              "            k = 2\n"
              "      endif\n");
    EXPECT_EQ(stmt(p.ifElse),
              "      if (s .gt. 1.0d0) then\n"
              "         k = 3\n"
              "      else\n"
              "         k = 4\n"
              "      endif\n");
    // The statement governed by a logical if keeps its own six-blank margin, which explains the
    // seven blanks after the condition.
    EXPECT_EQ(stmt(p.logIf), "      if (k .eq. 3)       s = s*(1.0d0 + s)\n");
}

TEST(FortranTemplateSet, ExpressionsDeclarationsAndTypes) {
    FortranProgram& p = program();
    symb *a = sym(VARIABLE_SYMB, "a"), *b = sym(VARIABLE_SYMB, "b"), *c = sym(VARIABLE_SYMB, "c");
    // The nesting of the calls fixes the grouping, and the text must preserve it: a sum under a
    // product gains parentheses, as in "(a + b)*c", while a product under a sum needs none, as in
    // "a*b + c". Doubled or leading blanks belong to the expected text.
    struct Case {
        llnd* e;
        const char* text;
    } cases[] = {
        {op(ADD_OP, op(MULTIPLY_OP, ref(a), ref(b)), ref(c)), "a*b + c"},
        {op(MULTIPLY_OP, op(ADD_OP, ref(a), ref(b)), ref(c)), "(a + b)*c"},
        {op(MULTIPLY_OP, ref(a), op(ADD_OP, ref(b), ref(c))), "a*(b + c)"},
        {op(EXPONENT_OP, ref(a), op(EXPONENT_OP, ref(b), ref(c))), "a**(b**c)"},
        // A power or a negation as the base of a power keeps its parentheses:
        // "**" groups from the right and binds tighter than "-".
        {op(EXPONENT_OP, op(EXPONENT_OP, ref(a), ref(b)), ref(c)), "(a**b)**c"},
        {op(EXPONENT_OP, op(EXPONENT_OP, op(EXPONENT_OP, ref(a), ref(b)), ref(c)), ref(a)), "((a**b)**c)**a"},
        {op(EXPONENT_OP, ex(UMINUS_OP, ref(a)), ival(2)), "( -(a))**2"},
        {op(EXPONENT_OP, ex(UMINUS_OP, op(EXPONENT_OP, ref(a), ref(b))), ref(c)), "( -(a**b))**c"},
        {op(EXPONENT_OP, ref(a), ex(UMINUS_OP, op(EXPONENT_OP, ref(b), ref(c)))), "a** -(b**c)"},
        {op(ADD_OP, op(EXPONENT_OP, ref(a), ref(b)), op(EXPONENT_OP, ref(c), ref(a))), "a**b + c**a"},
        {op(MULTIPLY_OP, ex(UMINUS_OP, ref(a)), ref(b)), " -(a)*b"},
        {op(OR_OP, op(AND_OP, ref(a), ref(b)), ex(NOT_OP, ref(c))), "a .and. b .or.  .not. (c)"},
        {op(MODULO_OP, ref(a), ival(2)), "mod(a,2)"},
        {text(STRING_VAL, "hi"), "'hi'"},
        {ex(BOOL_VAL), ".FALSE."},
        {ex(FUNCTION_CALL, list({ref(a), ival(-2)}), NULL, c), "c(a,(-2))"},
        {op(SUBSCRIPT_EXP, chr('a'), chr('h')), "'a':'h'"},
    };
    for (const Case& k : cases) EXPECT_EQ(expr(k.e), k.text);

    // Relies on the fixture's order: the implicit statement is the first child of the program unit
    // and the parameter statement the second.
    bfnd* implicit = p.prog->child_list1->stmt;
    EXPECT_EQ(stmt(implicit), "      implicit double precision (a-h,o-z)\n");
    EXPECT_EQ(stmt(p.prog->child_list1->next->stmt), "      parameter (n = 5)\n");
    EXPECT_EQ(UnparseEngineState::ofRun().INIMPLI, 0);

    data_type* chr8 = ty(T_STRING);
    // The length hangs on the type's ranges, and the declaration reaches that type only through
    // the TYPE_EXP node below.
    TYPE_RANGES(chr8) = ex(STRING_LENGTH, ival(8));
    llnd* te = ex(TYPE_EXP);
    te->type = chr8;
    EXPECT_EQ(stmt(st(VAR_DECL_STMT, list({ref(a), ref(b)}), te)), "      character*(8)  a,b\n");
    Reset_Unparser2(1000);
    EXPECT_STREQ(Tool_Unparse_Type(p.x->type, 0), "double precision 5");
}

TEST(FortranTemplateSet, WholeProgramCompilesAndRuns) {
    FortranProgram& p = program();
    Reset_Unparser2(1000);
    // Checked by behaviour instead of by text: the whole tree has to survive compilation and print
    // what the fixture expects.
    std::string text = filter(Tool_Unparse_Bif(p.global));
    std::string output;
    TAVO_RUN_FORTRAN_OR_SKIP(text, "templated", output);
    FortranProgram::expect_output(output);
}

TEST(FortranTemplateSet, MainProgramWithoutName) {
    program();
    // With this symbol name the header line is dropped and the end statement is printed bare;
    // header and end share the symbol.
    symb* main = sym(PROGRAM_SYMB, "_MAIN");
    bfnd* unit = st(PROG_HEDR_STMT, NULL, NULL, NULL, main);
    adds(unit, {print({ival(7)}), st(CONTROL_END_STMT, NULL, NULL, NULL, main)});
    // Neither "program" nor "end program" may stand without a real name.
    std::string text = stmt(unit);
    EXPECT_EQ(text, "      print *, 7\n      end\n\n");
    std::string output;
    TAVO_RUN_FORTRAN_OR_SKIP(text, "nameless", output);
    // atoi skips the blanks that list-directed output puts before a number, and gives 0 for empty
    // output, which fails against 7.
    EXPECT_EQ(atoi(output.c_str()), 7) << output;
}

TEST(FortranTemplateSet, LabelledEndOfALoopKeepsItsLabel) {
    program();
    // do 10 i = 1, 3 / s = s + i / 10 enddo
    symb *s = sym(VARIABLE_SYMB, "s", ty(T_DOUBLE)), *i = sym(VARIABLE_SYMB, "i", ty(T_INT));
    symb* name = sym(PROGRAM_SYMB, "labend");
    bfnd* unit = st(PROG_HEDR_STMT, NULL, NULL, NULL, name);
    bfnd* loop = st(FOR_STMT, op(SUBSCRIPT_EXP, ival(1), ival(3)), NULL, NULL, i);
    loop->label_use = label(10);
    bfnd* enddo = cend();
    // The loop and its enddo point to the same label object, so the number after "do" and the one
    // before "enddo" can't differ.
    enddo->label = loop->label_use;
    adds(loop, {assign(ref(s), op(ADD_OP, ref(s), ref(i))), enddo});
    adds(unit,
         {decl(T_DOUBLE, {ref(s)}), decl(T_INT, {ref(i)}), assign(ref(s), dval("0.0d0")), loop,
          print({ref(s)}), st(CONTROL_END_STMT, NULL, NULL, NULL, name)});
    std::string text = stmt(unit);
    // The leading newline in the pattern forces the label into column one. This is tested before
    // the compiler run, so it doesn't depend on that run.
    EXPECT_NE(text.find("\n10    enddo\n"), std::string::npos) << text;
    EXPECT_EQ(UnparseEngineState::ofRun().TabLevel, 1);
    std::string output;
    TAVO_RUN_FORTRAN_OR_SKIP(text, "labend", output);
    // The loop adds 1, 2 and 3 to 0.0; these values are exact in a double, so comparing with == is
    // sound.
    EXPECT_EQ(atof(output.c_str()), 6.0) << output;
}

// A sweep over the rows that hold a real template, checking that each can be interpreted, not what
// it prints. Failures are reported with the variant code and the loop goes on, so one run lists
// all the bad rows.
TEST(FortranTemplateSet, EveryTemplateRunsWithKnownWordsAndConditions) {
    program();
    symb* v = sym(VARIABLE_SYMB, "v", ty(T_INT));
    for (int i = 0; i < FortranTemplateSetSize; i++) {
        const unparse_template_row& r = FortranTemplateSet[i];
        if (strcmp(r.text, "%ERROR") == 0) continue;
        int v_ = r.variant;
        // The code range decides which node kind to build and which unparse entry point to call;
        // whatever is neither a statement nor a type is treated as an expression.
        bool type = v_ >= T_DEFAULT && v_ <= TYPE_603;
        bool symbol = v_ == VARIABLE_SYMB;
        bool statement = v_ >= GLOBAL_SCOPE_STMT && v_ < INT_VAL;
        if (symbol) continue; // never interpreted
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        Reset_Unparser2(1000);
        const char* text = NULL;
        if (statement) {
            // Every operand slot and the symbol are filled, so a template that refers to any of
            // them finds something to print.
            bfnd* s = st(v_, ref(v), ref(v), ref(v), v);
            text = Tool_Unparse_Bif(s);
        } else if (type) {
            data_type* t = ty(v_);
            TYPE_BASE_TYPE(t) = ty(T_INT);
            text = Tool_Unparse_Type(t, 0);
        } else {
            llnd* e = ex(v_, ref(v), ref(v), v);
            e->type = ty(T_INT);
            text = Tool_Unparse2_LLnode(e);
        }
        // Both captures have to end in each pass, since googletest allows only one capture per
        // stream at a time. Ending them before the checks also lets failure messages reach the
        // real output.
        std::string err = ::testing::internal::GetCapturedStderr();
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(err.find("Unknown"), std::string::npos) << r.variant << ": " << err;
        EXPECT_EQ(err.find("Error in condition"), std::string::npos) << r.variant << ": " << err;
        EXPECT_NE(text, nullptr) << r.variant << ": " << err << out;
        // Unit and construct headers leave the level to their end statement.
        UnparseEngineState::ofRun().TabLevel = 1;
    }
}

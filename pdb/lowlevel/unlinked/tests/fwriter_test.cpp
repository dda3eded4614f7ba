/*
 * Checks the Fortran text writer by building statement and expression trees by hand and comparing
 * the written text to the exact column. Where the text alone proves too little, a whole program
 * unit is written, compiled and run, and its output compared with a value worked out by hand; such
 * a test may be skipped. Every test calls program() before it builds anything, even when it
 * ignores the result, because building that sample program also prepares the database the other
 * builders work on. The sample is shared by all tests, so they read it and hang their own
 * statements elsewhere.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "pdb/lowlevel/unlinked/fwriter.h"
#include "pdb/lowlevel/tests/fortran_program.h"
#include "pdb/lowlevel/tests/gfortran_run.h"

using namespace fp;

namespace {

// Frees the writer's heap text after copying it. A NULL result becomes "<NULL>" and so shows up in
// a failed comparison instead of reaching the string constructor.
std::string take(char* text) {
    std::string s = text != NULL ? text : "<NULL>";
    free(text);
    return s;
}

// Built at the first call and kept until the process ends; the object is deliberately reached
// through a pointer, so no destructor runs at exit. A test that changed it would change what later
// tests see.
FortranProgram& program() {
    static FortranProgram* p = new FortranProgram();
    return *p;
}

} // namespace

TEST(FortranWriter, StatementForms) {
    program();
    symb *a = sym(VARIABLE_SYMB, "a"), *b = sym(VARIABLE_SYMB, "b");
    symb* rs = sym(PROCEDURE_SYMB, "s");
    // The attribute has to be set before the header is written: the first case expects the word
    // "recursive" from it.
    rs->attr = 0x8000;
    params(rs, {a, b});
    bfnd* rec = st(PROC_HEDR_STMT, NULL, NULL, NULL, rs);
    Label* l = label(20);
    // The label takes up part of the indentation instead of pushing the statement to the right. At
    // level 1 the text starts after 6 + 2 = 8 columns, so "20" is followed by six blanks.
    bfnd* labelled = assign(ref(a), ival(1));
    labelled->label = l;

    // Two of the texts have no newline. A logical if leaves its line open for the statement it
    // guards, and an end statement outside any construct has no word to write, so only its
    // indentation appears.
    struct Case {
        bfnd* stmt;
        int level;
        const char* text;
    } cases[] = {
        {rec, 0, "      recursive subroutine s(a,b)\n"},
        {labelled, 1, "20      a = 1\n"},
        {st(CALL_STMT, list({ref(a), ref(b)}), NULL, NULL, rs), 2, "          call s(a, b)\n"},
        {st(RETURN_STMT), 0, "      return\n"},
        {st(STOP_STMT), 0, "      stop\n"},
        {st(IMPLICIT_STMT), 0, "      implicit none\n"},
        {st(SAVE_STMT), 0, "      save all\n"},
        {st(GOTO_STMT, NULL, NULL, ex(LABEL_REF, NULL, NULL, l)), 0, "      goto 20\n"},
        {st(LOG_IF_STMT, op(LT_OP, ref(a), ref(b))), 0, "      if (a .lt. b) "},
        {st(CONTROL_END_STMT), 1, "        "},
        {st(WHILE_STMT, op(AND_OP, ref(a), ref(b))), 0, "      do  while (a .and. b)\n"},
        {st(COMMON_STMT, ex(OBJECT_LIST, list({ref(a), ref(b)}), NULL, rs)), 0, "      common /s/a, b\n"},
        {st(700), 0, "      \n"}, // a code without a form: an empty line
    };
    for (const Case& c : cases) EXPECT_EQ(take(funparse_bfnd_w_tab(c.level, c.stmt)), c.text);
    // Without a level the statement is written as at level 0, six columns in, even though it was
    // written at level 1 just before.
    EXPECT_EQ(take(funparse_bfnd(labelled)), "20    a = 1\n");
}

TEST(FortranWriter, ImplicitRangesParameterValuesAndPrecedence) {
    FortranProgram& p = program();
    // The two statements are found by position: implicit first, parameter second. A statement put
    // in front of them in the sample program would break these checks.
    bfnd* implicit = p.prog->child_list1->stmt;
    bfnd* parameter = p.prog->child_list1->next->stmt;
    EXPECT_EQ(take(funparse_bfnd(implicit)), "      implicit double precision(a-h, o-z)\n");
    EXPECT_EQ(take(funparse_bfnd(parameter)), "      parameter (n=5)\n");
    // Outside an implicit statement a range is written with ":" and quotes.
    EXPECT_EQ(take(funparse_llnd(op(SUBSCRIPT_EXP, chr('a'), chr('h')))), "'a':'h'\n");

    symb *a = sym(VARIABLE_SYMB, "a"), *b = sym(VARIABLE_SYMB, "b"), *c = sym(VARIABLE_SYMB, "c");
    // Parentheses follow the grouping of the tree: a-(b-c) needs them, a-b-c does not. In
    // a**(b**c) they are written although Fortran groups that way by itself.
    struct Case {
        llnd* e;
        const char* text;
    } cases[] = {
        {op(EXPONENT_OP, ref(a), op(EXPONENT_OP, ref(b), ref(c))), "a**(b**c)\n"},
        // A power as the base of a power, or a negated base, keeps its
        // parentheses: "**" groups from the right and binds tighter than "-".
        {op(EXPONENT_OP, op(EXPONENT_OP, ref(a), ref(b)), ref(c)), "(a**b)**c\n"},
        {op(EXPONENT_OP, ex(UMINUS_OP, ref(a)), ref(b)), "( -(a))**b\n"},
        {op(MULTIPLY_OP, ex(UMINUS_OP, ref(a)), ref(b)), " -(a)*b\n"},
        // No modulo operator in Fortran: the operands must not run together.
        {op(MODULO_OP, ival(7), ival(3)), "mod(7,3)\n"},
        {op(MULTIPLY_OP, op(MODULO_OP, ref(a), ref(b)), ref(c)), "mod(a,b)*c\n"},
        {op(MULTIPLY_OP, op(ADD_OP, ref(a), ref(b)), ref(c)), "(a+b)*c\n"},
        {op(ADD_OP, ref(a), op(MULTIPLY_OP, ref(b), ref(c))), "a+b*c\n"},
        {op(SUBTRACT_OP, op(SUBTRACT_OP, ref(a), ref(b)), ref(c)), "a-b-c\n"},
        {op(SUBTRACT_OP, ref(a), op(SUBTRACT_OP, ref(b), ref(c))), "a-(b-c)\n"},
        {op(OR_OP, op(AND_OP, ref(a), ref(b)), ref(c)), "a .and. b .or. c\n"},
        {op(EQV_OP, ref(a), ref(b)), "a .eqv. b\n"},
        {ex(UMINUS_OP, ref(a)), " -(a)\n"},
        {ex(NOT_OP, ref(a)), " .not. (a)\n"},
        {text(STRING_VAL, "it"), "'it'\n"},
        {ex(BOOL_VAL), ".FALSE.\n"},
        {ex(FUNCTION_CALL, list({ref(a), ival(2)}), NULL, c), "c(a, 2)\n"},
        {ex(457), "\n"},
    };
    for (const Case& k : cases) EXPECT_EQ(take(funparse_llnd(k.e)), k.text);

    ::testing::internal::CaptureStderr();
    // An operator without a Fortran form does not end the run. It is reported on the error stream
    // with its code, and the text is left empty but for the newline. The capture must start before
    // this call or the message would be missed.
    EXPECT_EQ(take(funparse_llnd(ex(SIZE_OF_OP, ref(a)))), "\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "unp_llnd -- bad llnd ptr 400!\n");
}

TEST(FortranWriter, LoopsAndIfsGetTheirEndLines) {
    FortranProgram& p = program();
    // A labelled loop ends with its labelled continue, without an end line.
    EXPECT_EQ(take(funparse_blck(p.labelledDo)),
              "        do 10 i = 1, n\n"
              "          x(i) = i*2.0d0\n"
              "10        continue\n");
    // "end do" puts the word end at the loop's own column.
    EXPECT_EQ(take(funparse_blck(p.plainDo)),
              "        do i = 1, n\n"
              "          s = s+x(i)**2\n"
              "        end do\n");
    // The else stands at the column of its if, while both branches are one level deeper; the end
    // statement in the tree turns into "end if" because of the construct it closes.
    EXPECT_EQ(take(funparse_blck(p.ifElse)),
              "        if (s .gt. 1.0d0) then\n"
              "          k = 3\n"
              "        else\n"
              "          k = 4\n"
              "        end if\n");
    // The guarded statement brings its own indentation along. It is at level 2, so ten blanks
    // follow the one after the closing parenthesis.
    EXPECT_EQ(take(funparse_blck(p.logIf)), "        if (k .eq. 3)           s = s*(1.0d0+s)\n");
    // The depth counts the enclosing statements: the subroutine is at 0, its loop at 1 and the
    // loop's body at 2. That is why a loop written on its own still starts at its place in the
    // program.
    EXPECT_EQ(figure_tabs(p.labelledDo->child_list1->stmt), 2);
    EXPECT_EQ(figure_tabs(p.sub), 0);
    // The closing "end" is a child of the function and is therefore indented one level, unlike the
    // header.
    EXPECT_EQ(take(funparse_blck(p.func)),
              "      double precision function f(y) \n"
              "        double precision y\n"
              "        f = y**(2.0d0**0.5d0)\n"
              "        return\n"
              "        end\n");
}

TEST(FortranWriter, CommentsAroundStatements) {
    program();
    bfnd* loop = st(FOR_STMT, op(SUBSCRIPT_EXP, ival(1), ival(2)), NULL, NULL, sym(VARIABLE_SYMB, "j"));
    loop->comment = make_comment(file(), "c     before", 0);
    // Both comments hang on one chain. The last argument of make_comment tells them apart: 0 puts
    // the text on lines of its own before the statement, 1 puts it behind the statement on the
    // same line.
    loop->comment->next = make_comment(file(), " ! after", 1);
    bfnd* end = cend();
    // A comment on the end statement belongs inside the loop's text, after the body and before
    // "end do".
    end->comment = make_comment(file(), "c     closing", 0);
    adds(loop, {st(CONTINUE_STMT), end});
    EXPECT_EQ(take(funparse_blck(loop)),
              "c     before\n"
              "        do j = 1, 2 ! after\n"
              "          continue\n"
              "c     closing\n"
              "        end do\n");
    // A single statement writes its own trailing comment, not a leftover.
    EXPECT_EQ(take(funparse_bfnd(loop)), "      do j = 1, 2 ! after\n");
    EXPECT_EQ(take(funparse_bfnd(st(RETURN_STMT))), "      return\n");
}

TEST(FortranWriter, LogicalIfCommentEndsTheLine) {
    program();
    symb* a = sym(VARIABLE_SYMB, "a", ty(T_INT));
    bfnd* unit = st(PROG_HEDR_STMT, NULL, NULL, NULL, sym(PROGRAM_SYMB, "lc"));
    bfnd* logIf = st(LOG_IF_STMT, op(EQ_OP, ref(a), ival(1)));
    logIf->comment = make_comment(file(), " ! set a", 1);
    add(logIf, assign(ref(a), ival(2)));
    // a is set to 1 first so that the condition holds; the printed 2 then shows that the guarded
    // assignment was really carried out.
    adds(unit, {decl(T_INT, {ref(a)}), assign(ref(a), ival(1)), logIf, print({ref(a)}), cend()});
    // Written after "if (...)", the comment would swallow the assignment.
    EXPECT_EQ(take(funparse_blck(logIf)), "        if (a .eq. 1)           a = 2 ! set a\n");
    std::string text = take(funparse_blck(unit));
    std::string output;
    TAVO_RUN_FORTRAN_OR_SKIP(text, "logif", output);
    EXPECT_EQ(atoi(output.c_str()), 2) << output;
}

TEST(FortranWriter, MainProgramWithoutName) {
    program();
    // A main program without a name carries this symbol name. It must not reach the text, so the
    // header becomes a line of blanks and the closing line a plain "end", although both statements
    // hold the symbol.
    symb* main = sym(PROGRAM_SYMB, "_MAIN");
    bfnd* unit = st(PROG_HEDR_STMT, NULL, NULL, NULL, main);
    adds(unit, {print({ival(7)}), st(CONTROL_END_STMT, NULL, NULL, NULL, main)});
    // "program" alone is no statement.
    std::string text = take(funparse_blck(unit));
    EXPECT_EQ(text, "      \n        print *,7\n        end\n");
    std::string output;
    TAVO_RUN_FORTRAN_OR_SKIP(text, "nameless", output);
    // List-directed output puts blanks before the number; atoi skips them, so the check does not
    // depend on the compiler's spacing.
    EXPECT_EQ(atoi(output.c_str()), 7) << output;
}

TEST(FortranWriter, LabelledEndStatementsKeepTheirLabels) {
    program();
    // do 10 i = 1, 3 / s = s + i / 10 end do; goto 99 / print / 99 end
    symb *s = sym(VARIABLE_SYMB, "s", ty(T_DOUBLE)), *i = sym(VARIABLE_SYMB, "i", ty(T_INT));
    bfnd* unit = st(PROG_HEDR_STMT, NULL, NULL, NULL, sym(PROGRAM_SYMB, "labend"));
    bfnd* loop = st(FOR_STMT, op(SUBSCRIPT_EXP, ival(1), ival(3)), NULL, NULL, i);
    // The loop and its end share one label object, so "do 10" and the "10" in front of "end do"
    // cannot drift apart. Losing the second would leave the loop without its end.
    loop->label_use = label(10);
    bfnd* enddo = cend();
    enddo->label = loop->label_use;
    adds(loop, {assign(ref(s), op(ADD_OP, ref(s), ref(i))), enddo});
    bfnd* iff = st(IF_STMT, op(GT_OP, ref(s), dval("0.0d0")));
    bfnd* endif = cend();
    // Nothing jumps to label 20; it is here only to show that a label on "end if" is kept.
    endif->label = label(20);
    adds(iff, {assign(ref(s), op(MULTIPLY_OP, ref(s), dval("2.0d0"))), endif});
    Label* l99 = label(99);
    bfnd* end = cend();
    end->label = l99;
    // The goto passes over the second print and needs 99 on the end line, since a jump to an
    // undefined label does not compile.
    adds(unit,
         {decl(T_DOUBLE, {ref(s)}), decl(T_INT, {ref(i)}), assign(ref(s), dval("0.0d0")), loop, iff,
          print({ref(s)}), st(GOTO_STMT, NULL, NULL, ex(LABEL_REF, NULL, NULL, l99)), print({ival(5)}), end});
    std::string text = take(funparse_blck(unit));
    EXPECT_NE(text.find("\n10      end do\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n20      end if\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n99      end\n"), std::string::npos) << text;
    std::string output;
    TAVO_RUN_FORTRAN_OR_SKIP(text, "labend", output);
    // The loop adds 1 + 2 + 3 = 6, and since that is above zero the if doubles it to 12.
    EXPECT_EQ(atof(output.c_str()), 12.0) << output;
}

TEST(FortranWriter, TypesAndSymbols) {
    program();
    data_type* dbl = ty(T_DOUBLE);
    data_type* arr = ty(T_ARRAY);
    TYPE_BASE_TYPE(arr) = dbl;
    TYPE_RANGES(arr) = list({ival(3), ival(4)});
    data_type* chr8 = ty(T_STRING);
    TYPE_RANGES(chr8) = ex(STRING_LENGTH, ival(8));
    EXPECT_EQ(take(funparse_type(dbl)), "double precision\n");
    EXPECT_EQ(take(funparse_type(chr8)), "character*8\n");
    // A type by itself has no name to put the dimensions behind, so they follow the type bare.
    // With a symbol, as in the last check of this test, they move behind the name and into
    // parentheses.
    EXPECT_EQ(take(funparse_type(arr)), "double precision 3, 4\n");
    // A type that cannot be written gives NULL, not an empty text, and so does a missing type.
    // Callers have to test for it before using the result.
    EXPECT_EQ(funparse_type(ty(T_POINTER)), nullptr);
    EXPECT_EQ(funparse_type(NULL), nullptr);
    EXPECT_EQ(take(funparse_symb(sym(VARIABLE_SYMB, "v", ty(T_INT)))), "         integer v\n");
    EXPECT_EQ(take(funparse_symb(sym(VARIABLE_SYMB, "w", arr))), "         double precision w(3, 4)\n");
}

// The text with its continuation breaks taken out.
std::string joined(std::string text) {
    // A break is seven characters: the newline, five blanks and the mark in column 6. Each pass
    // removes one break, so the loop ends when none is left.
    for (size_t at; (at = text.find("\n     +")) != std::string::npos;) text.erase(at, 7);
    return text;
}

TEST(FortranWriter, WorkAreaGrowsForLongTexts) {
    program();
    // Far beyond the 50,000 and 100 characters of fixed areas.
    std::string longName(120000, 'v');
    // The name alone is far longer than a line and is broken in the middle, so the text can only
    // be compared after the breaks are taken out.
    EXPECT_EQ(joined(take(funparse_symb(sym(VARIABLE_SYMB, longName.c_str(), ty(T_INT))))),
              "         integer " + longName + "\n");
    llnd* items = NULL;
    llnd** tail = &items;
    for (int i = 0; i < 20000; i++) {
        *tail = ex(EXPR_LIST, ival(i));
        tail = &(*tail)->operand2;
    }
    // A data statement writes its list without adding a keyword. The digits come to 88890
    // characters and the 19999 separators to 39998, which puts the joined text well above the
    // 100000 checked next.
    std::string text = joined(take(funparse_bfnd(st(DATA_STMT, items))));
    EXPECT_GT(text.size(), 100000u);
    EXPECT_EQ(text.substr(0, 12), "      0, 1, ");
    EXPECT_EQ(text.substr(text.size() - 8), ", 19999\n");
}

TEST(FortranWriter, LongLinesAreContinuedPastColumn72) {
    program();
    // s = 1.0d0 + 2.0d0 + ... + 30.0d0, nested four loops deep: a compiler
    // drops everything past column 72 without a word.
    symb* s = sym(VARIABLE_SYMB, "s", ty(T_DOUBLE));
    llnd* sum = dval("1.0d0");
    // Each step makes the sum so far the left operand, so the tree leans to the left and is
    // written without any parentheses.
    for (int k = 2; k <= 30; k++) sum = op(ADD_OP, sum, dval((std::to_string(k) + ".0d0").c_str()));
    bfnd* unit = st(PROG_HEDR_STMT, NULL, NULL, NULL, sym(PROGRAM_SYMB, "longl"));
    add(unit, decl(T_DOUBLE, {ref(s)}));
    symb* is[4];
    for (int depth = 0; depth < 4; depth++) {
        is[depth] = sym(VARIABLE_SYMB, ("i" + std::to_string(depth)).c_str(), ty(T_INT));
        add(unit, decl(T_INT, {ref(is[depth])}));
    }
    bfnd* outer = unit;
    // Each loop is added to the one before it, and outer ends up as the innermost. All of them run
    // from 1 to 1, so the assignment is carried out once and the nesting only pushes it to the
    // right.
    for (symb* i : is) {
        bfnd* loop = st(FOR_STMT, op(SUBSCRIPT_EXP, ival(1), ival(1)), NULL, NULL, i);
        add(outer, loop);
        outer = loop;
    }
    bfnd* a = add(outer, assign(ref(s), sum));
    // The comment is long on purpose: it runs past the limit, where the compiler may drop it
    // without harm, and must not be broken into a continuation line.
    a->comment = make_comment(file(), " ! the sum of 1 to 30, far to the right of column 72", 1);
    add(outer, cend());
    // The innermost loop already has its end, so this starts at its parent and closes the others
    // going outwards. It stops before the unit, whose own end must come after the print statement.
    for (bfnd* l = outer->control_parent; l != unit; l = l->control_parent) add(l, cend());
    adds(unit, {print({ref(s)}), cend()});
    std::string text = take(funparse_blck(unit));
    std::istringstream lines(text);
    std::string line;
    int continued = 0;
    while (std::getline(lines, line)) {
        // Only the trailing comment may run past column 72.
        bool comment = line.find(" ! the sum") != std::string::npos;
        EXPECT_TRUE(comment || line.size() <= 72u) << line;
        // Five blanks and a mark in column 6 make a continuation line in fixed-form source.
        if (line.compare(0, 6, "     +") == 0) continued++;
    }
    // The assignment is 204 characters long and starts after 6 + 2 * 5 = 16 columns. The first
    // line has room for 56 of them and a continuation for 66, so one continuation cannot be
    // enough.
    EXPECT_GE(continued, 2) << text;
    EXPECT_NE(joined(text).find("s = 1.0d0+2.0d0+3.0d0"), std::string::npos) << text;
    std::string output;
    TAVO_RUN_FORTRAN_OR_SKIP(text, "longl", output);
    // The sum of 1 to 30 is 30 * 31 / 2 = 465; a term lost at a line break would make it smaller.
    EXPECT_EQ(atof(output.c_str()), 465.0) << text << output;
}

TEST(FortranWriter, WholeProgramCompilesAndRuns) {
    FortranProgram& p = program();
    // Written from the global statement, the text holds all program units at once, so calls
    // between them are checked by the compiler and the run as well.
    std::string text = take(funparse_blck(p.global));
    std::string output;
    TAVO_RUN_FORTRAN_OR_SKIP(text, "written", output);
    FortranProgram::expect_output(output);
}

// Every expression shape the writer knows, with its optional operands
// present and missing.
TEST(FortranWriter, ExpressionForms) {
    program();
    symb* s = sym(VARIABLE_SYMB, "s");
    auto a = [] { return ref(sym(VARIABLE_SYMB, "a")); };
    auto b = [] { return ref(sym(VARIABLE_SYMB, "b")); };
    // The three helpers differ in the operands they leave out, while all of them attach the symbol
    // s. A text without an s therefore shows that the form ignores the symbol.
    auto both = [&](int v) { return ex(v, a(), b(), s); };
    auto first = [&](int v) { return ex(v, a(), NULL, s); };
    auto none = [&](int v) { return ex(v, NULL, NULL, s); };
    // The letters tell where each part comes from. ARRAY_REF takes the name from the symbol and
    // gives s(a), PNTR_ARR_REF takes it from the first operand and gives a(b). With no subscripts
    // ARRAY_REF drops the parentheses too.
    struct Case {
        llnd* e;
        const char* text;
    } cases[] = {
        {text(STRING_EXP, "x"), "x"},
        {text(KEYWORD_VAL, "kw"), "kw"},
        {text(STRING_VAL, "str"), "'str'"},
        {both(COMPLEX_VAL), "(a,b)"},
        {none(SYMB_REF), "s"},
        {none(TYPE_REF), "s"},
        {first(ARRAY_REF), "s(a)"},
        {none(ARRAY_REF), "s"},
        {both(PNTR_ARR_REF), "a(b)"},
        {both(RECORD_REF), "a%b"},
        {first(STRUCT_CONST), "s(a)"},
        {first(PROC_CALL), "s(a)"},
        {first(CONST_EXP), "(/a/)"},
        {both(EXPR_381), "a(b)"},
        {first(EXPR_381), "a"},
        {both(EXPR_382), "a,b"},
        {both(FORALL_EXP), "a, FORALL=(s=b)"},
        {both(IOACCESS), "(a, s=b)"},
        {both(EQUIV_LIST), "(a), b"},
        {first(EQUIV_LIST), "(a)"},
        {both(LIST_311), "a,b"},
        {first(LIST_385), "a"},
        {both(RANGE_315), "a:b"},
        {first(SEQ_EXP), "a"},
        {both(SPEC_PAIR), "a=b"},
        {both(MODULO_OP), "mod(a,b)"},
        {first(UMINUS_OP), " -(a)"},
        {first(UPLUS_OP), " +(a)"},
        {first(NOT_OP), " .not. (a)"},
        {first(PAREN_EXP), "(a)"},
        {first(ASSIGN_OP), "=a"},
        {none(STAR_EXP), " : "},
        {first(DEREF_OP), "a"},
        {both(USE_RENAME), "a=>b"},
        {first(STRING_LENGTH), "*a"},
        {first(USE_ONLY), "only: a"},
        {none(ORDERED_EXP), "ordered "},
        {first(MAX_PARALLEL_EXP), "max parallel = a"},
        {none(INOUT_ATTR), "intent (inout) "},
        {none(TARGET_ATTR), "target "},
        {first(DIMENSION_ATTR), "dimension (a)"},
        {none(550), "default"},
        {none(457), ""},
        {both(OBJECT_LIST), "/s/a, b"},
    };
    // The variant is printed with a failure because many of the texts are alike and do not tell
    // which case went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(take(funparse_llnd(c.e)), std::string(c.text) + "\n") << c.e->variant;
}

// Every statement shape the writer knows, with its optional expressions
// present and missing.
TEST(FortranWriter, StatementShapes) {
    program();
    symb* n = sym(VARIABLE_SYMB, "n");
    auto a = [] { return ref(sym(VARIABLE_SYMB, "a")); };
    auto b = [] { return ref(sym(VARIABLE_SYMB, "b")); };
    auto c = [] { return ref(sym(VARIABLE_SYMB, "c")); };
    // Every slot gets a letter of its own, so the text shows which slot was used and in what
    // order: a declaration gives "b,c::a", a write statement "write (b) a", and an open statement
    // uses the second slot alone.
    auto all = [&](int v) { return st(v, a(), b(), c(), n); };
    // Leaving out the later expressions checks that the punctuation belonging to them goes too: a
    // declaration with just its first expression loses the "::".
    auto first = [&](int v) { return st(v, a(), NULL, NULL, n); };
    auto none = [&](int v) { return st(v, NULL, NULL, NULL, n); };
    struct Case {
        bfnd* s;
        const char* text;
    } cases[] = {
        {first(EQUIVALENCE_STMT), "equivalence a"},
        {first(POINTER_STMT), "pointer :: a"},
        {first(DATA_STMT), "a"},
        {none(CONTINUE_STMT), "continue"},
        {none(CONTAINS_STMT), "contains "},
        {first(ENTRY_STMT), "entry n(a) "},
        {none(MODULE_STMT), "module n"},
        {all(CASE_OPTION_STMT), "c:select case (a)"},
        {first(CASE_OPTION_STMT), "select case (a)"},
        {first(SWITCH_STMT), "case (a)n"},
        {st(SWITCH_STMT, a()), "case (a)"},
        {all(ARITH_IF_STMT), "if (a) b"},
        {all(WHERE_STMT), "where (a) b = c"},
        {all(ASSIGN_STMT), "a = b"},
        {all(STMT_269), "b=c"},
        {first(POINTER_ASSIGN_STMT), "n=> a"},
        {all(IDENTIFY_STMT), "identify a b"},
        {first(STMT_271), "call n(a)"},
        {first(STRUCT_STMT), "type ,a::n"},
        {none(STRUCT_STMT), "type n"},
        {all(VAR_DECL_STMT), "b,c::a"},
        {first(VAR_DECL_STMT), " a"},
        {first(SAVE_STMT), "save a"},
        {first(STOP_STMT), "stop'a'"},
        {all(COMPUTED_GOTO_STMT), "goto (a) b"},
        {first(ASSIGNED_GOTO_STMT), "goto na"},
        {first(PRIVATE_STMT), "private :: a"},
        {none(PUBLIC_STMT), "public "},
        {first(USE_STMT), "use n, a"},
        {none(USE_STMT), "use n"},
        {none(CYCLE_STMT), "cycle n"},
        {none(EXIT_STMT), "exit n"},
        {all(ALLOCATE_STMT), "allocate (a, stat = b)"},
        {first(DEALLOCATE_STMT), "deallocate (a)"},
        {all(WRITE_STMT), "write (b) a"},
        {all(OPEN_STMT), "open (b) "},
        {all(CLOSE_STMT), "close (b) "},
        {all(INQUIRE_STMT), "inquire (b) "},
        {all(SECTION_STMT), "section(a)wait (b)"},
        {none(SECTION_STMT), "section"},
        {all(CRITICAL_SECTION_STMT), "critical section( a) guards (b) "},
        {all(GUARDS_STMT), "guards a(b)"},
        {first(PARALLEL_STMT), "parallel ( a) "},
        {first(PARALLEL_SECTIONS_STMT), "parallel sections( a) "},
        {first(PSECTIONS_STMT), "psections (a) "},
        {none(SINGLE_PROCESS_STMT), "single process"},
        {all(LOCK_STMT), "lock (a)guards (b)"},
        {first(UNLOCK_STMT), "unlock (a)"},
        {all(POST2_STMT), "post (a, b)guards (c)"},
        {all(SET2_STMT), "set (a, b)guards (c)"},
        {all(NULLIFY_STMT), "nullify (a)"},
        {all(RELEASE_STMT), "release ( a)"},
    };
    // At level 0 each statement starts after six blanks, which are added here together with the
    // newline so that the table lists only the statement itself.
    for (const Case& t : cases)
        EXPECT_EQ(take(funparse_bfnd_w_tab(0, t.s)), "      " + std::string(t.text) + "\n") << t.s->variant;
}

// The engine and its command words, run over small test templates that
// stand in for a row of the loaded set.
#include <gtest/gtest.h>

#include <string>

#include "pdb/unparse/tests/unparse_fixture.h"
#include "pdb/unparse/unparse.h"

using namespace ufx;

namespace {

// Puts a test template into one row of the table for the life of the object.
struct TemplateSwap {
    int variant;
    char* saved;
    TemplateSwap(int v, const char* tmpl) : variant(v) {
        Init_Unparser();
        saved = TemplateTable[v].text;
        TemplateTable[v].text = strdup(tmpl);
    }
    ~TemplateSwap() {
        free(TemplateTable[variant].text);
        TemplateTable[variant].text = saved;
    }
};

std::string stmt_with(const char* tmpl, bfnd* s) {
    TemplateSwap swap(s->variant, tmpl);
    Reset_Unparser2(10000);
    return text(Tool_Unparse_Bif(s));
}

std::string expr_with(const char* tmpl, llnd* e) {
    TemplateSwap swap(e->variant, tmpl);
    Reset_Unparser2(200);
    return text(Tool_Unparse2_LLnode(e));
}

} // namespace

TEST(UnparseBuffer, AppendsTerminatesGrowsAndResets) {
    file();
    Init_Unparser();
    Reset_Unparser2(10);
    EXPECT_EQ(1, BufPutString("abcdef", 3));
    EXPECT_EQ(1, BufPutChar('x'));
    EXPECT_EQ(1, BufPutInt(-42));
    EXPECT_STREQ("abcx-42", UnparseEngineState::ofRun().UnparseBufferStart);
    EXPECT_EQ(7, UnparseEngineState::ofRun().UnparseBufferLength);

    testing::internal::CaptureStderr();
    EXPECT_EQ(0, BufPutString(NULL, 0));
    EXPECT_EQ("Warning : Null String in BufPutString\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(1, BufPutString("yz", 50)); // a count beyond the text takes the text
    EXPECT_STREQ("abcx-42yz", UnparseEngineState::ofRun().UnparseBufferStart);

    // A text longer than the initial block is kept whole and terminated.
    Reset_Unparser2(10000);
    std::string chunk(1000, 'a');
    for (int i = 0; i < 800; i++) ASSERT_EQ(1, BufPutString(chunk.c_str(), 0));
    EXPECT_EQ(800000, UnparseEngineState::ofRun().UnparseBufferLength);
    EXPECT_EQ(800000u, strlen(UnparseEngineState::ofRun().UnparseBufferStart));

    // A shorter text after a long one shows nothing of the long one.
    Reset_Unparser2(0);
    BufPutString("short", 0);
    EXPECT_STREQ("short", UnparseEngineState::ofRun().UnparseBufferStart);

    // A new start leaves the whole buffer clear, the grown part included.
    Init_Unparser();
    const UnparseEngineState& u = UnparseEngineState::ofRun();
    EXPECT_EQ(0, u.UnparseBufferLength);
    EXPECT_EQ(std::string(u.UnparseBufferCapacity, '\0'),
              std::string(u.UnparseBuffer, u.UnparseBufferCapacity));

    char* copy = create_unp_str("tmpl");
    EXPECT_STREQ("tmpl", copy);
    EXPECT_EQ(NULL, create_unp_str(NULL));
    EXPECT_EQ(NULL, alloc_str(0));
    char* z = alloc_str(3);
    EXPECT_EQ(0, z[0] | z[1] | z[2] | z[3]);
    free(copy);
    free(z);
}

TEST(UnparseEngine, LoadsTheSetOnceAndChecksKindsAndRanges) {
    file();
    Init_Unparser();
    char* first = TemplateTable[ADD_OP].text;
    Init_Unparser();
    EXPECT_EQ(first, TemplateTable[ADD_OP].text);
    EXPECT_EQ(1, LoadedTemplateSet);

    testing::internal::CaptureStderr();
    bfnd* s = st(C_EXP_STMT);
    Reset_Unparser2(200);
    EXPECT_EQ(NULL, Tool_Unparse2_LLnode((llnd*)s));
    EXPECT_STREQ("173------ERROR--------", UnparseEngineState::ofRun().UnparseBufferStart);
    llnd* e = ex(ADD_OP);
    EXPECT_EQ(NULL, Tool_Unparse_Bif((bfnd*)e));
    EXPECT_EQ(NULL, Tool_Unparse_Type((data_type*)e, 0));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("Error in Unparse, not a llnd node"));
    EXPECT_NE(std::string::npos, err.find("Error in Unparse, not a bif node"));
    EXPECT_NE(std::string::npos, err.find("Error in Unparse, not a type node"));

    // Codes beyond the table (the translator's own statements) and codes
    // without a template give no text.
    EXPECT_EQ("<NULL>", stmt_text(st(STRING_STMT)));
    EXPECT_EQ("<NULL>", stmt_text(st(STMT_191)));
    EXPECT_EQ("<NULL>", expr_text(ex(CONST_EXP))); // not an expression in the tables

    testing::internal::CaptureStderr();
    bfnd* undefined = st(CONTINUE_STMT);
    undefined->line = 7;
    EXPECT_EQ("<NULL>", stmt_with("n", undefined));
    EXPECT_EQ("Warning : Node not define for unparse line 7\n", testing::internal::GetCapturedStderr());
}

TEST(UnparseEngine, PercentUnknownWordsAndNewlines) {
    file();
    llnd* e = ex(ADD_OP, ival(INT_VAL, 1), ival(INT_VAL, 2));
    EXPECT_EQ("1 %% 2", expr_with("%LL1 %%%% %LL2", e));
    EXPECT_EQ("1 % 2", expr_with("%LL1 %% %LL2", e));

    testing::internal::CaptureStderr();
    EXPECT_EQ("[BOGUS-1]", stmt_with("[%BOGUS-%LL1]", st(C_EXP_STMT, ival(INT_VAL, 1))));
    EXPECT_EQ("Warning :  *** Unknown bif node COMMAND *** \n", testing::internal::GetCapturedStderr());

    // The statement writer stops at a newline of its template.
    EXPECT_EQ("a", stmt_with("a\nb", st(C_EXP_STMT)));
}

TEST(UnparseEngine, FlagsPushPopAndLevels) {
    file();
    llnd* e = ex(ADD_OP);
    struct Case {
        const char* tmpl;
        const char* want;
    } cases[] = {
        // a name never set reads 0; push and pop of it do nothing
        {"%IF (%CHECKFLAG(X) == %NULL)zero%ENDIF", "zero"},
        {"%PUSHFLAG(X)%SETFLAG(X)%IF (%CHECKFLAG(X) != %NULL)one%ENDIF", "one"},
        // a pushed level starts at 0; the pop restores the outer value
        {"%SETFLAG(X)%PUSHFLAG(X)%IF (%CHECKFLAG(X) == %NULL)in%ENDIF%POPFLAG(X)"
         "%IF (%CHECKFLAG(X) != %NULL)out%ENDIF",
         "inout"},
        // a pop at level 0 clears the value and stays at level 0
        {"%SETFLAG(X)%POPFLAG(X)%IF (%CHECKFLAG(X) == %NULL)cleared%ENDIF", "cleared"},
        {"%UNSETFLAG(Y)%IF (%CHECKFLAG(Y) != %NULL)minus%ENDIF", "minus"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, expr_with(c.tmpl, e)) << c.tmpl;

    // Every reset empties the store.
    expr_with("%SETFLAG(Z)", e);
    EXPECT_EQ(1, UnparseEngineState::ofRun().FlagCount);
    Reset_Unparser2(10);
    EXPECT_EQ(0, UnparseEngineState::ofRun().FlagCount);
    int pos = 0;
    EXPECT_EQ(0, Get_Flag_val("(Z)", &pos));
    EXPECT_EQ(3, pos);
}

TEST(UnparseEngine, FlagStacksGrowWithTheText) {
    file();
    llnd* e = ex(ADD_OP);
    // 1000 levels, far beyond any fixed table: each level keeps its own
    // value, and the pops give them back in order.
    std::string tmpl = "%SETFLAG(P)";
    for (int i = 0; i < 1000; i++) tmpl += i % 2 ? "%PUSHFLAG(P)" : "%PUSHFLAG(P)%SETFLAG(P)";
    std::string want;
    for (int level = 1000; level >= 0; level--) {
        tmpl += "%IF (%CHECKFLAG(P) != %NULL)1%ELSE0%ENDIF%POPFLAG(P)";
        want += level % 2 || level == 0 ? "1" : "0";
    }
    tmpl += "%IF (%CHECKFLAG(P) == %NULL)z%ENDIF"; // level 0 was cleared
    EXPECT_EQ(want + "z", expr_with(tmpl.c_str(), e));

    // A text left 1000 levels deep does not reach into the next one.
    std::string unbalanced = "%SETFLAG(P)";
    for (int i = 0; i < 1000; i++) unbalanced += "%PUSHFLAG(P)";
    expr_with(unbalanced.c_str(), e);
    EXPECT_EQ("1", expr_with("%SETFLAG(P)%POPFLAG(P)%IF (%CHECKFLAG(P) == %NULL)1%ENDIF", e));
}

TEST(UnparseEngine, DeepExpressionsAreWrittenWhole) {
    file();
    symb* x = sym(VARIABLE_SYMB, "x");
    // Each operator pushes PAREN once more than the one around it.
    llnd* sum = ref(x);
    std::string want = "x";
    for (int i = 1; i < 3000; i++) {
        sum = ex(i % 3 ? ADD_OP : SUBTRACT_OP, sum, ival(INT_VAL, i));
        want += (i % 3 ? " + " : " - ") + std::to_string(i);
    }
    EXPECT_EQ(want, expr_text(sum));

    // Parentheses as the front end writes them, one list cell each, around
    // right-nested differences: 1 - (2 - (3 - ... (300 - x)...)).
    llnd* diff = ref(x);
    for (int i = 300; i >= 1; i--) diff = ex(SUBTRACT_OP, ival(INT_VAL, i), list({diff}));
    want = "x";
    for (int i = 300; i >= 1; i--) want = std::to_string(i) + " - (" + want + ")";
    EXPECT_EQ(want, expr_text(diff));
}

TEST(UnparseEngine, Conditions) {
    file();
    symb* x = sym(VARIABLE_SYMB, "x");
    bfnd* s = st(C_EXP_STMT, ref(x), NULL, NULL, x);
    s->label_use = NULL;
    struct Case {
        const char* tmpl;
        const char* want;
    } cases[] = {
        {"%IF (%LL1 != %NULL)yes%ELSEno%ENDIF.", "yes."},
        {"%IF (%LL2 != %NULL)yes%ELSEno%ENDIF.", "no."},
        {"%IF(%LL2!=%NULL)yes%ENDIF.", "."},
        // a skipped branch skips nested conditionals whole
        {"%IF (%LL2 != %NULL)a%IF (%LL1 != %NULL)b%ELSEc%ENDIFd%ELSEe%ENDIF.", "e."},
        {"%IF (%LL1 != %NULL)a%IF (%LL2 != %NULL)b%ELSEc%ENDIFd%ELSEe%ENDIF.", "acd."},
        {"%IF (%SYMBID == %STRCST 'x')named%ENDIF", "named"},
        {"%IF (%SYMBID == %STRCST 'y')named%ELSEother%ENDIF", "other"},
        {"%IF (%L1CODE == %VALINT307 )ref%ENDIF", "ref"},
        {"%IF (%BLOB1 == %NULL)empty%ENDIF", "empty"},
        {"%IF (%BIFCP == %NULL)top%ENDIF", "top"},
        {"%IF (%EXPR_LIST == %VALINT312 )312%ENDIF", "312"},
        {"%IF (%RECURSBIT != %VALINT32768 )x%ELSEbit%ENDIF", "bit"},
        {"%IF (%STRCST '' == %STRCST '')same%ENDIF", "same"},
        {"%IF (%STRCST 'ab' != %STRCST 'cd')diff%ENDIF", "diff"},
        // a stray %ENDIF is harmless
        {"a%ENDIFb", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, stmt_with(c.tmpl, s)) << c.tmpl;

    struct Bad {
        const char* tmpl;
        const char* want;
        const char* warning;
    } bad[] = {
        // text against integer: invalid, counts as true
        {"%IF (%SYMBID == %NULL)then%ELSEelse%ENDIF", "then",
         "Warning :  *** Error in condition for %IF command *** 3\n"},
        {"%IF %LL1 != %NULL)t%ENDIF", " x != NULL)t", "Warning :  *** Missing (condition) after %IF *** \n"},
        {"%IF (%LL1 <> %NULL)t%ENDIF", "<> NULL)t",
         "Warning :  *** Unknown comparison operator in %IF (condition) *** \n"},
        {"%IF (%WHAT == %NULL)t%ENDIF", "WHAT == NULL)t",
         "Warning :  *** Unknown operand in %IF (condition) for Bif Node *** \n"},
    };
    for (const Bad& b : bad) {
        testing::internal::CaptureStderr();
        std::string got = stmt_with(b.tmpl, s);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(b.want, got.substr(0, strlen(b.want))) << b.tmpl;
        EXPECT_NE(std::string::npos, err.find(b.warning)) << b.tmpl << " gave " << err;
    }

    // The expression writer numbers its warning 2, the type writer 1.
    testing::internal::CaptureStderr();
    expr_with("%IF (%SYMBID == %NULL)t%ENDIF", ref(x));
    TemplateSwap swap(T_INT, "%IF (%STRCST 'a' != %NULL)t%ENDIF");
    Reset_Unparser2(100);
    EXPECT_EQ("t", text(Tool_Unparse_Type(ty(T_INT), 0)));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("*** 2\n"));
    EXPECT_NE(std::string::npos, err.find("*** 1\n"));
}

TEST(UnparseEngine, IndentationInC) {
    file();
    bfnd* s = st(C_EXP_STMT);
    UnparseEngineState own; // at level 0
    EXPECT_EQ("[]", stmt_with("[%PUTTAB]", s));
    EXPECT_EQ("[      ]", stmt_with("%INCTAB[%PUTTAB]%DECTAB", s));
    EXPECT_EQ("[            ]", stmt_with("%INCTAB%INCTAB%INCTAB[%PUTTAB]%DECTAB%DECTAB%DECTAB", s));
    EXPECT_EQ(0, UnparseEngineState::ofRun().TabLevel);
    EXPECT_EQ("[]", stmt_with("%DECTAB[%PUTTAB]%INCTAB", s)); // below 0 in C, writes nothing
    EXPECT_EQ("[      ]", stmt_with("[%TAB]", s));
}

// A run nested in another starts at the first level with no flags, and
// leaves the outer run's level and text as they were.
TEST(UnparseEngine, ARunsIndentationAndBufferAreItsOwn) {
    file();
    bfnd* s = st(C_EXP_STMT);
    UnparseEngineState outer;
    EXPECT_EQ("[      ]", stmt_with("%INCTAB[%PUTTAB]", s));
    EXPECT_EQ(1, outer.TabLevel);
    {
        UnparseEngineState inner;
        EXPECT_EQ("[]", stmt_with("[%PUTTAB]", s));
        EXPECT_EQ(0, inner.TabLevel);
        EXPECT_NE(inner.UnparseBuffer, outer.UnparseBuffer);
    }
    EXPECT_EQ(1, outer.TabLevel);
    EXPECT_STREQ("[      ]", outer.UnparseBufferStart);
}

TEST(UnparseEngine, FortranProjectLabelsAndTabFloor) {
    file();
    file_obj* ff = (file_obj*)calloc(1, sizeof(file_obj));
    ff->language = 0;
    proj_obj proj = {};
    blob cell = {(bfnd*)ff, NULL};
    proj.file_list = &cell;
    proj_obj* saved_proj = DbState::ofRun().cur_proj;
    DbState::ofRun().cur_proj = &proj;
    int saved_tab = UnparseEngineState::ofRun().TabLevel;
    Init_Unparser();
    EXPECT_EQ(2, LoadedTemplateSet);
    EXPECT_EQ(1, UnparseEngineState::ofRun().TabLevel);

    bfnd* s = st(C_EXP_STMT);
    s->label = make_label(file(), 100);
    EXPECT_EQ("100   x", stmt_with("%LABEL%PUTTABx", s));
    EXPECT_EQ("      x", stmt_with("%PUTTABx", s));
    EXPECT_EQ("         x", stmt_with("%INCTAB%PUTTABx%DECTAB", s));
    EXPECT_EQ("      x", stmt_with("%DECTAB%DECTAB%PUTTABx", s)); // never below 1
    EXPECT_EQ(1, UnparseEngineState::ofRun().TabLevel);

    DbState::ofRun().cur_proj = saved_proj;
    UnparseEngineState::ofRun().TabLevel = saved_tab;
    Init_Unparser();
    EXPECT_EQ(1, LoadedTemplateSet);
    free(ff);
}

TEST(UnparseEngine, LongStatementTextIsWholeAfterAPartialReset) {
    file();
    symb* x = sym(VARIABLE_SYMB, "x");
    bfnd* body = st(BASIC_BLOCK_STMT);
    for (int k = 0; k < 2000; k++) add(body, st(C_EXP_STMT, ex(ASSIGN_OP, ref(x), ival(INT_VAL, k))));
    int saved = UnparseEngineState::ofRun().TabLevel;
    UnparseEngineState::ofRun().TabLevel = 0;
    std::string whole = stmt_text(body);
    EXPECT_GT(whole.size(), 10000u);
    EXPECT_EQ(0u, whole.find("{\n      x = 0;\n      x = 1;\n"));
    EXPECT_EQ(whole.size() - strlen("      x = 1999;\n}\n"), whole.rfind("      x = 1999;\n}\n"));
    EXPECT_EQ("x = 7;\n", stmt_text(st(C_EXP_STMT, ex(ASSIGN_OP, ref(x), ival(INT_VAL, 7)))));
    UnparseEngineState::ofRun().TabLevel = saved;
}

// The low-level print functions: statements, expressions and types written
// through the template unparser.
#include <stdio.h>

#include "pdb/lowlevel/stmtlist.h"
#include "pdb/unparse/unparse.h"

// Runs statements, expressions and types through the template unparser, printing the text or
// handing it back. Init_Unparser comes before every writer call, because the writers append to one
// shared buffer and return its start. Only statement text goes through filter, and only in Fortran
// projects; NULL text prints nothing.
static void print_statement(FILE* stream, bfnd* s) {
    Init_Unparser();
    char* text = Tool_Unparse_Bif(s);
    if (text == NULL) return;
    if (Check_Lang_Fortran(DbState::ofRun().cur_proj)) text = filter(text);
    if (text != NULL) fprintf(stream, "%s", text);
}

void UnparseProgram(FILE* stream) {
    if (DbState::ofRun().pointer_on_file_proj != NULL)
        print_statement(stream, DbState::ofRun().pointer_on_file_proj->first_bfnd);
}

void UnparseBif(bfnd* s) { print_statement(stdout, s); }

void UnparseLLND(llnd* e) {
    Init_Unparser();
    char* text = Tool_Unparse2_LLnode(e);
    if (text != NULL) printf("%s", text);
}

char* UnparseLLNDBuffer(llnd* e) {
    Init_Unparser();
    return Tool_Unparse2_LLnode(e);
}

char* UnparseTypeBuffer(data_type* t, int flag) {
    Init_Unparser();
    return Tool_Unparse_Type(t, flag);
}

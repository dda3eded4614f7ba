// Queries and small edits over the statements, symbols and expressions of
// the current file (pointer_on_file_proj): function headers and scopes,
// nodes by id, symbols by name, symbol references, expression lists, call
// arguments, parameter lists and statement replacement.
//
// NULL or absent inputs give 0 or NULL. Expression lists are chains of
// EXPR_LIST cells (element in operand1, next cell in operand2); positions
// in lists and parameter lists are 0-based unless said otherwise.
#ifndef TAVO_PDB_LOWLEVEL_QUERY_H
#define TAVO_PDB_LOWLEVEL_QUERY_H

#include <unordered_map>

#include "pdb/db/db.h"

// Function headers, scopes and program structure.
bfnd* getFunctionHeader(symb* f);
// Also searches the other files of the project; the file current at the
// call is current again afterwards.
bfnd* getFunctionHeaderAllFile(symb* f);
// Searches every file of the project; the header's file stays current (the
// last file searched when nothing is found).
bfnd* getGlobalFunctionHeader(const char* name);
bfnd* getMainProgram(void);
bfnd* getFuncScope(bfnd* s);
// 1 when v is global, or when scope is v's scope statement or one of that
// statement's ancestors (v is declared within scope).
int inScope(bfnd* scope, symb* v);
int localToFunction(bfnd* f, symb* v);
int isInStmt(bfnd* outer, bfnd* s);
bfnd* LiblastDeclaration(bfnd* start);
bfnd* Get_Last_Node_Of_Project(void);

// Nodes by id and labels.
llnd* Get_ll_with_id(int id);
bfnd* Get_bif_with_id(int id);
symb* Get_Symb_with_id(int id);
data_type* Get_type_with_id(int id);
Label* Get_label_with_id(int id);
cmnt* Get_cmnt_with_id(int id);
int getLastLabelId(void);
Label* getLastLabel(void);

// Symbols by name. Both prefer a symbol whose scope statement is scope or
// one of its ancestors; getSymbolWithName then falls back to the first
// symbol of that name in the file, getSymbolWithNameInScope to NULL.
symb* getSymbolWithName(const char* name, bfnd* scope);
symb* getSymbolWithNameInScope(const char* name, bfnd* scope);

// Symbol references.
int IsRefToSymb(llnd* e, symb* v);
llnd* LibIsSymbolInExpression(llnd* e, symb* v);
int LibIsSymbolReferenced(bfnd* s, symb* v);
bfnd* LibWhereIsSymbDeclare(symb* v);
// For every symbol named in the first or second expression of a statement
// from scope to scope's last statement, the first such statement: for a
// symbol whose scope statement is scope, what LibWhereIsSymbDeclare gives,
// for all of them in one walk.
void LibFirstDeclaringStmts(bfnd* scope, std::unordered_map<symb*, bfnd*>& first);
// The same for the symbols of `wanted` alone (given with a null statement):
// the walk ends once every one is found, and notes no other symbol.
void LibFirstDeclaringStmtsOf(bfnd* scope, std::unordered_map<symb*, bfnd*>& wanted);
int LibIsSymbolInScope(bfnd* s, symb* v);
llnd* giveLlSymbInDeclList(llnd* d);
void LibreplaceSymbByExp(llnd* e, symb* v, llnd* r);
bfnd* LibreplaceSymbByExpInStmts(bfnd* first, bfnd* last, symb* v, llnd* r);
llnd* LibarrayRefs(llnd* e, llnd* list);
llnd* LibsymbRefs(llnd* e, llnd* list);

// Expression lists.
int exprListLength(llnd* l);
llnd* addToExprList(llnd* l, llnd* e);
llnd* addToList(llnd* l, llnd* tail);
llnd* getPositionInExprList(llnd* l, int i);
llnd* getPositionInList(llnd* l, int i);
llnd* Follow_Llnd(llnd* e, int mode);
llnd* Follow_Llnd0(llnd* e);
llnd* addSymbRefToExprList(llnd* l, symb* v);
llnd* addLabelRefToExprList(llnd* l, Label* lab);
llnd* deleteNodeWithItemInExprList(llnd* l, llnd* e);
llnd* deleteNodeInExprList(llnd* l, int i); // i counted from 1

// Calls and strings.
llnd* Make_Function_Call(symb* f, data_type* t, int n, ...);
char* Get_Function_Name_For_Call(llnd* c);
llnd* Get_First_Parameter_For_Call(llnd* c);
llnd* Get_Second_Parameter_For_Call(llnd* c);
llnd* Get_Th_Parameter_For_Call(llnd* c, int i);
int Is_String_Val_With_Val(llnd* e, const char* s);
int Replace_String_In_Expression(llnd* e, const char* s, llnd* r);
char* Remove_Carriage_Return(char* s);

// Parameter lists of function-like symbols (procedures, functions,
// processes, programs, member functions); other symbols have none.
int lenghtOfParamList(symb* f);
symb* GetThParam(symb* f, int i);
symb* insertSymbInArgList(symb* f, int i, symb* p);
void appendSymbToArgList(symb* f, symb* p);

// Statement edits and counts.
bfnd* LibdeleteStmt(bfnd* s);
bfnd* LibextractStmt(bfnd* s);
// Puts the statement list in the place of old and its sub-tree; answers
// list, or NULL when the insertion failed.
bfnd* LibreplaceWithStmt(bfnd* old, bfnd* list);
bfnd* getStatementNumber(bfnd* s, int n); // n counted from 1
int countInStmtNode1(bfnd* s, int v);
bfnd* GetcountInStmtNode1(bfnd* s, int v, int i);
int countInStmtNode2(bfnd* s, int a, int b);
int Apply_To_Bif(bfnd* s, int (*fn)(bfnd*));

#endif

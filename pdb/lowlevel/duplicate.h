// Program database: copies of types, symbols, statements and whole
// functions or classes, within the current file and into another file, and
// replacement of one symbol by another inside expressions and statements.
//
// Copies are new records of the current file. Statement copies come back as
// a detached statement list whose top-level statements have no control
// parent.
#ifndef TAVO_PDB_LOWLEVEL_DUPLICATE_H
#define TAVO_PDB_LOWLEVEL_DUPLICATE_H

#include "pdb/db/db.h"

// Types and symbols.
data_type* duplicateType(data_type* t);
data_type* duplicateTypeAcrossFiles(data_type* t);
symb* duplicateSymbol(symb* s);
symb* duplicateParamList(symb* f);
symb* duplicateSymbolLevel1(symb* s);
symb* duplicateSymbolLevel2(symb* s);
bfnd* getBodyOfSymb(symb* s);
symb* duplicateSymbolAcrossFiles(symb* s, bfnd* where);
void updateTypesAndSymbolsInBody(symb* f, bfnd* body, bfnd* where);
void duplicateAllSymbolDeclaredInStmt(symb* owner, bfnd* body, const char* oldName);
void resetDoVarForSymb(void);

// Symbol replacement.
void replaceSymbInExpression(llnd* e, symb* old_symb, symb* new_symb);
bfnd* replaceSymbInStmts(bfnd* first, bfnd* last, symb* old_symb, symb* new_symb);
void replaceSymbInExpressionSameName(llnd* e, symb* old_symb, symb* new_symb);
bfnd* replaceSymbInStmtsSameName(bfnd* first, bfnd* last, symb* old_symb, symb* new_symb);

// Statements.
bfnd* duplicateStmts(bfnd* first);
bfnd* duplicateStmtsNoExtract(bfnd* s);
bfnd* duplicateOneStmt(bfnd* s);
bfnd* duplicateStmtsBlock(bfnd* first);

#endif

// Program database: builders of declarators and declaration statements,
// control-end statements that close blocks, conversion of logical IFs and
// labelled DO loops, loop-nest questions and label uses.
#ifndef TAVO_PDB_LOWLEVEL_DECLBUILD_H
#define TAVO_PDB_LOWLEVEL_DECLBUILD_H

#include "pdb/db/db.h"

// Declarations.
llnd* makeDeclExp(symb* s);
llnd* findPtrRefExp(symb* s, data_type* t);
llnd* makeDeclExpWPar(symb* s, llnd* params);
bfnd* makeDeclStmt(symb* s);
bfnd* makeDeclStmtWPar(symb* s, llnd* params);
int declareAVar(symb* s, bfnd* scope);
int declareAVarWPar(symb* s, llnd* params, bfnd* scope);

// Block ends and IF conversion.
void addControlEndToStmt(bfnd* s);
void addControlEndToList2(bfnd* s);
void LibconvertLogicIf(bfnd* s);
bfnd* LibextractStmtBody(bfnd* s);

// Language of the current project.
int LibClanguage(void);
int LibFortranlanguage(void);

// Loops.
int LibisEnddoLoop(bfnd* s);
int LibperfectlyNested(bfnd* s);
bfnd* LibgetNextNestedLoop(bfnd* s);
bfnd* LibgetInnermostLoop(bfnd* s);
bfnd* LibgetPreviousNestedLoop(bfnd* s);
int convertToEnddoLoop(bfnd* loop);

// Scopes and labels.
bfnd* LibGetScopeForDeclare(bfnd* s);
bfnd* getScopeForLabel(bfnd* s);
// A new list of blob cells, in thread order, of the statements of s's
// label scope that use lab; NULL when none.
blob* getLabelUDChain(Label* lab, bfnd* s);

#endif

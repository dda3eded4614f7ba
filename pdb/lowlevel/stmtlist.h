// Statement lists and tree surgery: a statement sits both in its parent's
// child list (chains of blob cells) and in the file's pre-order statement
// thread; these operations keep the two consistent while statements are
// appended, inserted, moved, extracted and deleted.
//
// All work on the current file (pointer_on_file_proj). NULL arguments give 0
// or NULL unless said otherwise. New cells come from newNode(BLOB_NODE_KIND);
// unlinked cells are not freed.
#ifndef TAVO_PDB_LOWLEVEL_STMTLIST_H
#define TAVO_PDB_LOWLEVEL_STMTLIST_H

#include "pdb/db/db.h"

// Blob-list queries.
int blobListLength(blob* list);
bfnd* childfInBlobList(blob* list, int i); // 0-based
blob* lookForBifInBlobList(blob* list, bfnd* s);
int numberOfBifsInBlobList(blob* list); // statements in all sub-trees
int findBifInList1(bfnd* parent, bfnd* s);
int findBifInList2(bfnd* parent, bfnd* s);
int findBif(bfnd* parent, bfnd* s, int which); // 0 both, 1 list 1, 2 list 2
bfnd* lastBifInBlobList1(bfnd* s);
bfnd* lastBifInBlobList2(bfnd* s);
blob* lastBlobInBlobList1(bfnd* s);
blob* lastBlobInBlobList2(bfnd* s);
bfnd* lastBifInBlobList(bfnd* s); // by s->list_choice
blob* lastBlobInBlobList(bfnd* s);
blob* appendBlob(blob* list, blob* tail);
bfnd* deleteBfndFromBlobAndLabel(bfnd* s, Label* r); // frees the cell

// Linking single statements; each sets s->control_parent = parent and
// answers 1, or 0 for a NULL argument or a failure.
int appendBfndToList1(bfnd* s, bfnd* parent);
int appendBfndToList2(bfnd* s, bfnd* parent);
int appendBfndToList(bfnd* parent, bfnd* s); // note the argument order
int firstBfndInList1(bfnd* s, bfnd* parent);
int firstBfndInList2(bfnd* s, bfnd* parent);
int insertBfndInList1(bfnd* s, bfnd* after, bfnd* parent);
int insertBfndInList2(bfnd* s, bfnd* after, bfnd* parent);
blob* deleteBfndFrom(bfnd* parent, bfnd* s); // the unlinked cell, now the caller's

// Thread and section helpers.
// Whether a statement of the variant opens a block: the statements
// inserted after it are its children.
int is_block_opening(int variant);
bfnd* getLastNodeList(bfnd* s);
int isItInSection(bfnd* first, bfnd* last, bfnd* x);
bfnd* getNodeBefore(bfnd* s);
void updateControlParent(bfnd* first, bfnd* last, bfnd* parent);
bfnd* getLastNodeOfStmt(bfnd* s);
bfnd* getLastNodeOfStmtNoControlEnd(bfnd* s);
bfnd* computeControlParent(bfnd* where); // exits 1 on a bad where
bfnd* getWhereToInsertInBfnd(bfnd* where, bfnd* parent);

// Moving lists of statements. A statement list is the stretch of the thread
// from its first statement to the end of its thread chain; only its
// top-level statements (parent outside the stretch) are linked into lists.
int insertBfndListIn(bfnd* list, bfnd* where, bfnd* parent);
int insertBfndBeforeIn(bfnd* list, bfnd* before, bfnd* parent);
int insertBfndListInList1(bfnd* list, bfnd* parent);
int firstInBfndList2(bfnd* list, bfnd* parent);
int appendBfndListToList1(bfnd* list, bfnd* parent);
int appendBfndListToList2(bfnd* list, bfnd* parent);
// The two below free the list cells they cut; the statements stay.
bfnd* extractBifSectionBetween(bfnd* first, bfnd* last);
bfnd* deleteBfnd(bfnd* s);

// Fixed-form line breaker for Fortran text: non-comment lines are broken
// at column 72 with the continuation prefix "     +". The result lives on
// a new level of the allocation stack, which is left open.
char* filter(char* text);

#endif

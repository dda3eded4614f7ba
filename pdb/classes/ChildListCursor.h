#ifndef TAVO_PDB_CLASSES_CHILDLISTCURSOR_H
#define TAVO_PDB_CLASSES_CHILDLISTCURSOR_H

// The statement after s in its parent's child list, as
// s->nextInChildList() gives it. That looks for s from the start of the
// list each time, which costs a walk in the square of a long list's length
// (a file's statements after its headers); a walk that changes no list
// can keep the cell found for one statement, which leads to the next: the
// cursor holds it while s is in its parent's first list, and
// nextInChildList answers otherwise.

#include "pdb/db/db.h"

class DbStatement;

class ChildListCursor {
public:
    DbStatement* next(DbStatement* s);

private:
    blob* cell = nullptr;
    bfnd* parent = nullptr;
};

#endif

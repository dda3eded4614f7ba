#ifndef TAVO_PDB_LOWLEVEL_UNLINKED_WRITERSTATE_H
#define TAVO_PDB_LOWLEVEL_UNLINKED_WRITERSTATE_H

// What the database's own C and Fortran writers remember over a run: the
// indentation level the C writer's block writer left for the types it
// writes, and whether the Fortran writer writes comments. Apart from
// LowlevelState, since no program links these writers.
//
// Without one, ofRun() makes one that lasts to the end of the process; a
// test that needs a clean state makes its own.

#include "lib/RunNesting.h"

class WriterState : public RunNesting<WriterState> {
public:
    WriterState() = default;

    int cdr_level = 0; // level of the statement the block writer writes
    int print_comments = 1; // the Fortran writer writes comments unless 0
};

#endif

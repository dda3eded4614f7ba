#ifndef TAVO_PDB_LOWLEVEL_LOWLEVELSTATE_H
#define TAVO_PDB_LOWLEVEL_LOWLEVELSTATE_H

// What the low-level layer remembers over a run: the variables with preset
// values of the evaluator, the indentation level the C writer's block
// writer left for the types it writes, and whether the Fortran writer
// writes comments.
//
// The program that runs owns one beside its DbState; while it exists it is
// the running one, ofRun(), and a later one nests on it. Without one,
// ofRun() makes one that lasts to the end of the process.
//
// Process-wide, not here: the tables of the writers by language, and the
// Fortran writer's work area and flags, set up again at each call.

#include "lib/RunNesting.h"

struct symb;

class LowlevelState : public RunNesting<LowlevelState> {
public:
    LowlevelState() = default;
    ~LowlevelState();

    // Preset values (evaluate.h): parallel arrays, the first entry of a
    // symbol wins.
    symb** preset_symbols = nullptr;
    int* preset_values = nullptr;
    int preset_capacity = 0;
    int preset_count = 0;

    int cdr_level = 0; // level of the statement the block writer writes
    int print_comments = 1; // the Fortran writer writes comments unless 0
};

#endif

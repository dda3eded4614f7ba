#ifndef TAVO_PDB_LOWLEVEL_LOWLEVELSTATE_H
#define TAVO_PDB_LOWLEVEL_LOWLEVELSTATE_H

// What the low-level layer remembers over a run: the variables with preset
// values of the evaluator.
//
// The program that runs owns one beside its DbState; while it exists it is
// the running one, ofRun(), and a later one nests on it. Without one,
// ofRun() makes one that lasts to the end of the process.
//
// Not here: the settings of the database's own C and Fortran writers, which
// no program links (unlinked/WriterState.h).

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
};

#endif

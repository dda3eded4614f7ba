#ifndef TAVO_PDB_UNPARSE_UNPARSEENGINESTATE_H
#define TAVO_PDB_UNPARSE_UNPARSEENGINESTATE_H

// What the template unparser remembers over a run: its output buffer, the
// flag store, the indentation level, the label and comment switches and
// the modes of the text being written (unparse.h describes each).
//
// The program that runs owns one beside its DbState; while it exists it is
// the running one, ofRun(), and a later one nests on it, so a run starts at
// the first level whatever an earlier one left. Without one, ofRun() makes
// one that lasts to the end of the process.
//
// Process-wide, not here: the loaded template set, filled once per
// language and then only read.

#include <stddef.h>

#include <vector>

#include "lib/RunNesting.h"

enum { UNPARSE_MAX_FLAGS = 64, UNPARSE_FLAG_NAME_SIZE = 256 };

class UnparseEngineState : public RunNesting<UnparseEngineState> {
public:
    UnparseEngineState() = default;
    ~UnparseEngineState();

    char* UnparseBuffer = nullptr;
    char* UnparseBufferStart = nullptr;
    int UnparseBufferLength = 0;
    size_t UnparseBufferCapacity = 0;
    // The bytes any text has reached, with its terminating 0: past them the
    // buffer is still as it was made, all zero.
    size_t UnparseBufferTouched = 0;

    int FlagCount = 0;
    char FlagNames[UNPARSE_MAX_FLAGS][UNPARSE_FLAG_NAME_SIZE] = {};
    std::vector<int> FlagValues[UNPARSE_MAX_FLAGS];

    int TabLevel = 0;
    int HasLabel = 0;
    int CommentOut = 0;
    int INWRITE = 0, RECPORT = 0, INPARAM = 0, INIMPLI = 0, INCLASS = 0;

    // The template set (1 C, 2 Fortran) Init_Unparser last set this run up
    // for; 0 before.
    int setUpFor = 0;
};

#endif

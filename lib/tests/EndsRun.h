#ifndef TAVO_LIB_TESTS_ENDSRUN_H
#define TAVO_LIB_TESTS_ENDSRUN_H

#include <cstdio>
#include <cstdlib>

#include "lib/RunFailure.h"

// Runs f as a program's main would: a failed run (RunFailure) ends the
// process with status 1, as the programs do. For death tests of code that
// fails a run.
template <class F>
void endsRun(F f) {
    try {
        f();
    } catch (const RunFailure&) {
        fflush(stdout);
        fflush(stderr);
        exit(1);
    }
}

#endif

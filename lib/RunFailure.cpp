/*
 * Flushes both output streams, then throws RunFailure to unwind the run.
 */
#include "lib/RunFailure.h"

#include <cstdio>

void failRun() {
    fflush(stdout);
    fflush(stderr);
    throw RunFailure();
}

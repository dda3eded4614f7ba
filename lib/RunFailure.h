#ifndef TAVO_LIB_RUNFAILURE_H
#define TAVO_LIB_RUNFAILURE_H

// A run that cannot go on. Library code never ends the process: where it
// finds a fault it prints the message naming what failed and throws
// RunFailure; the program's main catches it and ends with status 1, so that
// static objects are destroyed and temporary files get removed as at any
// other end. Deliberately not a std::exception: a handler for those must not
// take it for an error whose message is still to be printed.
struct RunFailure {};

// Flushes standard output (the message comes before anything the clean-up
// prints) and throws RunFailure.
[[noreturn]] void failRun();

#endif

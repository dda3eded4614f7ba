#ifndef TAVO_LIB_LARGESTACK_H
#define TAVO_LIB_LARGESTACK_H

#include <stddef.h>

// Runs fn(arg) on a thread whose stack holds size bytes (only the pages
// used are taken) and waits for it: for recursive work as deep as its
// input, such as an expression nested 65,535 levels. Returns false, without
// running fn, when no such thread can be made.
bool runOnLargeStack(size_t size, void (*fn)(void*), void* arg);

#endif

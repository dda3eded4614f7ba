#ifndef TAVO_LIB_NEWFILE_H
#define TAVO_LIB_NEWFILE_H

// Files the translator writes for itself or for the user, made new each
// time: whatever stands under the name (an older file, a link planted there)
// is unlinked first, never followed or written through, and the file is
// created exclusively. Every write and the close are checked, so a full
// disk is reported instead of leaving a short file behind.

#include <cstdio>
#include <string>

// A new file `name` opened for writing; NULL with errno set when it cannot
// be made.
FILE* createNewFile(const char* name);

// Flushes and closes a stream from createNewFile: 0 when every write
// reached the file, else the errno of the failure (`pending`, when not 0, is
// an earlier write's errno and wins).
int closeNewFile(FILE* file, int pending = 0);

// The whole text into a new file `name`: 0, or the errno of the failing step
// with the file removed.
int writeNewFile(const char* name, const std::string& text);

#endif

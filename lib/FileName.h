#ifndef TAVO_LIB_FILENAME_H
#define TAVO_LIB_FILENAME_H

#include "lib/OXRString.h"

// Expands an output-name pattern for one file name: %b the base (the name
// before the '.' of its suffix, directories included), %s the suffix, %B and
// %S their upper-case forms. Only a '.' in the last path component starts a
// suffix; a name without one has itself as base and an empty suffix.
// Returns 1 with the text in `result`, or 0 (result unchanged) when the
// pattern holds any other directive or ends in '%'.
int translateFilename(const char* pattern, const char* fileName, OXRString& result);

#endif

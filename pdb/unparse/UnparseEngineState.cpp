/*
 * Frees the output buffer, so it must come from the malloc family.
 */
#include "pdb/unparse/UnparseEngineState.h"

#include <stdlib.h>

UnparseEngineState::~UnparseEngineState() { free(UnparseBuffer); }

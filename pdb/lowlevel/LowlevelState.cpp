/*
 * Frees both preset arrays, which must be malloc-allocated or null.
 */
#include "pdb/lowlevel/LowlevelState.h"

#include <stdlib.h>

LowlevelState::~LowlevelState() {
    free(preset_symbols);
    free(preset_values);
}

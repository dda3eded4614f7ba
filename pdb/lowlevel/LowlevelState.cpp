#include "pdb/lowlevel/LowlevelState.h"

#include <stdlib.h>

LowlevelState::~LowlevelState() {
    free(preset_symbols);
    free(preset_values);
}

LowlevelState& LowlevelState::ofProcess() {
    static LowlevelState* const process = new LowlevelState();
    return *process;
}

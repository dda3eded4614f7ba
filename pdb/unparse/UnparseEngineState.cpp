#include "pdb/unparse/UnparseEngineState.h"

#include <stdlib.h>

UnparseEngineState::~UnparseEngineState() { free(UnparseBuffer); }

UnparseEngineState& UnparseEngineState::ofProcess() {
    static UnparseEngineState* const process = new UnparseEngineState();
    return *process;
}

/*
 * Provides the process-wide state, made on first use and never deleted.
 */
#include "pdb/classes/DbClassesState.h"

DbClassesState& DbClassesState::ofProcess() {
    static DbClassesState* const process = new DbClassesState();
    return *process;
}

#include "translator/ast/symbols/SymbolState.h"

SymbolState& SymbolState::ofRun() {
    // Never destroyed: it serves every tree built outside a run.
    if (!current()) new SymbolState();
    return *current();
}

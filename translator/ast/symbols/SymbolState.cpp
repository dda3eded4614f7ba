#include "translator/ast/symbols/SymbolState.h"

SymbolState* SymbolState::running = nullptr;

SymbolState::SymbolState() : outer(running) { running = this; }

SymbolState::~SymbolState() {
    // Taken out of the chain of states wherever it is in it.
    for (SymbolState** p = &running; *p; p = &(*p)->outer)
        if (*p == this) {
            *p = outer;
            break;
        }
}

SymbolState& SymbolState::ofRun() {
    // Never destroyed: it serves every tree built outside a run.
    if (!running) new SymbolState();
    return *running;
}

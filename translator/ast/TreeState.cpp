#include "translator/ast/TreeState.h"

#include "translator/augment/ModulePass.h"
#include "translator/driver/ModuleManager.h"

TreeState* TreeState::running = nullptr;

TreeState::TreeState() : binds(0), outer(running) { running = this; }

TreeState::~TreeState() {
    // Taken out of the chain of states wherever it is in it.
    for (TreeState** p = &running; *p; p = &(*p)->outer)
        if (*p == this) {
            *p = outer;
            break;
        }
}

TreeState& TreeState::ofRun() {
    // Never destroyed: it serves every tree built outside a program.
    if (!running) new TreeState();
    return *running;
}

ModulePass& TreeState::modulePass() {
    if (!pass) pass = new ModulePass(ModuleManager::ofRun());
    return *pass;
}

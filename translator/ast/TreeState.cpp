#include "translator/ast/TreeState.h"

#include "translator/augment/ModulePass.h"
#include "translator/driver/ModuleManager.h"

TreeState::TreeState() : binds(0) {}

TreeState& TreeState::ofRun() {
    // Never destroyed: it serves every tree built outside a program.
    if (!current()) new TreeState();
    return *current();
}

ModulePass& TreeState::modulePass() {
    if (!pass) pass = new ModulePass(ModuleManager::ofRun());
    return *pass;
}

#include "translator/ast/TreeState.h"

#include "translator/ast/Expression.h"
#include "translator/augment/ModulePass.h"
#include "translator/driver/ModuleManager.h"

TreeState::TreeState() : binds(0) {}

TreeState::~TreeState() { delete resultVariable; }

ModulePass& TreeState::modulePass() {
    if (!pass) pass = new ModulePass(ModuleManager::ofRun());
    return *pass;
}

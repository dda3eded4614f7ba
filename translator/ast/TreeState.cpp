/*
 * Builds and tears down the state one run shares.
 */
#include "translator/ast/TreeState.h"

#include "translator/ast/Expression.h"
#include "translator/augment/ModulePass.h"
#include "translator/driver/ModuleManager.h"

TreeState::TreeState() : writer(newWriter()), binds(LIST_OWNS_ELEMENTS) {}

// This body runs before the members are destroyed, so symbols still exists during the delete.
TreeState::~TreeState() { delete resultVariable; }

ModulePass& TreeState::modulePass() {
    if (!pass) pass = new ModulePass(ModuleManager::ofRun());
    return *pass;
}

/*
 * Starts augmentation of one unit: counts it in the run's symbol state, then walks its
 * declarations.
 */
#include "translator/ast/TranslationUnit.h"

#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/augment/AugmentState.h"

void TranslationUnit::augment() {
    SymbolState::ofRun().validCount++;
    AugmentState as(this);
    DeclarationList::augment(as);
}

/*
 * Walks the unit's declarations with one fresh state, then has that same state place function
 * values and, after them, initialization temporaries.
 */
#include "translator/ast/TranslationUnit.h"

#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/Type.h"

void TranslationUnit::canonicalize() {
    SymbolState::ofRun().validCount++;
    CanonicalState cs(*this);
    DeclarationList::canonicalize(cs);
    cs.placeFunctionValues();
    cs.placeInitTemporaries();
}

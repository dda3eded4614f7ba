/*
 * Canonicalizes the units in index order, calling select, when it is set, just before each one.
 */
#include "translator/ast/Program.h"

#include "translator/ast/TranslationUnit.h"

void Program::canonicalize(const SelectFile& select) {
    for (int i = 0; i < units.getCount(); i++) {
        if (select) select(i);
        getUnit(i).canonicalize();
    }
}

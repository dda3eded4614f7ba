// Small helpers that several sources of the low-level library share.
#ifndef TAVO_PDB_LOWLEVEL_LOWLEVEL_SHARED_H
#define TAVO_PDB_LOWLEVEL_LOWLEVEL_SHARED_H

#include "pdb/db/db.h"
#include "pdb/db/db_memory.h"

namespace pdb_lowlevel {

using pdb_memory::must_realloc;
using pdb_memory::no_memory;

inline int is_type(data_type* t) { return t != NULL && isATypeNode(t->variant); }

inline int is_symbol(symb* s) { return s != NULL && isASymbNode(s->variant); }

inline int is_function_like(int variant) {
    return variant == PROCEDURE_SYMB || variant == FUNCTION_SYMB || variant == MEMBER_FUNC_SYMB ||
        variant == PROCESS_SYMB;
}

// Structure-like types: their words hold a field list and the declaring
// statement.
inline int is_structure_like(data_type* t) {
    if (!is_type(t)) return 0;
    switch (t->variant) {
        case T_ENUM:
        case T_UNION:
        case T_STRUCT:
        case T_CLASS:
        case T_COLLECTION:
        case T_DERIVED_CLASS:
            return 1;
        default:
            return 0;
    }
}

// A declaration's expression 0 is normally a list of declarators; a bare
// declarator counts as a list of one.
inline int declListLength(llnd* list) {
    if (list == NULL) return 0;
    if (list->variant != EXPR_LIST) return 1;
    int n = 0;
    for (llnd* cell = list; cell != NULL; cell = cell->operand2) n++;
    return n;
}

inline llnd* declListElement(llnd* list, int i) {
    if (list == NULL) return NULL;
    if (list->variant != EXPR_LIST) return i == 0 ? list : NULL;
    for (llnd* cell = list; cell != NULL; cell = cell->operand2, i--)
        if (i == 0) return cell->operand1;
    return NULL;
}

} // namespace pdb_lowlevel

#endif

// Helpers shared by the wrapper sources; not part of the interface.
#ifndef TAVO_PDB_CLASSES_DBINTERNAL_H
#define TAVO_PDB_CLASSES_DBINTERNAL_H

#include "pdb/classes/dbclasses.h"

namespace dbclasses_detail {

inline bfnd* rec(DbStatement* s) { return s != NULL ? s->record() : NULL; }
inline llnd* rec(DbExpression* e) { return e != NULL ? e->record() : NULL; }
inline symb* rec(DbSymbol* s) { return s != NULL ? s->record() : NULL; }
inline data_type* rec(DbType* t) { return t != NULL ? t->record() : NULL; }

// A new expression record of the current file with its type and operands;
// the run ends when there is no current file.
llnd* make_expr(int variant, data_type* type, llnd* op1, llnd* op2);

// A wrapper that holds no record and is not registered: the answer of the
// members that return a reference to a part that is absent.
DbExpression& no_expression();

// Attributes name the wrapper of their record: a wrapper that takes over a
// record takes over its attributes, and a destroyed wrapper leaves none
// pointing at it.
void attach_attributes(DbAttribute* head, void* wrapper);
void detach_attributes(DbAttribute* head, void* wrapper);

} // namespace dbclasses_detail

#endif

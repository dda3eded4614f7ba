// The database's own text writers.
//
// Each writer entry point takes one node and returns a heap copy of its text
// (malloc'd; the caller frees it). The dispatch tables choose the writer by
// the run's `DbState::language` (LANGUAGE_FORTRAN, LANGUAGE_C). The print
// functions, which write through the template unparser, are in
// pdb/unparse/unparse.h.
#ifndef TAVO_PDB_LOWLEVEL_CWRITER_H
#define TAVO_PDB_LOWLEVEL_CWRITER_H

#include <stdio.h>

#include "pdb/db/db.h"

typedef char* (*bfnd_text_writer)(bfnd*);
typedef char* (*llnd_text_writer)(llnd*);
typedef char* (*symb_text_writer)(symb*);
typedef char* (*type_text_writer)(data_type*);

// Indexed by language: the Fortran writer (fwriter.h), then the C writer.
extern bfnd_text_writer UnparseBfnd[2];
extern bfnd_text_writer UnparseBlock[2];
extern llnd_text_writer UnparseLlnd[2];
extern symb_text_writer UnparseSymb[2];
extern type_text_writer UnparseType[2];

// The C writer.
char* cunparse_bfnd(bfnd* s); // the statement's own line
char* cunparse_blck(bfnd* s); // the statement with its children
char* cunparse_llnd(llnd* e); // the expression and a newline
char* cunparse_symb(symb* s); // type prefix, declarator, newline
char* cunparse_type(data_type* t); // the type and a newline

// The indentation level of the statement that the block writer is writing
// is the run's (WriterState::cdr_level); a cast or new inside it writes
// its type at this level.

#endif

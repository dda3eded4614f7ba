// Fortran text writer of the program database: statements, blocks,
// expressions, symbols and types of a Fortran file as fixed-form text (label
// in five columns and a blank, or six blanks; two blanks per level).
// Statement and declaration lines longer than 72 columns go on in
// continuation lines that start with five blanks and a '+'; expression and
// type texts are never broken.
//
// Every entry point returns a heap copy (malloc) of its text that the caller
// frees; the work area is program-wide and grows as needed, so no text is
// ever cut. Nothing here may be re-entered.
#ifndef TAVO_PDB_LOWLEVEL_FWRITER_H
#define TAVO_PDB_LOWLEVEL_FWRITER_H

#include "pdb/db/db.h"

// The statement's line at level 0.
char* funparse_bfnd(bfnd* s);
// The statement's line at the given level.
char* funparse_bfnd_w_tab(int level, bfnd* s);
// The statement with its children and end lines, at figure_tabs' level.
char* funparse_blck(bfnd* s);
// The expression and a newline.
char* funparse_llnd(llnd* e);
// The type and a newline; NULL for an empty type or a code without a form.
char* funparse_type(data_type* t);
// A declaration line of the symbol: nine blanks, the type, the name.
char* funparse_symb(symb* s);

// Level of a statement: 0 for the global statement and program units, else
// the number of statements up to the enclosing unit (else-ifs not counted).
int figure_tabs(bfnd* s);

// Comments are written only while the run's WriterState::print_comments
// is not 0.

#endif

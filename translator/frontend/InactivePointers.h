#ifndef TAVO_TRANSLATOR_FRONTEND_INACTIVEPOINTERS_H
#define TAVO_TRANSLATOR_FRONTEND_INACTIVEPOINTERS_H

// Pointers into plain floating-point data (a variable under
// INACTIVE_VARIABLES, an object of an inactive type name). A local pointer
// to floating data that is given nothing but such data (tab + i, &tab[i],
// tab, another such pointer) points to plain values too: its symbol is
// flagged SYM_INACTIVE, so its declaration keeps the plain type and its
// uses read plain values. The run ends with the file and line where plain
// and active data would meet in one pointer: a local given both, or
// given plain data and its address taken; a parameter, member, element,
// result or call through a pointer that takes active data given plain
// data; a pointer to an inactive type given active data.
//
// Run on each unit once its symbols' flags are set, before any expression
// is converted: the references read the flag.

class DbFile;

void markInactivePointers(DbFile* file);

#endif

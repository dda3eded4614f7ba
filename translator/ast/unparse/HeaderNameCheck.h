#ifndef TAVO_TRANSLATOR_AST_UNPARSE_HEADERNAMECHECK_H
#define TAVO_TRANSLATOR_AST_UNPARSE_HEADERNAMECHECK_H

// The program's names against those of the generated header
// (driver/HeaderNames.h), before any unit is written: a name of the
// program written as one of the header's would be taken for it, and the
// output would not compile or would call another function.

#include <string>

class DbFile;
class HeaderNames;

// Ends the run at the first symbol of the unit's file, declared in the
// user's code, whose name in the output is a name of the header: any
// macro, a name the run-time declares, and, for a name that a prefix made,
// a name a system header of the header declares or a macro of the unit
// (the preprocessed source is asked for its macros).
void checkHeaderNames(const HeaderNames& names, DbFile* file, const std::string& source);

#endif

#ifndef TAVO_TRANSLATOR_AST_SYMBOLS_TYPETEXT_H
#define TAVO_TRANSLATOR_AST_SYMBOLS_TYPETEXT_H

// The C text of database types, statements and expressions, through the
// template unparser. Texts only: the writer puts them into the output.

#include <string>

class DbType;
class DbStatement;
class DbExpression;

// Appends the C text of a type, followed by a blank, to *buf. activeForm:
// floating replaced by the active type; funcPtrForm: a pointer to function
// written as "...(*)()".
void unparseType(std::string* buf, DbType* t, int activeForm, int funcPtrForm);
// The text of a type as unparseType gives it.
std::string typeText(DbType* t, int activeForm, int funcPtrForm);
// The C text of a database statement (a copy: the template unparser's
// buffer is reused by its next call).
std::string unparseStmt(DbStatement* s);
// Appends the C text of a database expression to *buf.
void unparseConst(std::string* buf, DbExpression* e);

#endif

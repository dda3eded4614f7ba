#ifndef TAVO_TRANSLATOR_AST_UNPARSE_TYPETEXT_H
#define TAVO_TRANSLATOR_AST_UNPARSE_TYPETEXT_H

// The C text of database types, statements and expressions, through the
// template unparser.

#include <string>

class DbType;
class DbStatement;
class DbExpression;

// Appends the C text of a type, followed by a blank, to *buf; a null buf
// writes it to the output file. activeForm: floating replaced by the active
// type; funcPtrForm: a pointer to function written as "...(*)()".
void unparseType(std::string* buf, DbType* t, int activeForm, int funcPtrForm);
// The text of a type as unparseType gives it.
std::string typeText(DbType* t, int activeForm, int funcPtrForm);
// The C text of a database statement (a copy: the template unparser's
// buffer is reused by its next call).
std::string unparseStmt(DbStatement* s);
// Appends the C text of a database expression to *buf, or writes it to the
// output file for a null buf.
void unparseConst(std::string* buf, DbExpression* e);

#endif

#ifndef TAVO_TRANSLATOR_AST_OPERATORTABLE_H
#define TAVO_TRANSLATOR_AST_OPERATORTABLE_H

// The operators of the syntax tree: one row per operator code (the codes of
// OperatorCode in Expression.h: intermediate-form node types below 2000, the
// translator's own from 2000). Every writer of the tree takes texts and
// precedences from here, so that no writer keeps its own switch.

#include <string>

enum OperatorKind {
    OPK_BINARY, // two operands, text between them
    OPK_UNARY, // one operand, text before it
    OPK_PREFIX, // step written before its operand
    OPK_POSTFIX // step written after its operand
};

struct OperatorRow {
    int code;
    const char* name;
    const char* text; // as written, blanks included
    int prec; // for checkPrec; higher binds tighter
    OperatorKind kind;
    int integerValued; // value is never floating: exported opaque
    const char* compoundText; // text as a compound assignment, or NULL
    int compoundOp; // operator of lhs = lhs op rhs, or 0
};

// The row of a code, or NULL when the tree has no such operator.
const OperatorRow* findOperator(int code);
// The row of a code; an unknown code is an internal error.
const OperatorRow& operatorRow(int code);
// Shorthands over operatorRow.
const char* operatorText(int code);
int operatorPrec(int code);
// The row of a compound assignment code; an internal error when the code
// is not one.
const OperatorRow& compoundRow(int code);
// Whether code names an integer-valued operator (2000-2008).
int isIntegerOperator(int code);
// All rows, in code order, ending with a row of code 0.
const OperatorRow* operatorRows();

// Whether compilers warn (-Wparentheses, -Wlogical-not-parentheses) about
// an operand of operator inner written bare under operator outer: a && in
// a ||, arithmetic or a comparison in a bitwise operand, + or - in a shift,
// a comparison or a ! in a comparison. The tree keeps no parentheses, so
// the writers add these wherever precedence alone would leave them out;
// the user's source needed them to compile quietly.
int operandWantsParens(int outer, int inner);

// Appends text to out, with a blank first when its first character would
// run into one token with the last character already there ("-" "-" gives
// "--", "/" "*" a comment start, an identifier runs on into a keyword...);
// the rule is the database writers' c_tokens_join.
void appendToken(std::string& out, const char* text);

#endif

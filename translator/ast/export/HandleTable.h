#ifndef TAVO_TRANSLATOR_AST_EXPORT_HANDLETABLE_H
#define TAVO_TRANSLATOR_AST_EXPORT_HANDLETABLE_H

// The node handles of one module pass.
//
// LINK_A and NAME_A in the exchange never carry addresses: each exported
// expression that a module result may refer to is given a handle, a small
// positive integer (its index + 1), written as a decimal integer. Reading a
// result maps a handle back to the expression; a handle that was not given
// in this pass, or a text that is not a plain decimal integer, is found as
// NULL so that the reader can report it as a module error. The table only
// refers to the expressions (they stay in the tree) and is emptied at the
// start and end of each pass.

#include <vector>

class Expression;

class HandleTable {
public:
    HandleTable() = delete;

    // A new handle for e (each call a new one, also for the same node).
    static int add(Expression* e);
    // The expression of a handle, or NULL when it is unknown.
    static Expression* find(int handle);
    // The same for a handle's text: NULL unless it is a plain decimal
    // integer naming a known handle (no sign, blanks or trailing text).
    static Expression* find(const char* text);
    static void clear();
    static int count();

private:
    static std::vector<Expression*> nodes;
};

#endif

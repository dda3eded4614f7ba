#ifndef TAVO_TRANSLATOR_AST_EXPORT_HANDLETABLE_H
#define TAVO_TRANSLATOR_AST_EXPORT_HANDLETABLE_H

// The node handles and variable handles of one module pass.
//
// LINK_A and NAME_A in the exchange never carry addresses: each exported
// expression that a module result may refer to is given a handle, a small
// positive integer (its index + 1), written as a decimal integer. Reading a
// result maps a handle back to the expression; a handle that was not given
// in this pass, or a text that is not a plain decimal integer, is found as
// NULL so that the reader can report it as a module error. The table only
// refers to the expressions (they stay in the tree) and is emptied at the
// start and end of each pass.
//
// LINK_A is one handle per exported node. NAME_A names the variable the
// leaf stands for: the handle of the first leaf of this pass exported for
// the same variable or the same lvalue, so a module can see that x*x, or
// s in s = s + t, is one variable twice and merge its terms. Two leaves get
// the same name only when they are written alike from variables,
// constants, subscripts, members, dereferences and operators without side
// effects (x, a[i + 1], p->m, (*q).v[j]); a call, an assignment, an
// increment, a cast or anything else in them gives the leaf a name of its
// own, its own link. Equal names thus denote the same storage wherever
// both are evaluated at one point, as the leaves of one statement are;
// across statements only the variable's text is the same (a[i] names one
// element before and another after i changes). Other leaves keep a name
// equal to their own link.

class Expression;

class HandleTable {
public:
    HandleTable() = delete;

    // A new handle for e (each call a new one, also for the same node).
    static int add(Expression* e);
    // The variable handle of e, whose node handle is link: the link of the
    // first expression of this pass denoting the same lvalue, or link.
    static int nameOf(Expression& e, int link);
    // The expression of a handle, or NULL when it is unknown.
    static Expression* find(int handle);
    // The same for a handle's text: NULL unless it is a plain decimal
    // integer naming a known handle (no sign, blanks or trailing text).
    static Expression* find(const char* text);
    static void clear();
    static int count();
    // The expressions and the identities of the lvalues named in this pass
    // (see lvalueKey) are the run's (TreeState::handles, handleNames).
};

#endif

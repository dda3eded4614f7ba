#ifndef TAVO_TRANSLATOR_AST_EXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPRESSION_H

// Base class of every expression node of the syntax tree.
//
// An expression has a stored database type (never owned); NULL means that
// the type is computed from the operands on each request (getType). The
// three walks of the tree use the virtual operations below:
//   canonicalize(cs, flags, target)  hoists side effects whose value is used
//                                    into temporaries; the parent stores the
//                                    result in place of the child. Bit 0 of
//                                    flags: the value of this expression is
//                                    used. target, when not NULL, is a
//                                    variable the caller wants the value in.
//   augment(as)                      augmentation hook (initializer lists).
//   unparse(buf, us)                 appends the C text to *buf; a null buf
//                                    writes to the output file.
// Ownership: an expression's destructor frees only its embedded strings;
// operand expressions are released through owning lists. Absent expressions
// are Expression::nil.

#include <string>

#include "translator/ast/Node.h"

class DbType;
class DbSymbol;
class CanonicalState;
class AugmentState;
class UnparseState;
class Declarator;

// Integer-valued operators and the bit-field colon: the translator's own
// codes, not node types of the intermediate form. The codes below 2000
// (ADD_T ... NOT_T) are the intermediate form's node types (oxr/OXRType.h).
enum OperatorCode {
    OPC_LOGICAL_AND = 2000,
    OPC_LOGICAL_OR = 2001,
    OPC_MODULO = 2002,
    OPC_SHIFT_LEFT = 2003,
    OPC_BIT_XOR = 2004,
    OPC_SHIFT_RIGHT = 2005,
    OPC_BIT_AND = 2006,
    OPC_BIT_OR = 2007,
    OPC_COLON = 2008,
    OPC_PRE_INCREMENT = 2010,
    OPC_POST_INCREMENT = 2011,
    OPC_PRE_DECREMENT = 2012,
    OPC_POST_DECREMENT = 2013,
    // The compound &= and |= of an AssignExpression reuse the codes of && and
    // ||: the operator table gives their text and the bitwise operator they
    // are rewritten with.
    OPC_AND_ASSIGN = OPC_LOGICAL_AND,
    OPC_OR_ASSIGN = OPC_LOGICAL_OR
};

// Bit 0 of the flags of canonicalize: the value of the expression is used.
enum { CANON_VALUE_USED = 1 };

// Binding levels of expressions as written (prec(), the operator table):
// higher binds tighter, and checkPrec encloses an operand that binds less
// tightly than its parent.
enum Precedence {
    PREC_TYPE = 0, // a type written as an expression
    PREC_COMMA = 1,
    PREC_ASSIGN = 2,
    PREC_CONDITIONAL = 3,
    PREC_LOGICAL_OR = 4,
    PREC_LOGICAL_AND = 5,
    PREC_BIT_OR = 6,
    PREC_BIT_XOR = 7,
    PREC_BIT_AND = 8,
    PREC_EQUALITY = 9,
    PREC_RELATIONAL = 10,
    PREC_SHIFT = 11,
    PREC_ADDITIVE = 12,
    PREC_MULTIPLICATIVE = 13,
    PREC_UNARY = 15, // prefix operators, casts, sizeof
    PREC_POSTFIX = 16, // calls, subscripts, member access, postfix steps
    PREC_BRACED = 20, // initializer lists, declarations, the ':' of a range
    PREC_PRIMARY = 100
};

class Expression : public Node {
public:
    explicit Expression(DbType* type = nullptr) : type(type) {}
    ~Expression() override = default;

    // Node operations.
    int isFloat() override;
    int isActive() override;

    // Operations that Expression adds, in this order.
    virtual Expression* findVar() { return nullptr; }
    virtual void setActive();
    virtual DbType* buildType() const { return type; }
    virtual void setType(DbType* t) { type = t; }
    virtual int prec() { return PREC_PRIMARY; }
    virtual int isLvalue() { return 0; }
    virtual int isLeftAssoc() { return 1; }
    virtual Expression* removeDeadcode() { return this; }
    virtual void unparse(std::string* buf, UnparseState& us);
    virtual Expression* canonicalize(CanonicalState& cs, int flags, Expression* target);
    virtual void augment(AugmentState&) {}
    virtual Expression* pull(CanonicalState& cs, Expression* target);

    // The stored type, or the computed one (stored only when keep is set).
    DbType* getType(int keep);
    // 1 when child, written as an operand of this expression, needs
    // parentheses. side -1: a left-associative child of equal precedence
    // is enclosed on either side.
    int checkPrec(Expression& child, int side);
    // Writes child, in parentheses when enclose is nonzero.
    void unparseEnclose(int enclose, Expression& child, std::string* buf, UnparseState& us);
    // The expression itself when it is an lvalue, else a hoisted copy.
    Expression* pullNonLvalue(CanonicalState& cs);
    // The value assigned to a new float temporary, which stores it rounded
    // as the original's conversion to float does; a copy of the temporary.
    Expression* pullRounded(CanonicalState& cs);
    // A new declarator of this expression without initializer.
    Declarator& toDeclarator();

    // Whether the value is written through the value wrapper DERIV_val:
    // active, floating (not a structure with active members) and
    // NODE_NO_VALUE_WRAP not set.
    int wantsValueWrap();
    // Whether this names a function rather than a value (cube in
    // fp = cube, k ? f : g): typed by its result, yet no floating value.
    virtual int isFunctionDesignator() { return 0; }

    bool isNull() const { return this == &nil; }
    static Expression nil;

    DbType* type; // stored type; never owned
};

// A deep copy of e; the nil expression stays nil.
Expression& copyExpr(const Expression& e);

// Appends text to *buf, or writes it to the output file when buf is null
// (no indentation: expression text continues a line).
void exprOut(std::string* buf, const char* text);

// Attribute of exported nodes that have a side effect of their own.
extern const char* const SIDE_EFFECT_A;

// Exports of the two shapes shared by several classes.
// Variable-like: VAR_T when active, else LOC_T; LINK_A carries the node's
// handle in the pass's handle table, NAME_A its variable's handle
// (HandleTable::nameOf).
OXR* exportVariableLike(Expression& e);
// Opaque: a value without derivative that the modules pass through
// unchanged: LOC_T with NAME_A and LINK_A the node's handle, so that a
// module result maps it back to a copy of the node; with sideEffect, the
// attribute SIDE_EFFECT_A 0 as well. Used for the classes the modules have
// no node type for and for the integer-valued operators.
OXR* exportOpaque(Expression& e, int sideEffect);

#endif

/*
 * Finds an operator's binding level in a fixed table and decides from two neighbouring characters
 * whether they would merge. Neither function keeps state or changes its arguments.
 */
#include "pdb/lowlevel/c_syntax.h"

#include <ctype.h>
#include <string.h>

namespace {

struct OperatorLevel {
    int variant;
    int level;
};

// A variant missing here gets level 0 and is treated as a primary, so a new operator needs a row
// or it will be written without parentheses.
const OperatorLevel kLevels[] = {
    {RECORD_REF, 1},
    {POINTST_OP, 1},
    {DOT_STAR_OP, 1},
    {ARROW_STAR_OP, 1},
    {UMINUS_OP, 2},
    {NOT_OP, 2},
    {DEREF_OP, 2},
    {MINUSMINUS_OP, 2},
    {PLUSPLUS_OP, 2},
    {UPLUS_OP, 2},
    {SIZE_OF_OP, 2},
    {ADDR_OP, 2},
    {NEW_EXP, 2},
    {DELETE_EXP, 2},
    {BIT_COMPLEMENT_OP, 2},
    {CAST_EXP, 2},
    {MULTIPLY_OP, 3},
    {DIVIDE_OP, 3},
    {MODULO_OP, 3},
    {DIVIDE_OP_401, 3},
    {ADD_OP, 4},
    {SUBTRACT_OP, 4},
    {SUBTRACT_OP_402, 4},
    {LSHIFT_OP, 5},
    {RSHIFT_OP, 5},
    {LT_OP, 6},
    {GT_OP, 6},
    {FORTRAN_LE_OP, 6},
    {FORTRAN_GE_OP, 6},
    {LE_OP, 6},
    {GE_OP, 6},
    {EQ_OP, 7},
    {FORTRAN_NE_OP, 7},
    {NE_OP, 7},
    {BITAND_OP, 8},
    {XOR_OP, 9},
    {BITOR_OP, 10},
    {AND_OP, 11},
    {OR_OP, 12},
    {EXPR_IF, 13},
    {ASSIGN_OP, 14},
    {EXPR_414, 14},
    {ADD_ASSIGN_OP, 14},
    {SUBTRACT_ASSIGN_OP, 14},
    {BITAND_ASSIGN_OP, 14},
    {BITOR_ASSIGN_OP, 14},
    {MULTIPLY_ASSIGN_OP, 14},
    {DIVIDE_ASSIGN_OP, 14},
    {MODULO_ASSIGN_OP, 14},
    {XOR_ASSIGN_OP, 14},
    {LSHIFT_ASSIGN_OP, 14},
    {RSHIFT_ASSIGN_OP, 14},
    {EXPR_LIST, 15},
};

// The ctype calls need a value in the range of unsigned char, or EOF, so callers must not pass a
// negative plain char.
bool ident_char(int c) { return isalnum(c) || c == '_'; }

} // namespace

int c_operator_level(const llnd* e) {
    if (e == NULL) return 0;
    // Comes before the table, which would give the level 4 of a binary minus.
    if (e->variant == SUBTRACT_OP_402 && e->operand2 == NULL) return 2;
    for (const OperatorLevel& row : kLevels)
        if (row.variant == e->variant) return row.level;
    // A literal of -3 is written with a leading minus and therefore binds like one, at level 2; 3
    // gets 0.
    if ((e->variant == INT_VAL || e->variant == LONG_VAL) && e->value.ival < 0) return 2;
    return 0;
}

bool c_tokens_join(int prev, int next) {
    // Two-character tokens (digraphs and C++'s scope operator included).
    static const char* const pairs[] = {"++", "--", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=",
                                        "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "->", "/*",
                                        "//", "##", "<:", ":>", "<%", "%>", "%:", "::"};
    if (ident_char(prev) && ident_char(next)) return true;
    // A number runs on into a following '.' or digit, and '.' into a digit.
    if ((prev == '.' && isdigit(next)) || (isdigit(prev) && next == '.')) return true;
    // Order matters: '-' before '>' joins, '>' before '-' does not.
    for (const char* p : pairs)
        if (p[0] == prev && p[1] == next) return true;
    return false;
}

/*
 * Holds the table of operators and answers lookups by code, from which writers take text,
 * precedence and compound-assignment forms. Lookups go through findOperator; the stricter ones end
 * the run on a code they cannot serve, the lenient ones return null or 0. Two further helpers
 * decide on extra parentheses and on blanks between tokens when expressions are written out.
 */
#include "translator/ast/OperatorTable.h"

#include "oxr/OXR.h"
#include "pdb/lowlevel/c_syntax.h"
#include "translator/ast/Expression.h"
#include "translator/ast/Node.h"

namespace {

// Sorted by code. The rows of && and || also serve OPC_AND_ASSIGN and
// OPC_OR_ASSIGN, whose rewriting uses the bitwise operators.
const OperatorRow kRows[] = {
    {ADD_T, "ADD_T", " + ", PREC_ADDITIVE, OPK_BINARY, 0, " += ", ADD_T},
    {SUB_T, "SUB_T", " - ", PREC_ADDITIVE, OPK_BINARY, 0, " -= ", SUB_T},
    {MUL_T, "MUL_T", " * ", PREC_MULTIPLICATIVE, OPK_BINARY, 0, " *= ", MUL_T},
    {DIV_T, "DIV_T", " / ", PREC_MULTIPLICATIVE, OPK_BINARY, 0, " /= ", DIV_T},
    {MINUS_T, "MINUS_T", " -", PREC_UNARY, OPK_UNARY, 0, nullptr, 0},
    {LT_T, "LT_T", " < ", PREC_RELATIONAL, OPK_BINARY, 0, nullptr, 0},
    {GT_T, "GT_T", " > ", PREC_RELATIONAL, OPK_BINARY, 0, nullptr, 0},
    {LE_T, "LE_T", " <= ", PREC_RELATIONAL, OPK_BINARY, 0, nullptr, 0},
    {GE_T, "GE_T", " >= ", PREC_RELATIONAL, OPK_BINARY, 0, nullptr, 0},
    {EQ_T, "EQ_T", " == ", PREC_EQUALITY, OPK_BINARY, 0, nullptr, 0},
    {NQ_T, "NQ_T", " != ", PREC_EQUALITY, OPK_BINARY, 0, nullptr, 0},
    {NOT_T, "NOT_T", " !", PREC_UNARY, OPK_UNARY, 0, nullptr, 0},
    {OPC_LOGICAL_AND, "OPC_LOGICAL_AND", " && ", PREC_LOGICAL_AND, OPK_BINARY, 1, " &= ", OPC_BIT_AND},
    {OPC_LOGICAL_OR, "OPC_LOGICAL_OR", " || ", PREC_LOGICAL_OR, OPK_BINARY, 1, " |= ", OPC_BIT_OR},
    {OPC_MODULO, "OPC_MODULO", " % ", PREC_MULTIPLICATIVE, OPK_BINARY, 1, " %= ", OPC_MODULO},
    {OPC_SHIFT_LEFT, "OPC_SHIFT_LEFT", " << ", PREC_SHIFT, OPK_BINARY, 1, " <<= ", OPC_SHIFT_LEFT},
    {OPC_BIT_XOR, "OPC_BIT_XOR", " ^ ", PREC_BIT_XOR, OPK_BINARY, 1, " ^= ", OPC_BIT_XOR},
    {OPC_SHIFT_RIGHT, "OPC_SHIFT_RIGHT", " >> ", PREC_SHIFT, OPK_BINARY, 1, " >>= ", OPC_SHIFT_RIGHT},
    {OPC_BIT_AND, "OPC_BIT_AND", " & ", PREC_BIT_AND, OPK_BINARY, 1, nullptr, 0},
    {OPC_BIT_OR, "OPC_BIT_OR", " | ", PREC_BIT_OR, OPK_BINARY, 1, nullptr, 0},
    {OPC_COLON, "OPC_COLON", " : ", PREC_BRACED, OPK_BINARY, 1, nullptr, 0},
    {OPC_PRE_INCREMENT, "OPC_PRE_INCREMENT", " ++", PREC_UNARY, OPK_PREFIX, 0, nullptr, 0},
    {OPC_POST_INCREMENT, "OPC_POST_INCREMENT", "++", PREC_UNARY, OPK_POSTFIX, 0, nullptr, 0},
    {OPC_PRE_DECREMENT, "OPC_PRE_DECREMENT", " --", PREC_UNARY, OPK_PREFIX, 0, nullptr, 0},
    {OPC_POST_DECREMENT, "OPC_POST_DECREMENT", "--", PREC_UNARY, OPK_POSTFIX, 0, nullptr, 0},
    {0, nullptr, nullptr, 0, OPK_BINARY, 0, nullptr, 0},
};

} // namespace

const OperatorRow* operatorRows() { return kRows; }

const OperatorRow* findOperator(int code) {
    // The closing row's code 0 stops the scan, so no real operator may use code 0, and a search
    // for 0 finds nothing.
    for (const OperatorRow* r = kRows; r->code; r++)
        if (r->code == code) return r;
    return nullptr;
}

const OperatorRow& operatorRow(int code) {
    const OperatorRow* r = findOperator(code);
    if (!r) internalError("operator code outside the operator table");
    return *r;
}

const char* operatorText(int code) { return operatorRow(code).text; }

int operatorPrec(int code) { return operatorRow(code).prec; }

// For OPC_LOGICAL_AND this row gives the text &= and the operator OPC_BIT_AND. A code that has a
// row but no compound text, such as LT_T or OPC_BIT_AND itself, ends the run just as an unknown
// code does.
const OperatorRow& compoundRow(int code) {
    const OperatorRow& r = operatorRow(code);
    if (!r.compoundText) internalError("operator code that has no compound assignment");
    return r;
}

// Uses findOperator rather than operatorRow, so a code outside the table counts as not
// integer-valued instead of ending the run.
int isIntegerOperator(int code) {
    const OperatorRow* r = findOperator(code);
    return r ? r->integerValued : 0;
}

namespace {

bool isComparison(int code) {
    return code == LT_T || code == GT_T || code == LE_T || code == GE_T || code == EQ_T || code == NQ_T;
}

bool isAdditive(int code) { return code == ADD_T || code == SUB_T; }

} // namespace

// Covers only the warning cases, so 0 does not mean that parentheses can be left out: ADD_T under
// MUL_T gives 0 here, and precedence has to add them. ADD_T under OPC_SHIFT_LEFT gives 1, so a <<
// (b + c) keeps its parentheses although + binds tighter anyway.
int operandWantsParens(int outer, int inner) {
    switch (outer) {
        case OPC_LOGICAL_OR:
            return inner == OPC_LOGICAL_AND;
        case OPC_BIT_OR:
            return inner == OPC_BIT_AND || inner == OPC_BIT_XOR || isAdditive(inner) || isComparison(inner);
        case OPC_BIT_XOR:
            return inner == OPC_BIT_AND || isAdditive(inner) || isComparison(inner);
        case OPC_BIT_AND:
            return isAdditive(inner) || isComparison(inner);
        case OPC_SHIFT_LEFT:
        case OPC_SHIFT_RIGHT:
            return isAdditive(inner);
        default:
            // Outer operators without a case of their own end here, and those that are not
            // comparisons give 0. For EQ_T over LT_T the result is 1, as in (a < b) == c.
            return isComparison(outer) && (isComparison(inner) || inner == NOT_T);
    }
}

void appendToken(std::string& out, const char* text) {
    // Null or empty text leaves out unchanged, and the test below may then read text[0] as a real
    // character.
    if (!text || !*text) return;
    // back() is undefined on an empty string, so the emptiness test has to come first. The casts
    // keep characters above 127 from being passed on as negative values where char is signed.
    if (!out.empty() &&
        c_tokens_join(static_cast<unsigned char>(out.back()), static_cast<unsigned char>(text[0])))
        out += ' ';
    out += text;
}

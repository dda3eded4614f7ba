/*
 * Where a function's name is used as a value, swaps the name of an intrinsic or untranslated
 * function with a floating result for the symbol that cs.functionValue gives; other names stay as
 * they are or go to the base class.
 */
#include "translator/ast/expr/LeafExpression.h"

#include "pdb/classes/dbclasses.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/StateManager.h"

// Pointers to functions with a floating result take the procedure form;
// a library function called through one would get the wrong arguments.
Expression* VarExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    if (isFunctionDesignator()) cs.forwardFunction(symbol);
    if (!(flags & CANON_VALUE_USED) || !isFunctionDesignator() || isFlag(NODE_NO_PROC_CONVERT))
        return Expression::canonicalize(cs, flags, target);
    const char* id = getPdbSymbolIdentifier(symbol);
    // A program function that shares an intrinsic's name keeps its own symbol, unless it is
    // untranslated.
    if (!id ||
        ((!StateManager::isIntrinsicName(OXRString(id)) || isProgramFunction(symbol)) &&
         !isUntranslatedFunction(symbol)))
        return this;
    DbType* t = symbol->type();
    // The base type of a function type is its result, which the floating test needs.
    if (Type::isType(t, T_FUNCTION)) t = t->baseType();
    if (!isFloatingResultType(t)) return this;
    auto* v = new VarExpression(cs.functionValue(symbol));
    v->copyNodeInfo(*this);
    cs.dropNode(*this);
    return v;
}

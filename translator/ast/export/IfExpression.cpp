/*
 * Hands the whole conditional to exportVariableLike, without exporting condition or branches
 * itself.
 */
#include "translator/ast/expr/IfExpression.h"

OXR* IfExpression::toOXR() { return exportVariableLike(*this); }

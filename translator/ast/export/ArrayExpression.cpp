/*
 * Exports an array access as one variable-like leaf; base and subscripts get no child nodes.
 */
#include "translator/ast/expr/ArrayExpression.h"

OXR* ArrayExpression::toOXR() { return exportVariableLike(*this); }

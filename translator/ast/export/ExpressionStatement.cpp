/*
 * A statement exports as its bare expression, without a wrapping node.
 */
#include "translator/ast/ExpressionStatement.h"

#include "translator/ast/Expression.h"

OXR* ExpressionStatement::toOXR() { return expr->toOXR(); }

/*
 * Hands a brace initializer whole to exportOpaque, without walking its elements here.
 */
#include "translator/ast/expr/InitListExpression.h"

OXR* InitListExpression::toOXR() { return exportOpaque(*this, 0); }

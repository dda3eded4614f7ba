/*
 * Builds the expression's text apart, then hands it whole to the writer; a null expression leaves
 * it empty.
 */
#include "translator/ast/ExpressionStatement.h"

#include "translator/ast/Expression.h"
#include "translator/ast/unparse/Unparser.h"

void ExpressionStatement::unparse(std::string* buf, UnparseState& us) {
    std::string text;
    if (!expr->isNull()) expr->unparse(&text, us);
    Unparser::outSepln(buf, "%s", text.c_str());
}

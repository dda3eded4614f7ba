#include "translator/ast/FuncDefinition.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/unparse/Unparser.h"

void FuncDefinition::unparse(std::string* buf, UnparseState& us) {
    // A definition's attributes stand before it: the compiler takes none
    // after its declarator.
    std::string spec = decl->attributeText();
    if (!spec.empty()) spec += ' ';
    spec += specText(us);
    Unparser::outSpace(buf, "%s", spec.c_str());
    // The function's own name is never written through the value accessor.
    if (decl->pExpr) decl->pExpr->setFlag(NODE_NO_VALUE_WRAP);
    std::string text;
    int saved = us.setFlags(UNPARSE_DEFINITION);
    decl->unparse(&text, us);
    us.restoreFlags(saved);
    Unparser::outSpaceAppend(buf, "%s", text.c_str());
    body->unparse(buf, us);
}

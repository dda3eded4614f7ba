/*
 * Writes a declarator as name, attributes and initializer, and a list of declarators with commas
 * between them. A caller that writes a function definition sets UNPARSE_DEFINITION: the attributes
 * are then left out here, and that caller puts attributeText() ahead of the definition itself. The
 * declared name goes out without the value accessor, while an initializer is an ordinary
 * expression and may use it.
 */
#include "translator/ast/Declarator.h"

#include <string>

#include "pdb/classes/dbclasses.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/unparse/Unparser.h"

// A parameter passed by address under -j is held as the address of its
// variable; the variable itself writes the pointer declarator "*x".
static Expression* declaredForm(Expression* e) {
    if (e->isA() != ISA_ADDRESS_EXPRESSION) return e;
    Expression* operand = static_cast<AddressExpression*>(e)->operand;
    if (operand->isA() == ISA_VAR_EXPRESSION &&
        isPdbFlag(static_cast<VarExpression*>(operand)->getSymbol(), SYM_BY_REFERENCE))
        return operand;
    return e;
}

void Declarator::unparse(std::string* buf, UnparseState& us) {
    if (!buf) internalError("a declarator is written only into a text");
    if (!pExpr) {
        buf->append("(Null Declarator)");
        return;
    }
    // Both nodes need the flag: when declaredForm strips the address, the variable below it is
    // what gets written, and DERIV_val( ) around a declared name would not be a declarator.
    pExpr->setFlag(NODE_NO_VALUE_WRAP);
    Expression* e = declaredForm(pExpr);
    e->setFlag(NODE_NO_VALUE_WRAP);
    // Only the function's own declarator is a definition's: its
    // parameters take their attributes after them.
    int saved = us.clearFlags(UNPARSE_DEFINITION);
    e->unparse(buf, us);
    us.restoreFlags(saved);
    // Tested on the saved flags, as the definition bit was cleared in us for the nested
    // declarators.
    if (!(saved & UNPARSE_DEFINITION)) {
        std::string attributes = attributeText();
        if (!attributes.empty()) buf->append(" " + attributes);
    }
    if (!pInit->isNull()) {
        buf->append(" = ");
        // VarExpression leaves out its value wrap while the declarator-list flag is set; in the
        // initializer, variables are read, so the flag must be off there.
        int saved = us.clearFlags(UNPARSE_DECLARATOR_LIST);
        pInit->unparse(buf, us);
        us.restoreFlags(saved);
    }
}

std::string Declarator::attributeText() {
    DbSymbol* s = getSymbol();
    int a = s != nullptr ? s->attributes() & SYMB_ATTR_WRITTEN_BACK : 0;
    // Held as the exponent plus one, so that 0 can mean no alignment: 5 gives 1ul << 4, written
    // aligned(16). SYMB_ALIGN_LARGEST is written as a bare aligned.
    int align = s != nullptr ? s->alignment() : 0;
    if (a == 0 && align == 0) return "";
    static const struct {
        int bit;
        const char* text;
    } names[] = {{SYMB_ATTR_UNUSED, "unused"},
                 {SYMB_ATTR_USED, "used"},
                 {SYMB_ATTR_WEAK, "weak"},
                 {SYMB_ATTR_CONSTRUCTOR, "constructor"},
                 {SYMB_ATTR_DESTRUCTOR, "destructor"},
                 {SYMB_ATTR_VISIBILITY_DEFAULT, "visibility(\"default\")"},
                 {SYMB_ATTR_VISIBILITY_HIDDEN, "visibility(\"hidden\")"},
                 {SYMB_ATTR_VISIBILITY_PROTECTED, "visibility(\"protected\")"},
                 {SYMB_ATTR_VISIBILITY_INTERNAL, "visibility(\"internal\")"},
                 // stdnoreturn.h makes noreturn a macro.
                 {SYMB_ATTR_NORETURN, "__noreturn__"}};
    std::string text;
    for (const auto& n : names)
        if (a & n.bit) text += std::string(text.empty() ? "" : ", ") + n.text;
    // Written on the object, the alignment holds whatever the active type
    // made of its type.
    if (align != 0)
        text += std::string(text.empty() ? "" : ", ") +
            (align == SYMB_ALIGN_LARGEST ? "aligned" : "aligned(" + std::to_string(1ul << (align - 1)) + ")");
    return "__attribute__((" + text + "))";
}

void DeclaratorList::unparse(std::string* buf, UnparseState& us) {
    int n = 0;
    OXRDListIterator it(declarators);
    while (it) {
        if (n++ > 0) buf->append(", ");
        static_cast<Declarator*>(it++)->unparse(buf, us);
    }
}

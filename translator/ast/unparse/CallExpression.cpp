#include "translator/ast/expr/CallExpression.h"

#include <cstring>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/StateManager.h"
#include "translator/driver/RunView.h"

namespace {

// The type to convert an active value back to before a function that tavo
// does not translate reads it, or NULL for a double. The value field is a
// double: printf's %Lg takes a long double as it is, and a float goes
// rounded to float as the original passes it.
const char* valueTypeText(DbType* t) {
    for (int depth = 0; t && depth < 64; depth++) {
        if (DbDerivedType* d = isDbDerivedType(t)) {
            DbSymbol* name = d->typeName();
            t = name ? name->type() : nullptr;
        } else if (DbDescriptType* d = isDbDescriptType(t)) {
            DbType* base = d->baseType();
            if ((d->modifiers() & DECL_SPEC_LONG) && base && Type::isType(base, T_DOUBLE))
                return "long double";
            t = base;
        } else {
            return Type::isType(t, T_FLOAT) ? "float" : nullptr;
        }
    }
    return nullptr;
}

} // namespace

void CallExpression::unparseArgs(std::string* buf, UnparseState& us) {
    exprOut(buf, "(");
    // The `...` part of a translated callee is read by library code too.
    int variadic = variadicFrom();
    int untranslated = isUntranslated();
    if (!args->isNull() && (untranslated || variadic >= 0)) {
        ListExpression* l = static_cast<ListExpression*>(args);
        ListExpressionIterator it(*l);
        for (size_t i = 0; it; i++) {
            Expression* e = it++;
            if (i) exprOut(buf, ", ");
            const char* type = nullptr;
            // argValueTypes were taken before procedure form added the
            // result argument in front.
            size_t k = i - procForm;
            if (e->wantsValueWrap() && (untranslated || static_cast<int>(i) >= variadic))
                type = valueTypeText(i >= static_cast<size_t>(procForm) && k < argValueTypes.size()
                                         ? argValueTypes[k]
                                         : e->getType(0));
            if (type) {
                exprOut(buf, "(");
                exprOut(buf, type);
                exprOut(buf, ")");
            }
            // A cast binds as a unary operator.
            unparseEnclose(l->checkPrec(*e, -1) || (type && e->prec() < 15), *e, buf, us);
        }
    } else if (!args->isNull()) {
        args->unparse(buf, us);
    }
    exprOut(buf, ")");
}

// A pointer callee is parenthesised by precedence: (*fp)(x).
void CallExpression::unparse(std::string* buf, UnparseState& us) {
    callee->setFlag(NODE_NO_VALUE_WRAP);
    // Under -m assoc zero-filled storage has zero derivatives, whatever an
    // object that lived at its addresses before left there.
    DbSymbol* s = getSymbol();
    if (runview::options().getMapModel() == MAP_MODEL_ASSOC && s && s->identifier() &&
        std::strcmp(s->identifier(), "calloc") == 0 && isUntranslated()) {
        exprOut(buf, StateManager::getZeroedAllocSymbol()->identifier());
        unparseArgs(buf, us);
        return;
    }
    unparseEnclose(checkPrec(*callee, -1), *callee, buf, us);
    unparseArgs(buf, us);
}

// The object is the class or structure itself, never an active value; it is
// parenthesised by precedence: (*p).m().
void MethodCallExpression::unparse(std::string* buf, UnparseState& us) {
    object->setFlag(NODE_NO_VALUE_WRAP);
    unparseEnclose(object->prec() < prec(), *object, buf, us);
    exprOut(buf, isFlag(NODE_OBJECT_BY_VALUE) ? "." : "->");
    // The member function's name, never a value.
    callee->setFlag(NODE_NO_VALUE_WRAP);
    unparseEnclose(checkPrec(*callee, -1), *callee, buf, us);
    unparseArgs(buf, us);
}

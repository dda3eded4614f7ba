#include "translator/ast/expr/PointerExpression.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/TypeText.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/StateManager.h"

// The type of a declarator's part, from the declared symbol's type: the
// types stored in the declarator's pointer levels lack their qualifiers.
static DbType* declaredType(Expression& e) {
    if (e.isA() == ISA_VAR_EXPRESSION) {
        DbSymbol* s = static_cast<VarExpression&>(e).getSymbol();
        if (s && s->type()) return s->type();
    } else if (e.isA() == ISA_DEREF_EXPRESSION) {
        if (DbType* t = declaredType(*static_cast<DerefExpression&>(e).operand)) return pointedType(t);
    } else if (e.isA() == ISA_FUNC_EXPRESSION) {
        // A function's declarator: the pointer levels are its result's.
        Expression* v = e.findVar();
        DbSymbol* s =
            v && v->isA() == ISA_VAR_EXPRESSION ? static_cast<VarExpression*>(v)->getSymbol() : nullptr;
        if (s && Type::isType(s->type(), T_FUNCTION)) return s->type()->baseType();
    }
    return e.getType(0);
}

void DerefExpression::unparse(std::string* buf, UnparseState& us) {
    // In a declarator, the pointer level keeps its const (double *const q).
    DbType* level = us.isFlags(UNPARSE_DECLARATOR_LIST) ? declaredType(*operand) : nullptr;
    bool constLevel = Type::isType(level, T_POINTER) && (level->qualifiers() & DECL_SPEC_CONST);
    // So does each level under it (const double *const *p).
    int old =
        operand->isA() == ISA_DEREF_EXPRESSION ? us.setFlags(0) : us.clearFlags(UNPARSE_DECLARATOR_LIST);
    int wrap = wantsValueWrap();
    if (wrap) exprOut(buf, "DERIV_val(");
    exprOut(buf, constLevel ? "*const " : "*");
    unparseEnclose(checkPrec(*operand, -1), *operand, buf, us);
    if (wrap) exprOut(buf, ")");
    us.restoreFlags(old);
}

void AddressExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    exprOut(buf, " &");
    operand->unparse(buf, us);
    us.restoreFlags(old);
}

void MemberExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    int wrap = wantsValueWrap();
    if (wrap) exprOut(buf, "DERIV_val(");
    unparseEnclose(checkPrec(*object, -1), *object, buf, us);
    exprOut(buf, isFlag(NODE_OBJECT_BY_VALUE) ? "." : "->");
    member->setFlag(NODE_NO_VALUE_WRAP);
    member->unparse(buf, us);
    if (wrap) exprOut(buf, ")");
    us.restoreFlags(old);
}

// Whether t is a pointer (or array) over floating data of an inactive type
// name (InactiveDouble, a name under INACTIVE_TYPES), which stays plain.
static bool pointsToPlainFloating(DbType* t) {
    int levels = 0;
    DbType* u = t ? t->getTrueType(0, TYPE_FOLLOW_ALL, StateManager::isNoFollowTypeName) : nullptr;
    while (u && (u->variant() == T_POINTER || u->variant() == T_ARRAY)) {
        levels++;
        DbType* b = u->baseType();
        u = b ? b->getTrueType(0, TYPE_FOLLOW_ALL, StateManager::isNoFollowTypeName) : nullptr;
    }
    return levels > 0 && u && isPdbFloat(u, 0) && !isPdbActive(u, 1);
}

void CastExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    int activeForm, funcPtrForm;
    if (isFlag(NODE_VALUE_CAST) || pointsToPlainFloating(typeExpr->getType(0))) {
        activeForm = 0;
        funcPtrForm = 0;
    } else if (isActive()) {
        activeForm = operand->isFloat() ? 1 : 0;
        funcPtrForm = activeForm ? 0 : 1;
    } else if (typeExpr->isFloat()) {
        activeForm = operand->isFloat() ? 1 : 0;
        funcPtrForm = 1;
    } else {
        activeForm = 1;
        funcPtrForm = 1;
    }
    // A floating typedef name stands for the active type in generated code:
    // a conversion to the plain value type is written with the type it names.
    DbType* t = typeExpr->getType(0);
    if (!activeForm) t = plainFloatingType(t);
    exprOut(buf, "(");
    if (declared)
        exprOut(buf, declared->typeNameText(us).c_str());
    else
        exprOut(buf, typeText(t, activeForm, funcPtrForm).c_str());
    exprOut(buf, ")");
    unparseEnclose(checkPrec(*operand, -1), *operand, buf, us);
    us.restoreFlags(old);
}

void ConstructExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    typeExpr->unparse(buf, us);
    exprOut(buf, "(");
    argument->unparse(buf, us);
    exprOut(buf, ")");
    us.restoreFlags(old);
}

void TypeExpression::unparse(std::string* buf, UnparseState&) {
    exprOut(buf, typeText(getType(0), isActive(), 0).c_str());
}

static int isObject(Expression& e) {
    int k = e.isA();
    return k == ISA_VAR_EXPRESSION || k == ISA_ARRAY_EXPRESSION || k == ISA_MEMBER_EXPRESSION ||
        k == ISA_DEREF_EXPRESSION;
}

// The operand is measured as declared: an active object is written bare,
// so sizeof gives the size of the object, not of its value. An active
// floating value that is no object (f + 1, -f) is measured by its type:
// its written form reads the value field, which may be wider than float.
// A type operand keeps its own rule: an active floating type is written as
// the active type, so malloc(n * sizeof(double)) makes room for n active
// values.
void SizeofExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    exprOut(buf, " sizeof ");
    if (!isObject(*operand) && operand->isA() != ISA_TYPE_EXPRESSION && operand->isActive() &&
        operand->isFloat() && !operand->isFunctionDesignator()) {
        exprOut(buf, "(");
        exprOut(buf, typeText(operand->getType(0), 0, 0).c_str());
        exprOut(buf, ")");
        us.restoreFlags(old);
        return;
    }
    operand->setFlag(NODE_NO_VALUE_WRAP);
    // sizeof (int) c would read as the size of the type followed by c.
    int enclose = checkPrec(*operand, -1) || operand->isA() == ISA_CAST_EXPRESSION;
    unparseEnclose(enclose, *operand, buf, us);
    us.restoreFlags(old);
}

void NewExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    exprOut(buf, "new ");
    operand->unparse(buf, us);
    us.restoreFlags(old);
}

void DeclExpression::unparse(std::string* buf, UnparseState& us) { declaration->unparse(buf, us); }

#include "translator/ast/Expression.h"

#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/symbols/Type.h"

Expression Expression::nil;

DbType* Expression::getType(int keep) {
    if (type) return type;
    DbType* t = buildType();
    if (keep) type = t;
    return t;
}

int Expression::isFloat() {
    DbType* t = getType(0);
    if (!t) return 0;
    return isPdbFloat(t, 0) ? 1 : 0;
}

int Expression::isActive() {
    DbType* t = getType(0);
    if (!t || isInactive()) return 0;
    return isPdbActive(t, 0) ? 1 : 0;
}

void Expression::setActive() {
    clearFlag(NODE_INACTIVE);
    type = getSimpleType(T_DOUBLE);
}

// Only a floating value has the value accessor: an object of a structure
// with active members is written as it is (its members carry derivatives),
// and so is a function designator (cube in fp = cube), whose type counts as
// floating by its result.
int Expression::wantsValueWrap() {
    return isActive() && isFloat() && !isFlag(NODE_NO_VALUE_WRAP) && !isFunctionDesignator();
}

Declarator& Expression::toDeclarator() { return *new Declarator(*this, Expression::nil); }

Expression& copyExpr(const Expression& e) {
    if (e.isNull()) return Expression::nil;
    return *static_cast<Expression*>(e.copy());
}

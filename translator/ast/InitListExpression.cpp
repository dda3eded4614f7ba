/*
 * Holds a braced initializer list and answers what the type it initializes is made of.
 * aggregateFields() finds the members of a structure, class or union, and the member searches and
 * InitTarget build on it. An InitTarget is a place in the initialized object, given by a type and
 * the number of array dimensions still to enter: element() steps inward and count() tells how many
 * elements a list can fill there. Walks along type links are bounded, so a type that leads back to
 * itself ends as not known.
 */
#include "translator/ast/expr/InitListExpression.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "oxr/OXR.h"
#include "pdb/classes/dbclasses.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/TypeText.h"

InitListExpression::InitListExpression(Expression& e) : Expression(nullptr), elements(nullptr) {
    if (e.isA() != ISA_LIST_EXPRESSION) internalError("exp.isA() == ISA_LIST_EXPRESSION");
    elements = static_cast<ListExpression*>(&e);
}

// The copy initializes the same object, so it keeps the target type a
// declarator may have given.
Object* InitListExpression::copy() const {
    auto* c = new InitListExpression(*static_cast<Expression*>(elements->copy()));
    c->setType(type);
    c->copyNodeInfo(*this);
    return c;
}

void InitListExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, elements);
}

DbType* InitListExpression::buildType() const { return elements->getType(0); }

// Accepts a constant under any number of minus signs, such as -3; every other operator, as in 2 +
// 1, makes the expression non-constant even if its operands are constants.
int isConstantExpression(Expression& e) {
    if (e.isA() == ISA_CONST_EXPRESSION) return 1;
    if (e.isA() == ISA_UNARY_OP_EXPRESSION) {
        auto& u = static_cast<UnaryOpExpression&>(e);
        return u.opCode == MINUS_T && isConstantExpression(*u.operand);
    }
    return 0;
}

// Nested lists are checked by recursion: { 1, { -2, 3 } } is constant, { 1, { x } } is not, and an
// empty list is.
int InitListExpression::isConstantList() {
    ListExpressionIterator it(*elements);
    while (it) {
        Expression* e = it++;
        if (e->isA() == ISA_INIT_LIST_EXPRESSION) {
            if (!static_cast<InitListExpression*>(e)->isConstantList()) return 0;
        } else if (!isConstantExpression(*e)) {
            return 0;
        }
    }
    return 1;
}

// Whether the class has a constructor of its own: its objects are made by
// it, never member by member.
static bool hasConstructor(DbSymbol* cls) {
    for (DbSymbol* f = cls->nextInFile(); f; f = f->nextInFile()) {
        DbSymbol* owner = memberFunctionClass(f);
        // The helper answers for constructors and destructors alike; the leading '~' tells them
        // apart. A class with only a destructor is still initialized member by member.
        if (owner && owner->identity() == cls->identity() && isConstructorOrDestructor(f) &&
            f->identifier()[0] != '~')
            return true;
    }
    return false;
}

// The members of the structure, class or union behind t (typedef names,
// references and tag names seen through), in declaration order; a union
// gives its first member only, the one a list initializes, and a class
// with a constructor none (a list does not initialize it member by member),
// unless every member is asked for. Tag symbols may be typeless: their fields are then
// the field symbols that name the tag as owner, which follow the tag in
// the file.
static bool aggregateFields(DbType* t, std::vector<DbSymbol*>* out, bool everyMember = false) {
    // out may be null when only the answer counts. False means no aggregate and leaves out
    // untouched; true with no fields added is an aggregate without members.
    for (int guard = 0; t && guard < 16; guard++) {
        DbType* tt = t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr);
        if (!tt) return false;
        switch (tt->variant()) {
            case T_CLASS: {
                DbSymbol* tag = structTag(tt);
                // The refusal makes InitTarget::isScalar() true for such a class: its object takes
                // one initializer as a whole.
                if (tag && !everyMember && hasConstructor(tag)) return false;
            }
                [[fallthrough]];
            case T_STRUCT:
            case T_UNION:
                for (DbSymbol* s = tt->firstField(); s; s = s->nextField()) {
                    if (out) out->push_back(s);
                    if (tt->variant() == T_UNION && !everyMember) break;
                }
                return true;
            case T_DERIVED_TYPE: {
                DbSymbol* sym = tt->typeName();
                if (!sym) return false;
                int kind = sym->variant();
                if (kind == CLASS_SYMB && !everyMember && hasConstructor(sym)) return false;
                if (kind != STRUCT_SYMB && kind != CLASS_SYMB && kind != UNION_SYMB) {
                    DbType* next = sym->type();
                    // A name whose type is itself leads nowhere, so the walk stops here instead of
                    // using up its rounds.
                    if (next == tt) return false;
                    t = next;
                    break;
                }
                // A tag with a type of its own is followed to it. Only a tag without one, or whose
                // type is this same type, has its fields searched in the file.
                if (sym->type() && sym->type() != tt) {
                    t = sym->type();
                    break;
                }
                for (DbSymbol* f = sym->nextInFile(); f; f = f->nextInFile()) {
                    if (f->variant() != FIELD_SYMB) continue;
                    DbSymbol* owner = f->owner();
                    if (!owner || owner->identity() != sym->identity()) continue;
                    if (out) out->push_back(f);
                    if (kind == UNION_SYMB && !everyMember) break;
                }
                return true;
            }
            case T_DESCRIPT:
                t = tt->baseType();
                break;
            default:
                return false;
        }
    }
    return false;
}

DbSymbol* classWithConstructor(DbType* t) {
    for (int guard = 0; t && guard < 64; guard++) {
        DbType* tt = t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr);
        if (!tt) return nullptr;
        DbSymbol* tag = nullptr;
        switch (tt->variant()) {
            case T_ARRAY:
            case T_DESCRIPT:
                t = tt->baseType();
                // Goes on with the element type, so an array of objects answers with the class of
                // its elements.
                continue;
            case T_CLASS:
                tag = structTag(tt);
                break;
            case T_DERIVED_TYPE:
                tag = tt->typeName();
                break;
            default:
                return nullptr;
        }
        return tag && tag->variant() == CLASS_SYMB && hasConstructor(tag) ? tag : nullptr;
    }
    return nullptr;
}

static DbType* arrayType(DbType* t) {
    DbType* tt = t ? t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    return tt && tt->variant() == T_ARRAY ? tt : nullptr;
}

// Asks for every member, so all members of a union count, and those of a class with a constructor
// too. In a structure holding a structure with float x[2][3], the recursion enters the inner one
// and the array is peeled down to float.
bool holdsFloatingMembers(DbType* t, int depth) {
    std::vector<DbSymbol*> fields;
    if (!t || depth > 32 || !aggregateFields(t, &fields, true)) return false;
    for (DbSymbol* f : fields) {
        DbType* ft = f->type();
        while (DbType* at = arrayType(ft)) ft = at->baseType();
        if (isPdbFloat(ft, 0) || holdsFloatingMembers(ft, depth + 1)) return true;
    }
    return false;
}

bool holdsConstMembers(DbType* t, int depth) {
    std::vector<DbSymbol*> fields;
    while (DbType* at = arrayType(t)) t = at->baseType();
    if (!t || depth > 32 || !aggregateFields(t, &fields, true)) return false;
    for (DbSymbol* f : fields) {
        DbType* ft = f->type();
        while (DbType* at = arrayType(ft)) ft = at->baseType();
        if (!ft) continue;
        // A pointer is judged by its own qualifiers, so a pointer to const data is not const by
        // that alone. Another type is const when masking out the const descriptor gives a
        // different type.
        bool own = ft->variant() == T_POINTER
            ? (ft->qualifiers() & DECL_SPEC_CONST) != 0
            : ft->maskDescriptors(~DECL_SPEC_CONST, TYPE_FOLLOW_NONE, nullptr) != ft;
        if (own || holdsConstMembers(ft, depth + 1)) return true;
    }
    return false;
}

bool InitTarget::isScalar() const {
    return type && dims == 0 && !arrayType(type) && !aggregateFields(type, nullptr);
}

bool InitTarget::isFloating() const { return type && dims == 0 && isPdbFloat(type, 0); }

bool InitTarget::isArray() const { return type && (dims || arrayType(type)); }

// Null for an array, a scalar, a position out of range, and for any but the first member of a
// union.
DbSymbol* InitTarget::field(int i) const {
    if (!type || dims || arrayType(type)) return nullptr;
    std::vector<DbSymbol*> fields;
    if (!aggregateFields(type, &fields)) return nullptr;
    return i >= 0 && i < int(fields.size()) ? fields[i] : nullptr;
}

// One array type holds all its dimensions, and dims 0 on it means none is entered yet. For double
// a[2][3] the first step keeps the type with dims 1, the second gives double with dims 0. Without
// such a member the result has no type, and stepping further from it stays there.
InitTarget InitTarget::element(int i) const {
    InitTarget r;
    if (!type) return r;
    if (DbType* at = arrayType(type)) {
        int n = dims ? dims : at->dimensionCount();
        if (n > 1) {
            r.type = at;
            r.dims = n - 1;
        } else {
            r.type = at->baseType();
        }
        return r;
    }
    if (DbSymbol* f = field(i)) r.type = f->type();
    return r;
}

// The value of the enumerator e, as its enum's list gives it: its own
// value, or one more than the enumerator's before it; -1 when not known.
static long enumeratorValue(DbSymbol* e) {
    DbSymbol* tag = e->owner();
    DbStatement* decl = tag ? e->declaredInStmt() : nullptr;
    if (!tag || tag->variant() != ENUM_SYMB || !decl) return -1;
    // Starting at -1 gives the first enumerator 0: in enum { A, B = 5, C } the values run 0, 5, 6.
    long v = -1;
    for (DbExpression* l = decl->expr(0); l && l->variant() == EXPR_LIST; l = l->rhs()) {
        DbExpression* ref = l->lhs();
        if (!ref) return -1;
        if (ref->variant() == ASSIGN_OP) {
            DbExpression* value = ref->rhs();
            // A value that is no plain integer ends the search, because the enumerators after it
            // may count on from it.
            if (!value || !value->isInteger()) return -1;
            v = value->valueInteger();
            ref = ref->lhs();
        } else {
            v++;
        }
        if (ref && ref->variant() == VAR_REF && ref->symbol() == e) return v;
    }
    return -1;
}

long InitTarget::count() const {
    if (!type) return -1;
    if (DbType* at = arrayType(type)) {
        int all = at->dimensionCount();
        // The number of dimensions already entered, which are skipped in the range list. For
        // double a[2][3] with dims 1 this is 2 - 1 = 1, so the bound read is 3; with dims 0 it is
        // 0 and the bound is 2.
        int outer = all - (dims ? dims : all);
        DbExpression* range = at->dimensions();
        for (int k = 0; range && k < outer; k++) range = range->rhs();
        DbExpression* bound = range ? range->lhs() : nullptr;
        if (!bound) return -1;
        std::string text;
        unparseConst(&text, bound);
        char* end = nullptr;
        // Base 0 reads decimal, octal and hexadecimal spellings. The whole text has to be used up,
        // so a bound such as N + 1 is not taken for a number and ends as -1.
        long n = std::strtol(text.c_str(), &end, 0);
        if (!text.empty() && end && *end == '\0' && n >= 0) return n;
        // An extent named by an enumerator (enum { N = 3 }; double w[N];).
        DbSymbol* e = bound->variant() == VAR_REF ? bound->symbol() : nullptr;
        return e && e->variant() == FIELD_SYMB ? enumeratorValue(e) : -1;
    }
    // Counts only what a list fills: 1 for a union with members, however many it has, and -1 for a
    // class with a constructor.
    std::vector<DbSymbol*> fields;
    if (!aggregateFields(type, &fields)) return -1;
    return long(fields.size());
}

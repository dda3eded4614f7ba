#include "translator/ast/symbols/Type.h"

#include <cstring>

#include "pdb/classes/dbclasses.h"
#include "translator/ast/Node.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/driver/StateManager.h"

namespace {

const char* const kActiveTypeName = "DERIV_TYPE";

DbSymbol* derivedName(DbType* t) { return t && t->variant() == T_DERIVED_TYPE ? t->typeName() : nullptr; }

// The innermost type f of t, with the level p1 directly above it and p2
// above p1 (NULL where there is none).
void walkLevels(DbType* t, DbType*& f, DbType*& p1, DbType*& p2) {
    f = t;
    p1 = p2 = nullptr;
    while (DbType* b = f->baseType()) {
        p2 = p1;
        p1 = f;
        f = b;
    }
}

void setBase(DbType* t, DbType* base) { t->setBaseType(base); }

// A descriptor reduced to its typedef bit, or the type below it when it
// has no such bit.
DbType* reducedDescriptor(DbType* p1) {
    return p1->getTrueType(DECL_SPEC_TYPEDEF, TYPE_FOLLOW_NONE, nullptr);
}

} // namespace

DbSymbol* structTag(DbType* t) {
    DbStatement* d = t->declaration();
    if (DbSymbol* s = d ? d->symbol() : nullptr) return s;
    return t->nameSymbol();
}

DbType* getSimpleType(int typeCode) { return DbTypeAtomic(typeCode); }

int isPdbFloat(DbType* t, int mask) {
    if (!t) return 0;
    DbType* e = t->getTrueType(mask, TYPE_FOLLOW_ALL, nullptr);
    if (!e) return 0;
    if (e->variant() == T_FUNCTION) return isPdbFloat(e->baseType(), mask);
    return Type::isActiveType(e) || e->variant() == T_FLOAT || e->variant() == T_DOUBLE;
}

int isPdbActive(DbType* t, int noStruct) {
    if (!t) return 0;
    DbType* e = t->getTrueType(0, TYPE_FOLLOW_ALL, StateManager::isNoFollowTypeName);
    if (!e) return 0;
    if (e->variant() == T_FUNCTION) return isPdbActive(e->baseType(), 0);
    if (Type::isActiveType(e) || e->variant() == T_FLOAT || e->variant() == T_DOUBLE) return 1;
    return noStruct ? 0 : isPdbFloatStruct(e);
}

namespace {
// A dereferenced pointer's type is a pointer record of negative
// indirection, which the type walks resolve to the pointee.
int isValueType(DbType* t) {
    if (Type::isType(t, T_POINTER)) return t->indirection() < 0;
    return t && !Type::isType(t, T_ARRAY) && !Type::isType(t, T_FUNCTION) && !Type::isType(t, T_REFERENCE);
}
} // namespace

int isPdbSingleFloat(DbType* t) {
    if (!isValueType(t)) return 0;
    DbType* e = t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr);
    return e && e->variant() == T_FLOAT ? 1 : 0;
}

DbType* plainFloatingType(DbType* t) {
    if (!isValueType(t) || !isPdbFloat(t, 0)) return t;
    DbType* e = t->getTrueType(DECL_SPEC_LONG, TYPE_FOLLOW_ALL, nullptr);
    return e && !Type::isActiveType(e) ? e : t;
}

int isPdbFloatStruct(DbType* t) {
    if (!t || (t->variant() != T_STRUCT && t->variant() != T_UNION)) return 0;
    DbSymbol* tag = structTag(t);
    return tag && isPdbFlag(tag, SYM_ACTIVE_STRUCT) ? 1 : 0;
}

DbType* isPdbFuncPtrType(DbType* t) {
    for (DbType* c = t; c; c = c->baseType()) {
        DbType* b = c->baseType();
        if (!b) return nullptr;
        if (c->variant() == T_POINTER && b->variant() == T_FUNCTION) return c;
    }
    return nullptr;
}

int isPdbFunctionType(DbType* t) {
    DbType* e = t ? t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    return e && e->variant() == T_FUNCTION ? 1 : 0;
}

DbType* getPdbFundType(DbType* t, int stopAtDescriptor) {
    if (!t) return nullptr;
    DbType* c = t;
    while (DbType* b = c->baseType()) {
        if (stopAtDescriptor && c->variant() == T_DESCRIPT && !b->baseType()) break;
        c = b;
    }
    return c;
}

DbType* getPdbFundType(DbExpression* e, int stopAtDescriptor) {
    if (e && e->type()) return getPdbFundType(e->type(), stopAtDescriptor);
    DbSymbol* s = e ? e->symbol() : nullptr;
    if (s && s->identifier() && s->identifier()[0] != '.') return getPdbFundType(s->type(), 0);
    internalError("expression without type or symbol in getPdbFundType");
}

DbType* processPdbType(DbType* t) {
    if (!t) return t;
    DbType *f, *p1, *p2;
    walkLevels(t, f, p1, p2);
    // A typedef name of a function type (func_t *f) is converted where the
    // typedef stands; the name itself is written as it is.
    if (f->variant() == T_DERIVED_TYPE) {
        DbType* named = f->getTrueType(0, TYPE_FOLLOW_ALL, nullptr);
        if (named && named->variant() == T_FUNCTION) return t;
    }
    if (isPdbFloat(f, 0)) {
        DbType* result = t->duplicate();
        walkLevels(result, f, p1, p2);
        DbType* a = Type::getActiveType();
        if (p1 && p1->variant() == T_DESCRIPT) {
            DbType* r = reducedDescriptor(p1);
            if (r && r->variant() == T_DESCRIPT) {
                setBase(r, a);
                a = r;
            }
        } else {
            p2 = p1;
        }
        if (p2) {
            setBase(p2, a);
            return result;
        }
        return a;
    }
    if (f->variant() == T_DERIVED_TYPE && p1 && p1->variant() == T_DESCRIPT && isPdbActive(p1, 0)) {
        // Reduced on a copy: the given type may be shared by other
        // declarations that must keep their descriptors.
        DbType* result = t->duplicate();
        walkLevels(result, f, p1, p2);
        DbType* r = reducedDescriptor(p1);
        if (p2) {
            setBase(p2, r);
            return result;
        }
        return r;
    }
    return t;
}

int Type::isType(DbType* t, int code) { return t && t->variant() == code; }

DbType* Type::addType(DbType* base, int code) { return new DbType(code, nullptr, base); }

DbType* Type::getActiveType() {
    SymbolState& run = SymbolState::ofRun();
    if (run.activeType && run.activeCount >= run.validCount) return run.activeType;
    DbSymbol* tag = new DbSymbol(STRUCT_SYMB, kActiveTypeName);
    // No type and no scope: typedef walks stop at the active type instead of
    // following the int a new symbol is given, and its text is the bare
    // name (the header defines DERIV_TYPE as a typedef, not a tag).
    tag->setType(nullptr);
    tag->setScope(nullptr);
    SymbolTable::noPrefix(tag);
    run.activeType = new DbType(T_DERIVED_TYPE, tag);
    run.activeCount = run.validCount;
    return run.activeType;
}

int Type::isActiveType(DbType* t) {
    DbSymbol* name = derivedName(t);
    const char* id = name ? name->identifier() : nullptr;
    return id && strcmp(id, kActiveTypeName) == 0;
}

int Type::isTypedef(DbType* t) {
    return isType(t, T_DESCRIPT) && (t->modifiers() & DECL_SPEC_TYPEDEF) ? 1 : 0;
}

int Type::isReferenceType(DbType* t) { return isType(t, T_REFERENCE); }

DbSymbol* Type::isClassType(DbType* t) {
    DbSymbol* name = derivedName(t);
    return name && name->variant() == CLASS_SYMB ? name : nullptr;
}

void Type::resetActiveType() {
    SymbolState::ofRun().activeType = nullptr;
    SymbolState::ofRun().activeCount = 0;
}

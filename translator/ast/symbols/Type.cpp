#include "translator/ast/symbols/Type.h"

#include <cstring>

#include "pdb/classes/dbclasses.h"
#include "pdb/lowlevel/types.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/Node.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/Driver.h"

int g_validCount = 0;

DbType* Type::activeType = nullptr;
int Type::activeCount = 0;

namespace {

const char* const kActiveTypeName = "DERIV_TYPE";

// The template set is loaded on first use; later calls only reset the
// shared buffer.
void ensureUnparser() {
    static bool loaded = false;
    if (!loaded) {
        Init_Unparser();
        loaded = true;
    }
}

// The tag symbol of a struct or union type: the symbol of its declaring
// statement, else the symbol that names the record.
DbSymbol* structTag(DbType* t) {
    data_type* r = t->record();
    bfnd* d = TYPE_DECLARATION(r);
    if (d && d->symbol) return SymbMapping(d->symbol);
    return r->name ? SymbMapping(r->name) : nullptr;
}

DbSymbol* derivedName(DbType* t) {
    return t && t->variant() == T_DERIVED_TYPE ? SymbMapping(TYPE_TYPE_SYMBOL(t->record())) : nullptr;
}

int cplusplus() { return g_tavo.stateManager.isOption(OPT_CPLUSPLUS); }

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

void setBase(DbType* t, DbType* base) { TYPE_BASE_TYPE(t->record()) = base->record(); }

// A descriptor reduced to its typedef bit, or the type below it when it
// has no such bit.
DbType* reducedDescriptor(DbType* p1) { return p1->getTrueType(0x1000, 0, nullptr); }

void emit(std::string* buf, const std::string& text) {
    if (buf)
        buf->append(text);
    else
        Unparser::outAppend(nullptr, "%s", text.c_str());
}

} // namespace

DbType* getSimpleType(int typeCode) { return TypeMapping(GetAtomicType(typeCode)); }

int isPdbFloat(DbType* t, int mask) {
    if (!t) return 0;
    DbType* e = t->getTrueType(mask, 3, nullptr);
    if (!e) return 0;
    if (e->variant() == T_FUNCTION) return isPdbFloat(e->baseType(), mask);
    return Type::isActiveType(e) || e->variant() == T_FLOAT || e->variant() == T_DOUBLE;
}

int isPdbActive(DbType* t, int noStruct) {
    if (!t) return 0;
    DbType* e = t->getTrueType(0, 3, StateManager::isNoFollowTypeName);
    if (!e) return 0;
    if (e->variant() == T_FUNCTION) return isPdbActive(e->baseType(), 0);
    if (Type::isActiveType(e) || e->variant() == T_FLOAT || e->variant() == T_DOUBLE) return 1;
    return noStruct ? 0 : isPdbFloatStruct(e);
}

namespace {
// A dereferenced pointer's type is a pointer record of negative
// indirection, which the type walks resolve to the pointee.
int isValueType(DbType* t) {
    if (Type::isType(t, T_POINTER)) return TYPE_INDIRECTION(t->record()) < 0;
    return t && !Type::isType(t, T_ARRAY) && !Type::isType(t, T_FUNCTION) && !Type::isType(t, T_REFERENCE);
}
} // namespace

int isPdbSingleFloat(DbType* t) {
    if (!isValueType(t)) return 0;
    DbType* e = t->getTrueType(0, 3, nullptr);
    return e && e->variant() == T_FLOAT ? 1 : 0;
}

DbType* plainFloatingType(DbType* t) {
    if (!isValueType(t) || !isPdbFloat(t, 0)) return t;
    DbType* e = t->getTrueType(0x200, 3, nullptr);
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
        DbType* named = f->getTrueType(0, 3, nullptr);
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

std::string typeText(DbType* t, int activeForm, int funcPtrForm) {
    std::string out;
    if (!t) return out;
    if (activeForm) {
        // Descriptors over a floating type go too: long double must become
        // the active type, not "long DERIV_TYPE".
        t = processPdbType(t);
        activeForm = 0;
    }
    if (t->variant() == T_STRUCT || t->variant() == T_UNION) {
        out = t->variant() == T_STRUCT ? "struct " : "union ";
        DbSymbol* tag = structTag(t);
        if (tag && tag->identifier()) out += tag->identifier();
        return out;
    }
    if (t->variant() == T_DESCRIPT) {
        static const struct {
            int bit;
            const char* word;
        } words[] = {{0x1000, "typedef "}, {0x40, "unsigned "}, {0x80, "signed "},
                     {0x200, "long "},     {0x100, "short "},   {0x10000, "register "},
                     {0x800, "const "},    {0x20000, "short "}, {0x400, "volatile "}};
        int bits = TYPE_DECL_BITS(t->record());
        for (const auto& w : words)
            if (bits & w.bit) out += w.word;
        out += typeText(t->baseType(), activeForm, 0);
        return out;
    }
    ensureUnparser();
    Reset_Unparser2(1000);
    const char* p = Tool_Unparse_Type(t->record(), 0);
    std::string text = p ? p : "";
    if (!cplusplus()) {
        DbSymbol* name = derivedName(getPdbFundType(t, 0));
        const char* id = name ? name->identifier() : nullptr;
        if (name && !(id && strcmp(id, kActiveTypeName) == 0)) {
            const char* keyword = nullptr;
            switch (name->variant()) {
                case STRUCT_SYMB:
                    keyword = "struct";
                    break;
                case UNION_SYMB:
                    keyword = "union";
                    break;
                case ENUM_SYMB:
                    keyword = "enum";
                    break;
                case TYPENAME_SYMB:
                    break;
                default:
                    internalError("derived type named by a symbol of an unknown kind");
            }
            if (keyword) {
                std::string k = keyword;
                bool present = text.compare(0, k.size() + 1, k + " ") == 0 ||
                    text.find(" " + k + " ") != std::string::npos;
                if (!present) out += k + " ";
            }
        }
    }
    if (funcPtrForm && isPdbFuncPtrType(t)) {
        out += text.substr(0, text.find('*'));
        out += "(*)()";
    } else {
        out += text;
    }
    out += " ";
    return out;
}

void unparseType(std::string* buf, DbType* t, int activeForm, int funcPtrForm) {
    emit(buf, typeText(t, activeForm, funcPtrForm));
}

std::string unparseStmt(DbStatement* s) {
    if (!s) return std::string();
    ensureUnparser();
    Reset_Unparser2(10000);
    const char* p = Tool_Unparse_Bif(s->record());
    return p ? p : "";
}

void unparseConst(std::string* buf, DbExpression* e) {
    if (!e) return;
    ensureUnparser();
    Reset_Unparser2(200);
    const char* p = Tool_Unparse2_LLnode(e->record());
    emit(buf, p ? p : "");
}

int Type::isType(DbType* t, int code) { return t && t->variant() == code; }

DbType* Type::addType(DbType* base, int code) { return new DbType(code, nullptr, base); }

DbType* Type::getActiveType() {
    if (activeType && activeCount >= g_validCount) return activeType;
    DbSymbol* tag = new DbSymbol(STRUCT_SYMB, kActiveTypeName);
    // No type and no scope: typedef walks stop at the active type instead of
    // following the int a new symbol is given, and its text is the bare
    // name (the header defines DERIV_TYPE as a typedef, not a tag).
    tag->record()->type = nullptr;
    tag->record()->scope = nullptr;
    SymbolTable::noPrefix(tag);
    activeType = new DbType(T_DERIVED_TYPE, tag);
    activeCount = g_validCount;
    return activeType;
}

int Type::isActiveType(DbType* t) {
    DbSymbol* name = derivedName(t);
    const char* id = name ? name->identifier() : nullptr;
    return id && strcmp(id, kActiveTypeName) == 0;
}

int Type::isTypedef(DbType* t) {
    return isType(t, T_DESCRIPT) && (TYPE_DECL_BITS(t->record()) & 0x1000) ? 1 : 0;
}

int Type::isReferenceType(DbType* t) { return isType(t, T_REFERENCE); }

DbSymbol* Type::isClassType(DbType* t) {
    DbSymbol* name = derivedName(t);
    return name && name->variant() == CLASS_SYMB ? name : nullptr;
}

void Type::resetActiveType() {
    activeType = nullptr;
    activeCount = 0;
}

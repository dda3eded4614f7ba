#include "translator/ast/expr/CallExpression.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/Statement.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/IfExpression.h"
#include "translator/ast/expr/InitListExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"
#include "translator/driver/StateManager.h"

int CallExpression::shouldConvert() {
    if (!isActive() || isFlag(NODE_NO_PROC_CONVERT)) return 0;
    if (Type::isReferenceType(getType(0))) return 0;
    // Only a floating result moves into the first argument; a call of a
    // function returning a structure keeps its value.
    if (!isFloatingResultType(getType(0))) return 0;
    return isUntranslated() ? 0 : 1;
}

CallExpression* CallExpression::toProc(Expression& target) {
    target.setFlag(NODE_NO_VALUE_WRAP);
    Expression* first = isIntrinsic() ? &target : new AddressExpression(target);
    addFirstArg(*first);
    setType(getSimpleType(T_VOID));
    procForm = 1;
    return this;
}

namespace {
// Pointer or array levels over a floating type (levels counted in *levels).
DbType* pointeeType(DbType* t, int* levels) {
    *levels = 0;
    DbType* u = t ? t->getTrueType(TYPE_KEEP_ALL_SPECIFIERS, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    while (u && (Type::isType(u, T_POINTER) || Type::isType(u, T_ARRAY))) {
        ++*levels;
        DbType* b = u->baseType();
        u = b ? b->getTrueType(TYPE_KEEP_ALL_SPECIFIERS, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    }
    return u;
}

// Whether the data at the end of the pointer levels of t are const (const
// double *), through typedef names.
bool constPointee(DbType* t) {
    bool qualified = false;
    for (int depth = 0; t && depth < 64; depth++) {
        if (t->variant() == T_POINTER || t->variant() == T_ARRAY) {
            qualified = false;
        } else if (t->variant() == T_DESCRIPT) {
            if (t->modifiers() & DECL_SPEC_CONST) qualified = true;
        } else if (t->variant() == T_DERIVED_TYPE) {
            DbSymbol* name = t->typeName();
            t = name ? name->type() : nullptr;
            continue;
        }
        t = t->baseType();
    }
    return qualified;
}
} // namespace

// An untranslated function reads plain floating-point values through its
// pointer parameters; active data there are objects of the active type, so
// the call could only compute garbage. A void* parameter (memcpy, fwrite)
// moves bytes and passes; the variadic part is checkVariadicArgs's.
void CallExpression::checkUntranslatedArgs(CanonicalState& cs) {
    ListExpression* l = argList();
    DbFunctionSymb* f = isDbFunctionSymb(getSymbol());
    if (!l || !f) return;
    int n = f->paramListLength();
    for (int i = 0; i < n && i < l->getCount(); i++) {
        DbSymbol* p = f->param(i);
        if (!p) continue;
        if (p->identifier() && std::strcmp(p->identifier(), "...") == 0) break;
        int levels = 0;
        DbType* pbase = pointeeType(p->type(), &levels);
        if (levels == 0 || !isPdbFloat(pbase, 0)) continue;
        Expression& e = l->get(i);
        if (e.isInactive()) continue;
        DbType* abase = pointeeType(e.getType(0), &levels);
        if (levels == 0 || !isPdbActive(abase, 1)) continue;
        std::string place = sourcePlace(cs);
        const char* name = getSymbol()->identifier();
        // What the function does with the data, as its parameter's type
        // says: through a pointer to const it reads them, else it writes
        // them (sincos its results).
        bool reads = constPointee(p->type());
        bool sincos = std::strncmp(name, "sincos", 6) == 0;
        fatalAt(place,
                "argument %d of %s points to active floating-point data, which %s %s as plain numbers "
                "through that pointer: tavo does not translate it%s",
                i + 1, name, name, reads ? "reads" : "writes (and may read)",
                sincos ? "; compute the two results with sin and cos" : "");
    }
}

namespace {
// The conversions of a printf-family format written as a string literal
// (pieces joined), one letter for each argument they take in order ('*'
// for a width or precision): empty when the text is not a plain literal
// or uses a form this reading does not follow (positions, escapes that may
// spell a '%').
std::string formatConversions(Expression& e) {
    if (e.isA() != ISA_CONST_EXPRESSION) return std::string();
    std::string text = static_cast<const char*>(static_cast<ConstExpression&>(e).text);
    std::string fmt;
    bool in = false;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (!in) {
            if (c == '"')
                in = true;
            else if (c != ' ' && c != '\t' && c != '\n')
                return std::string();
            continue;
        }
        if (c == '"') {
            in = false;
        } else if (c == '\\') {
            if (i + 1 >= text.size()) return std::string();
            char n = text[++i];
            if ((n >= '0' && n <= '7') || n == 'x' || n == 'u' || n == 'U') return std::string();
            fmt += 'e';
        } else {
            fmt += c;
        }
    }
    if (in || fmt.empty()) return std::string();
    std::string convs;
    for (size_t i = 0; i < fmt.size(); i++) {
        if (fmt[i] != '%') continue;
        if (++i < fmt.size() && fmt[i] == '%') continue;
        while (i < fmt.size() && std::strchr("-+ #0'", fmt[i])) i++;
        if (i < fmt.size() && fmt[i] == '*') convs += '*', i++;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') i++;
        if (i < fmt.size() && fmt[i] == '$') return std::string();
        if (i < fmt.size() && fmt[i] == '.') {
            i++;
            if (i < fmt.size() && fmt[i] == '*') convs += '*', i++;
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') i++;
        }
        while (i < fmt.size() && std::strchr("hlLqjzt", fmt[i])) i++;
        if (i >= fmt.size() || !std::isalpha(static_cast<unsigned char>(fmt[i]))) return std::string();
        convs += fmt[i];
    }
    return convs;
}
} // namespace

// Whether argument i of a library printf-family call is printed by %p: the
// pointer's value is printed, no data are read through it.
int CallExpression::printsPointerValue(int i) const {
    static const char* const names[] = {"printf", "fprintf", "sprintf", "snprintf", "dprintf", "asprintf"};
    ListExpression* l = argList();
    DbSymbol* s = getSymbol();
    int from = variadicFrom();
    if (!l || !s || !s->identifier() || !isUntranslated() || from < 1 || i < from || i >= l->getCount())
        return 0;
    bool family = false;
    for (const char* n : names) family = family || std::strcmp(s->identifier(), n) == 0;
    if (!family) return 0;
    std::string convs = formatConversions(l->get(from - 1));
    size_t k = static_cast<size_t>(i - from);
    return k < convs.size() && convs[k] == 'p' ? 1 : 0;
}

// The `...` part of a call is read by library code only (sscanf's, or
// vsnprintf's through a translated function's va_list, since va_arg is not
// translated): it takes plain values, so a pointer to active data there
// would have plain numbers read or written in objects of the active type.
void CallExpression::checkVariadicArgs(CanonicalState& cs) {
    ListExpression* l = argList();
    int from = variadicFrom();
    if (!l || from < 0) return;
    for (int i = from; i < l->getCount(); i++) {
        Expression& e = l->get(i);
        int levels = 0;
        DbType* abase = pointeeType(e.getType(0), &levels);
        if (e.isInactive() || levels == 0 || !isPdbActive(abase, 1) || printsPointerValue(i)) continue;
        std::string place = sourcePlace(cs);
        const char* name = getSymbol()->identifier();
        fatalAt(place,
                "argument %d of %s points to active floating-point data in the variable part of the "
                "call, where library code reads or writes plain numbers: tavo cannot translate it",
                i + 1 - procForm, name);
    }
}

namespace {
// Whether e points to active floating-point data, or to a structure holding
// floating members that are active (through casts to void * and the like,
// at any level of pointers).
bool pointsToActive(Expression& e) {
    Expression* x = &e;
    while (x->isA() == ISA_CAST_EXPRESSION) x = static_cast<CastExpression*>(x)->operand;
    if (x->isInactive()) return false;
    int levels = 0;
    DbType* base = pointeeType(x->getType(0), &levels);
    if (levels == 0 || !base) return false;
    return isPdbActive(base, 1) || holdsFloatingMembers(base);
}

// Whether parameter p takes a pointer to const data, which the function
// only reads.
bool readsOnly(DbSymbol* p) {
    DbType* t =
        p && p->type() ? p->type()->getTrueType(TYPE_KEEP_ALL_SPECIFIERS, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    if (!t || !Type::isType(t, T_POINTER)) return false;
    DbType* b = t->baseType();
    return b && b->maskDescriptors(~DECL_SPEC_CONST, TYPE_FOLLOW_NONE, nullptr) != b;
}
} // namespace

// Under -m assoc a derivative belongs to the address of its value, and a
// library function that writes, moves or sorts active data through a
// pointer (memcpy, memmove, qsort, fread, realloc) leaves the derivatives
// where they were. Reading through a pointer to const, and free, which
// ends the object, pass.
void CallExpression::checkAssocArgs(CanonicalState& cs) {
    if (runview::options().getMapModel() != MAP_MODEL_ASSOC) return;
    ListExpression* l = argList();
    DbFunctionSymb* f = isDbFunctionSymb(getSymbol());
    const char* name = getSymbol() ? getSymbol()->identifier() : nullptr;
    if (!l || !name || std::strcmp(name, "free") == 0) return;
    int n = f ? f->paramListLength() : 0;
    bool variadic = false;
    for (int i = 0; i < l->getCount(); i++) {
        DbSymbol* p = i < n && !variadic ? f->param(i) : nullptr;
        if (p && p->identifier() && std::strcmp(p->identifier(), "...") == 0) {
            variadic = true;
            p = nullptr;
        }
        if (readsOnly(p) || !pointsToActive(l->get(i)) || printsPointerValue(i)) continue;
        std::string place = sourcePlace(cs);
        fatalAt(place,
                "argument %d of %s points to active data: under -m assoc its derivatives stay at their "
                "addresses, where the library function does not write them",
                i + 1, name);
    }
}

int CallExpression::takesPlainValue(int i) const {
    DbFunctionSymb* f = isDbFunctionSymb(getSymbol());
    // A call through a pointer: its declarator recorded the parameters of
    // inactive type names.
    if (!f) return isPdbPlainParam(paramMaskSymbol(), i);
    if (i >= f->paramListLength()) return 0;
    DbSymbol* p = f->param(i);
    if (!p || !p->type() || (p->identifier() && std::strcmp(p->identifier(), "...") == 0)) return 0;
    // A parameter of an inactive type name (InactiveDouble) is a plain
    // value as an int one is.
    return (isPdbFloat(p->type(), 0) && isPdbActive(p->type(), 1)) || Type::isClassType(p->type()) ? 0 : 1;
}

int CallExpression::takesReference(int i) const {
    DbFunctionSymb* f = isDbFunctionSymb(getSymbol());
    if (!f || i < 0 || i >= f->paramListLength()) return 0;
    DbSymbol* p = f->param(i);
    return p && Type::isReferenceType(p->type());
}

void CallExpression::pullArgs(CanonicalState& cs) {
    ListExpression* l = argList();
    if (!l) return;
    if (isUntranslated()) {
        // The callee is written by no one but its library: it takes plain
        // values, so active floating arguments go through the value wrapper
        // (variadic ones included) and nothing is copied into temporaries.
        for (int i = 0; i < l->getCount(); i++) {
            Expression& e = l->get(i);
            if (e.isActive() && e.isFloat())
                e.clearFlag(NODE_NO_VALUE_WRAP);
            else
                e.setFlag(NODE_NO_VALUE_WRAP);
        }
        checkUntranslatedArgs(cs);
        checkVariadicArgs(cs);
        checkAssocArgs(cs);
        return;
    }
    checkVariadicArgs(cs);
    int variadic = variadicFrom();
    // An intrinsic takes values under -j too: the run-time's derivative
    // macros compute its result.
    int byReference = runview::options().isOption(OPT_PASS_BY_REFERENCE) && !isInactive() &&
        !isFlag(NODE_NO_PROC_CONVERT) && !isIntrinsic();
    DbType* d = getSimpleType(T_DOUBLE);
    // Replacing the element just visited keeps its position, so the walk
    // by index goes on with the next argument.
    for (int i = 0; i < l->getCount(); i++) {
        Expression* e = &l->get(i);
        // The address this pass made of an argument, when a split
        // initialization's call is canonicalized again: done already.
        if (byReference && e->isA() == ISA_ADDRESS_EXPRESSION) continue;
        e->setFlag(NODE_NO_VALUE_WRAP);
        if (variadic >= 0 && i >= variadic) {
            // Library code reads the `...` part (the callee hands on its
            // va_list): an active value goes as its value.
            if (e->isActive() && e->isFloat()) e->clearFlag(NODE_NO_VALUE_WRAP);
            continue;
        }
        // A function (named, or a parameter of a typedef name of a function
        // type) goes as it is, whatever its result.
        if (e->isFunctionDesignator() || isPdbFunctionType(e->getType(0))) continue;
        Expression* r = nullptr;
        // A float parameter holds a float: a wider value (or an int) is
        // rounded into a float temporary, as the original's call converts it.
        int toFloat = isPdbSingleFloatParam(paramMaskSymbol(), i) && !isPdbSingleFloat(e->getType(0));
        if (toFloat && (e->isFlag(NODE_PROMOTE_TO_DOUBLE) || e->isActive())) {
            e->clearFlag(NODE_NO_VALUE_WRAP);
            r = e->pullRounded(cs);
            l->replace(*r, *e);
        } else if (e->isFlag(NODE_PROMOTE_TO_DOUBLE)) {
            // A value moved into a hoisted assignment is no longer an
            // argument: it is written as any operand is.
            e->clearFlag(NODE_NO_VALUE_WRAP);
            if (e->isA() == ISA_CONST_EXPRESSION || !e->isActive()) {
                // The temporary is a double; the value keeps its own type.
                DbType* old = e->getType(0);
                e->setType(d);
                r = e->pull(cs, nullptr);
                e->setType(old);
            } else {
                r = (new CastExpression(*e, d))->pull(cs, nullptr);
            }
            l->replace(*r, *e);
        } else if (e->isActive() && !e->isLvalue()) {
            e->clearFlag(NODE_NO_VALUE_WRAP);
            r = e->pull(cs, nullptr);
            l->replace(*r, *e);
        }
        if (r) {
            r->setFlag(NODE_NO_VALUE_WRAP);
            e = r;
        }
        if (e->isActive() && e->isFloat() && takesPlainValue(i)) {
            // An int parameter: the value converts there as in the
            // original; the derivative ends at the conversion.
            e->clearFlag(NODE_NO_VALUE_WRAP);
            continue;
        }
        if (byReference && !takesReference(i - procForm)) {
            if (r) {
                l->replace(*new AddressExpression(*r), *r);
            } else if (e->isActive()) {
                e->clearFlag(NODE_NO_VALUE_WRAP);
                Expression* t = e->pull(cs, nullptr);
                l->replace(*new AddressExpression(*t), *e);
            }
        }
    }
}

// Whether an object of type t cannot be assigned: it is const, itself or
// through typedef names and arrays, or it is a struct or union with such a
// member, at any depth (a library's `struct view { const double *d; const
// int n; };`). Tag symbols may be typeless: their fields are then the field
// symbols that name the tag as owner, which follow it in the file.
static bool unassignable(DbType* t, int depth) {
    for (int guard = 0; t && guard < 64 && depth < 16; guard++) {
        switch (t->variant()) {
            case T_DESCRIPT:
                if (t->modifiers() & DECL_SPEC_CONST) return true;
                t = t->baseType();
                break;
            case T_ARRAY:
                t = t->baseType();
                break;
            case T_POINTER:
                return (t->qualifiers() & DECL_SPEC_CONST) != 0;
            case T_STRUCT:
            case T_UNION:
                for (DbSymbol* f = t->firstField(); f; f = f->nextField())
                    if (unassignable(f->type(), depth + 1)) return true;
                return false;
            case T_DERIVED_TYPE: {
                DbSymbol* name = t->typeName();
                if (!name) return false;
                if (name->variant() == TYPENAME_SYMB) {
                    t = name->type();
                    break;
                }
                if (name->variant() != STRUCT_SYMB && name->variant() != UNION_SYMB) return false;
                if (name->type() && name->type() != t) {
                    t = name->type();
                    break;
                }
                for (DbSymbol* f = name->nextInFile(); f; f = f->nextInFile())
                    if (f->variant() == FIELD_SYMB && f->owner() &&
                        f->owner()->identity() == name->identity() && unassignable(f->type(), depth + 1))
                        return true;
                return false;
            }
            default:
                return false;
        }
    }
    return false;
}

// Whether t is a struct or union that cannot be assigned (see unassignable).
static bool unassignableRecord(DbType* type) {
    DbType* t = type;
    for (int guard = 0; t && guard < 64; guard++) {
        if (t->variant() == T_DESCRIPT) {
            t = t->baseType();
        } else if (t->variant() == T_DERIVED_TYPE && t->typeName() &&
                   t->typeName()->variant() == TYPENAME_SYMB) {
            t = t->typeName()->type();
        } else {
            break;
        }
    }
    if (!t) return false;
    bool record = t->variant() == T_STRUCT || t->variant() == T_UNION ||
        (t->variant() == T_DERIVED_TYPE && t->typeName() &&
         (t->typeName()->variant() == STRUCT_SYMB || t->typeName()->variant() == UNION_SYMB));
    return record && unassignable(type, 0);
}

// The statement holds a copy of the target; the parent gets the target
// itself, so each node stands in one place.
Expression* CallExpression::pull(CanonicalState& cs, Expression* target) {
    // An object a call returns is initialized in its temporary's
    // declaration: declared ahead and assigned, it would need a constructor
    // without arguments, and a const struct, or one with a const member,
    // could not be assigned at all.
    if (!target && !shouldConvert() &&
        (runview::options().isOption(OPT_CPLUSPLUS) ? Type::isClassType(getType(0)) != nullptr
                                                    : unassignableRecord(getType(0))))
        return cs.tempObject(getType(0), *this);
    if (!target) target = cs.tempVar(getType(0), "var", -1, 0);
    Expression* t = static_cast<Expression*>(target->copy());
    Expression* stmt =
        shouldConvert() ? static_cast<Expression*>(toProc(*t)) : new AssignExpression(*t, *this);
    cs.addPred(*new ExpressionStatement(*stmt));
    return target;
}

// The library function writes a plain double where the pointer points (the
// integral part of modf); the active object there takes that value with a
// zero derivative, since the result is piecewise constant.
Expression* CallExpression::pointerResults(CanonicalState& cs, int flags, Expression* target) {
    ListExpression* l = argList();
    if (!l || !isIntrinsic()) return nullptr;
    std::vector<Expression*> stores;
    for (int i = 0; i < l->getCount(); i++) {
        Expression& e = l->get(i);
        int levels = 0;
        DbType* pointee = pointeeType(e.getType(0), &levels);
        if (e.isInactive() || levels != 1 || !isPdbActive(pointee, 1)) continue;
        Expression* t = cs.tempVar(plainFloatingType(pointee), "var", -1, 1);
        bool address = e.isA() == ISA_ADDRESS_EXPRESSION;
        Expression* object = address ? static_cast<AddressExpression&>(e).operand : new DerefExpression(e);
        object->clearFlag(NODE_NO_VALUE_WRAP);
        stores.push_back(new AssignExpression(*object, copyExpr(*t)));
        l->replace(*new AddressExpression(*t), e);
        // The & of the argument goes; its operand is the store's target.
        if (address) cs.dropNode(e);
    }
    if (stores.empty()) return nullptr;
    checkArgs();
    pullArgs(cs);
    Expression* value = pull(cs, target);
    for (size_t k = 0; k < stores.size(); k++) {
        // Standing alone, the call keeps its value in the temporary and the
        // statement becomes the last assignment.
        if (k + 1 == stores.size() && !(flags & CANON_VALUE_USED)) {
            // The value (the target, when given) stands nowhere now.
            releaseTree(*value);
            return stores[k];
        }
        cs.addPred(*new ExpressionStatement(*stores[k]));
    }
    return value;
}

// The subscripts in a callee (tab[k](x), (*tab[k])(x), tab[k].f(x)) are
// evaluated before the call like any operand: a call in one takes its
// canonical form. What the callee designates stays in place, and so does
// a call that yields it (getf(x)(y), make(x).f(y), get(x)->f(y)), which
// takes its canonical form there: its value is a function, a structure or
// a pointer, never a floating value moved into a parameter.
static Expression* canonicalizeCallee(CanonicalState& cs, Expression* e) {
    switch (e->isA()) {
        case ISA_ARRAY_EXPRESSION:
            e->canonicalize(cs, 0, nullptr);
            return e;
        case ISA_CALL_EXPRESSION:
            return e->canonicalize(cs, 0, nullptr);
        case ISA_DEREF_EXPRESSION: {
            auto* d = static_cast<DerefExpression*>(e);
            d->operand = canonicalizeCallee(cs, d->operand);
            return e;
        }
        case ISA_MEMBER_EXPRESSION: {
            auto* m = static_cast<MemberExpression*>(e);
            m->object = canonicalizeCallee(cs, m->object);
            return e;
        }
        case ISA_CAST_EXPRESSION: {
            // ((double (*)(double)) p)(x): the type takes its translated
            // form; a function converted is a function value.
            auto* c = static_cast<CastExpression*>(e);
            c->canonicalizeDeclared(cs);
            if (c->operand->isFunctionDesignator())
                c->operand = c->operand->canonicalize(cs, CANON_VALUE_USED, nullptr);
            else
                c->operand = canonicalizeCallee(cs, c->operand);
            return e;
        }
        case ISA_LIST_EXPRESSION: {
            auto* l = static_cast<ListExpression*>(e);
            if (l->getCount() == 1) {
                Expression* inner = &l->get(0);
                Expression* r = canonicalizeCallee(cs, inner);
                if (r != inner) l->replace(*r, *inner);
            }
            return e;
        }
        default:
            return e;
    }
}

void CallExpression::canonicalizeOperands(CanonicalState& cs, int flags) {
    callee = canonicalizeCallee(cs, callee);
    if (isUntranslated()) {
        // A library function calls the functions it is given as they are.
        ListExpression* l = argList();
        for (int i = 0; l && i < l->getCount(); i++) {
            Expression* e = &l->get(i);
            if (e->isA() == ISA_ADDRESS_EXPRESSION) e = static_cast<AddressExpression*>(e)->operand;
            if (e->isFunctionDesignator()) e->setFlag(NODE_NO_PROC_CONVERT);
        }
    }
    // Each argument is an operand: a comma list in one is lowered, its
    // leading elements run before the call. Each goes round from the head
    // to the tail, since lowering may delete the node that stood there.
    if (ListExpression* l = argList()) {
        // Recorded once: a call canonicalized again holds canonical
        // arguments.
        int record = (isUntranslated() || variadicFrom() >= 0) && argValueTypes.empty();
        for (int n = l->getCount(); n > 0; n--) {
            Expression* e = &l->detachHead();
            if (record) argValueTypes.push_back(e->getType(0));
            l->addLastExpr(*canonicalizeOperand(cs, e, flags | CANON_VALUE_USED));
        }
    }
}

void CallExpression::canonicalizeArgs(CanonicalState& cs, int flags) {
    canonicalizeOperands(cs, flags);
    checkArgs();
    pullArgs(cs);
}

Expression* CallExpression::canonicalizeCall(CanonicalState& cs, int flags, Expression* target) {
    // Already in procedure form (a statement canonicalized again): its
    // arguments are canonical and its value is delivered.
    if (procForm) return this;
    cs.forwardFunction(getSymbol());
    if (isIntrinsic()) {
        const char* name = getPdbSymbolIdentifier(getSymbol());
        if (!hasDerivativeRule(name)) {
            std::string place = sourcePlace(cs);
            fatalAt(place,
                    "the call of %s: %s is listed under INTRINSIC_FUNCTIONS, but the run-time library has "
                    "no derivative rule for it; remove it from INTRINSIC_FUNCTIONS and write it in C in the "
                    "program, or list it under INACTIVE_FUNCTIONS if its derivative is zero",
                    name, name);
        }
    }
    canonicalizeOperands(cs, flags);
    if (Expression* r = pointerResults(cs, flags, target)) return r;
    // Hoisting may have replaced an argument by a temporary: mark again what
    // a floating parameter receives from a non-floating value.
    checkArgs();
    pullArgs(cs);
    int used = flags & CANON_VALUE_USED;
    // A void call has no value to keep, even in a context that uses one
    // (a comma list, return f(); in a void function).
    if (used && Type::isType(getType(0), T_VOID)) used = 0;
    if (used) return pull(cs, target);
    if (shouldConvert()) {
        if (!target) target = cs.tempVar(getType(0), "var", -1, 0);
        toProc(*target);
        return this;
    }
    if (target) return new AssignExpression(*target, *this);
    return this;
}

Expression* CallExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    return canonicalizeCall(cs, flags, target);
}

// An object returned by a call stays where it is (make().m()): held in a
// temporary, it would need a constructor without arguments.
Expression* MethodCallExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    if (!procForm) {
        int objectFlags = flags | CANON_VALUE_USED;
        if (object->isA() == ISA_CALL_EXPRESSION && Type::isClassType(object->getType(0)))
            objectFlags &= ~CANON_VALUE_USED;
        object = object->canonicalize(cs, objectFlags, nullptr);
    }
    return canonicalizeCall(cs, flags, target);
}

namespace {

// A call of a function tavo does not translate yields a value without
// derivative. Where an active argument's derivative would flow through it
// into an active value, the user is told, since a math function missing
// from the intrinsics looks just like one whose derivative is zero.
// `into` says whether the value of e flows into an active value: through
// floating arithmetic, ?: branches, floating casts, the last element of a
// comma list, intrinsic arguments and the floating parameters of translated
// functions; not through conditions, comparisons, subscripts, pointers or
// integer conversions.
void noteZeroDerivatives(CanonicalState& cs, Expression* e, int into) {
    if (!e || e->isNull()) return;
    switch (e->isA()) {
        case ISA_ASSIGN_EXPRESSION: {
            auto* a = static_cast<AssignExpression*>(e);
            noteZeroDerivatives(cs, a->lhs, 0);
            noteZeroDerivatives(cs, a->rhs, a->lhs->isActive() && a->lhs->isFloat());
            return;
        }
        case ISA_BINARY_OP_EXPRESSION: {
            auto* b = static_cast<BinaryOpExpression*>(e);
            int flows = into && !b->isIntegerOp() && b->isFloat();
            noteZeroDerivatives(cs, b->lhs, flows);
            noteZeroDerivatives(cs, b->rhs, flows);
            return;
        }
        case ISA_UNARY_OP_EXPRESSION: {
            auto* u = static_cast<UnaryOpExpression*>(e);
            noteZeroDerivatives(cs, u->operand, into && u->isFloat());
            return;
        }
        case ISA_STEP_EXPRESSION:
            noteZeroDerivatives(cs, static_cast<StepExpression*>(e)->operand, 0);
            return;
        case ISA_CAST_EXPRESSION: {
            auto* c = static_cast<CastExpression*>(e);
            noteZeroDerivatives(cs, c->operand, into && isFloatingResultType(c->getType(0)));
            return;
        }
        case ISA_IF_EXPRESSION: {
            auto* i = static_cast<IfExpression*>(e);
            noteZeroDerivatives(cs, i->cond, 0);
            noteZeroDerivatives(cs, i->thenExpr, into);
            noteZeroDerivatives(cs, i->elseExpr, into);
            return;
        }
        case ISA_LIST_EXPRESSION: {
            auto* l = static_cast<ListExpression*>(e);
            int n = l->getCount();
            for (int i = 0; i < n; i++) noteZeroDerivatives(cs, &l->get(i), into && i == n - 1);
            return;
        }
        case ISA_INIT_LIST_EXPRESSION: {
            auto* l = static_cast<InitListExpression*>(e)->elements;
            for (int i = 0; l && i < l->getCount(); i++) noteZeroDerivatives(cs, &l->get(i), into);
            return;
        }
        case ISA_ARRAY_EXPRESSION: {
            auto* a = static_cast<ArrayExpression*>(e);
            noteZeroDerivatives(cs, a->base, 0);
            noteZeroDerivatives(cs, a->subscripts, 0);
            return;
        }
        case ISA_DEREF_EXPRESSION:
            noteZeroDerivatives(cs, static_cast<DerefExpression*>(e)->operand, 0);
            return;
        case ISA_ADDRESS_EXPRESSION:
            noteZeroDerivatives(cs, static_cast<AddressExpression*>(e)->operand, 0);
            return;
        case ISA_MEMBER_EXPRESSION:
            noteZeroDerivatives(cs, static_cast<MemberExpression*>(e)->object, 0);
            return;
        case ISA_CALL_EXPRESSION:
            static_cast<CallExpression*>(e)->noteZeroDerivative(cs, into);
            return;
        default:
            return;
    }
}

} // namespace

void CallExpression::noteZeroDerivative(CanonicalState& cs, int into) {
    if (procForm) return;
    ListExpression* l = argList();
    int n = l ? l->getCount() : 0;
    int untranslated = isUntranslated();
    if (untranslated && into && isFloatingResultType(getType(0))) {
        int activeArg = 0;
        for (int i = 0; i < n && !activeArg; i++) activeArg = l->get(i).isActive();
        const char* name = getPdbSymbolIdentifier(getSymbol());
        if (activeArg && name && !StateManager::isInactiveFuncName(OXRString(name))) {
            std::string place = sourcePlace(cs);
            // A statement canonicalized twice says it once.
            if (TreeState::ofRun().toldZeroDerivative.insert(place + '\n' + name).second) {
                // Listing it as intrinsic helps only where the run-time
                // library has a rule for it.
                std::string text = place + (place.empty() ? "" : ": ") + "the call of " + name +
                    ": its derivative is taken as zero; " +
                    (hasDerivativeRule(name)
                         ? "list it under INTRINSIC_FUNCTIONS, or under INACTIVE_FUNCTIONS"
                         : "tavo has no derivative rule for it: write it in C in the "
                           "program, or list it under INACTIVE_FUNCTIONS") +
                    " to silence this";
                if (cs.curDecl)
                    warning(*cs.curDecl, "%s", text.c_str());
                else
                    msg("Warning: %s", text.c_str());
            }
        }
    }
    int intrinsic = isIntrinsic();
    DbSymbol* m = paramMaskSymbol();
    for (int i = 0; i < n; i++) {
        int flows = 0;
        if (intrinsic)
            flows = into;
        else if (!untranslated)
            flows = isPdbFloatParam(m, i);
        noteZeroDerivatives(cs, &l->get(i), flows);
    }
}

void noteZeroDerivatives(CanonicalState& cs, Declaration& d) {
    switch (d.isA()) {
        case ISA_EXPRESSION_STATEMENT:
            noteZeroDerivatives(cs, static_cast<ExpressionStatement&>(d).expr, 0);
            return;
        case ISA_RETURN_STATEMENT:
            noteZeroDerivatives(cs, static_cast<ReturnStatement&>(d).expr,
                                cs.curFunc && cs.curFunc->retVar ? 1 : 0);
            return;
        case ISA_VAR_DECLARATION: {
            auto& v = static_cast<VarDeclaration&>(d);
            for (int i = 0; v.getDeclarator(i); i++) {
                Declarator* dr = v.getDeclarator(i);
                if (dr->pInit) noteZeroDerivatives(cs, dr->pInit, dr->isActive());
            }
            return;
        }
        case ISA_IF_STATEMENT:
            noteZeroDerivatives(cs, static_cast<IfStatement&>(d).cond, 0);
            return;
        case ISA_WHILE_STATEMENT:
            noteZeroDerivatives(cs, static_cast<WhileStatement&>(d).cond, 0);
            return;
        case ISA_DO_WHILE_STATEMENT:
            noteZeroDerivatives(cs, static_cast<DoWhileStatement&>(d).cond, 0);
            return;
        case ISA_SWITCH_STATEMENT:
            noteZeroDerivatives(cs, static_cast<SwitchStatement&>(d).expr, 0);
            return;
        case ISA_FOR_STATEMENT: {
            auto& f = static_cast<ForStatement&>(d);
            noteZeroDerivatives(cs, f.init, 0);
            noteZeroDerivatives(cs, f.cond, 0);
            noteZeroDerivatives(cs, f.step, 0);
            return;
        }
        default:
            return;
    }
}

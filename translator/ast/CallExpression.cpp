#include "translator/ast/expr/CallExpression.h"

#include <cstring>
#include <set>
#include <string>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/VisitState.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"
#include "translator/driver/StateManager.h"

namespace {
// Arguments are Expression::nil or a list; nothing else can be written
// between the parentheses.
void checkArgList(Expression& args) {
    if (!args.isNull() && args.isA() != ISA_LIST_EXPRESSION)
        internalError("call arguments that are not a list");
}

// A function type declared through a typedef carries the typedef bit on its
// result; the value of a call is no typedef (its temporary would be
// declared as one).
DbType* withoutTypedef(DbType* t) {
    if (!Type::isTypedef(t)) return t;
    int bits = t->modifiers() & ~DECL_SPEC_TYPEDEF;
    if (!bits) return t->baseType();
    auto* d = new DbType(T_DESCRIPT, nullptr, t->baseType());
    d->setModifiers(bits);
    return d;
}

// The result type of a call whose callee has type t: a function type, or a
// pointer to one (calls through function pointers, typedef names
// followed), gives its result; any other type is the answer itself.
DbType* callResultType(DbType* t) {
    if (!t) return nullptr;
    if (Type::isType(t, T_FUNCTION)) return withoutTypedef(t->baseType());
    DbType* u = t->getTrueType(TYPE_KEEP_ALL_SPECIFIERS, TYPE_FOLLOW_ALL, nullptr);
    if (Type::isType(u, T_FUNCTION)) return withoutTypedef(u->baseType());
    // A function type named by a typedef (typedef int cmp_t(...); the
    // callee (*compar) of cmp_t *compar) is a function type too.
    int pointer = 0;
    for (int depth = 0; u && depth < 64; depth++) {
        if (Type::isType(u, T_FUNCTION)) return pointer ? withoutTypedef(u->baseType()) : t;
        if (Type::isTypedef(u))
            pointer = 1;
        else if (Type::isType(u, T_POINTER))
            pointer = 1;
        else if (!Type::isType(u, T_DESCRIPT))
            break;
        DbType* b = u->baseType();
        u = b ? b->getTrueType(TYPE_KEEP_ALL_SPECIFIERS, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    }
    return t;
}

// The symbol whose parameter masks describe the function a callee of
// variable v designates: v itself (a function, or a function pointer whose
// declarator recorded them), else the typedef name of its type
// (func_t *f, unary u).
DbSymbol* maskSymbol(DbSymbol* v) {
    if (isDbFunctionSymb(v)) return v;
    PdbSymbolFlags* f = findPdbSymbolFlags(v);
    if (f && f->hasFloatParams()) return v;
    DbType* t = v ? v->type() : nullptr;
    for (int depth = 0; t && depth < 64; depth++) {
        if (Type::isType(t, T_DERIVED_TYPE)) {
            DbDerivedType* d = isDbDerivedType(t);
            return d ? d->typeName() : nullptr;
        }
        if (!Type::isType(t, T_POINTER) && !Type::isType(t, T_ARRAY) && !Type::isType(t, T_DESCRIPT))
            return nullptr;
        t = t->baseType();
    }
    return nullptr;
}

// The C math library, whose functions tavo never writes: a call keeps its
// name and gets plain floating values unless the init file lists the
// function as intrinsic or active. The float and long double variants
// (sinf, sinl) count too.
const std::set<std::string>& mathLibraryNames() {
    static const std::set<std::string> names = {
        "acos",  "asin",  "atan",      "atan2",  "cos",      "sin",    "tan",       "acosh",      "asinh",
        "atanh", "cosh",  "sinh",      "tanh",   "exp",      "exp2",   "expm1",     "frexp",      "ilogb",
        "ldexp", "log",   "log10",     "log1p",  "log2",     "logb",   "modf",      "scalbn",     "scalbln",
        "cbrt",  "fabs",  "hypot",     "pow",    "sqrt",     "erf",    "erfc",      "lgamma",     "tgamma",
        "ceil",  "floor", "nearbyint", "rint",   "lrint",    "llrint", "round",     "lround",     "llround",
        "trunc", "fmod",  "remainder", "remquo", "copysign", "nan",    "nextafter", "nexttoward", "fdim",
        "fmax",  "fmin",  "fma"};
    return names;
}

} // namespace

int isMathLibraryName(const char* name) {
    const std::set<std::string>& names = mathLibraryNames();
    std::string n(name);
    if (names.count(n)) return 1;
    if (n.size() > 1 && (n.back() == 'f' || n.back() == 'l'))
        return names.count(n.substr(0, n.size() - 1)) ? 1 : 0;
    return 0;
}

const std::set<std::string>& derivativeRuleNames() {
    // The functions whose derivatives the run-time library's macros compute.
    static const std::set<std::string> rules = {
        "acos",      "acosh", "asin", "asinh", "atan",  "atan2", "atanh", "cbrt",  "ceil", "cos",
        "cosh",      "erf",   "erfc", "exp",   "exp2",  "expm1", "fabs",  "floor", "fmod", "frexp",
        "hypot",     "ldexp", "log",  "log10", "log1p", "log2",  "logb",  "max",   "min",  "modf",
        "nearbyint", "pow",   "rint", "round", "sin",   "sinh",  "sqrt",  "tan",   "tanh", "trunc"};
    return rules;
}

int hasDerivativeRule(const char* name) { return name && derivativeRuleNames().count(name) ? 1 : 0; }

int isUntranslatedFunction(DbSymbol* s) {
    if (!s || s->variant() != FUNCTION_SYMB) return 0;
    const char* name = s->identifier();
    if (!name || !*name) return 0;
    // The program's own erf is translated as any function of it.
    if (isProgramFunction(s)) return 0;
    if (StateManager::isActiveFuncName(name) || StateManager::isIntrinsicName(name)) return 0;
    if (isMathLibraryName(name)) return 1;
    // Listing a library function as inactive does not make tavo write it.
    return isPdbFlag(s, SYM_SYSTEM_HEADER) ? 1 : 0;
}

int isFloatingResultType(DbType* t) {
    // A pointer to anything, functions included, is no floating value,
    // whatever the type walks see through.
    if (!t || Type::isType(t, T_POINTER) || Type::isType(t, T_ARRAY) || Type::isType(t, T_FUNCTION) ||
        Type::isType(t, T_REFERENCE))
        return 0;
    return isPdbFloat(t, 0);
}

std::string sourcePlace(VisitState& vs) {
    DbStatement* s = vs.sourceStmt();
    if (!s && vs.curFunc) s = vs.curFunc->pdbStmt;
    return sourcePlace(s);
}

std::string sourcePlace(DbStatement* s) {
    if (!s) return std::string();
    std::string place = s->fileName() ? s->fileName() : "";
    // The parser reads the preprocessed copy foo.c_2.c of the user's foo.c.
    static const std::string copySuffix = "_2.c";
    if (place.size() > copySuffix.size() &&
        place.compare(place.size() - copySuffix.size(), copySuffix.size(), copySuffix) == 0)
        place.erase(place.size() - copySuffix.size());
    if (!place.empty()) place += ", ";
    place += "line " + std::to_string(s->lineNumber());
    return place;
}

CallExpression::CallExpression(Expression& c, Expression& a, DbType* t)
    : Expression(t), callee(&c), args(&a) {
    checkArgList(a);
    checkName();
    checkArgs();
    if (!t) type = buildType();
    if (c.isInactive()) setInactive();
}

CallExpression::CallExpression(DbSymbol* s, Expression& a)
    : Expression(nullptr), callee(new VarExpression(s)), args(&a) {
    checkArgList(a);
    checkName();
    checkArgs();
    if (callee->isInactive()) setInactive();
}

Object* CallExpression::copy() const {
    Expression& a = args->isNull() ? Expression::nil : *static_cast<Expression*>(args->copy());
    auto* c = new CallExpression(*static_cast<Expression*>(callee->copy()), a, type);
    c->copyNodeInfo(*this);
    c->procForm = procForm;
    c->argValueTypes = argValueTypes;
    return c;
}

void CallExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, callee);
    visitChild(f, args);
}

DbSymbol* CallExpression::getSymbol() const {
    Expression* v = callee->findVar();
    if (!v || v->isA() != ISA_VAR_EXPRESSION) return nullptr;
    return static_cast<VarExpression*>(v)->getSymbol();
}

ListExpression* CallExpression::argList() const {
    return args->isNull() ? nullptr : static_cast<ListExpression*>(args);
}

int CallExpression::isIntrinsic() {
    DbSymbol* s = getSymbol();
    if (!s || s->variant() != FUNCTION_SYMB || !s->identifier()) return 0;
    return StateManager::isIntrinsicName(s->identifier()) && !isProgramFunction(s) ? 1 : 0;
}

int CallExpression::isUntranslated() const { return isUntranslatedFunction(getSymbol()); }

void CallExpression::addFirstArg(Expression& e) {
    if (args->isNull()) args = new ListExpression(LIST_OWNS_ELEMENTS);
    static_cast<ListExpression*>(args)->addFirstExpr(e);
}

void CallExpression::addLastArg(Expression& e) {
    if (args->isNull()) args = new ListExpression(LIST_OWNS_ELEMENTS);
    static_cast<ListExpression*>(args)->addLastExpr(e);
}

DbType* CallExpression::buildType() const {
    DbType* t = callee->getType(0);
    if (!t) {
        Expression* v = callee->findVar();
        if (v) t = v->getType(0);
    }
    // A function's own symbol may carry its result type itself: only a
    // callee that is not a function is looked through as a pointer.
    if (callee->isA() == ISA_VAR_EXPRESSION && isDbFunctionSymb(getSymbol()))
        return Type::isType(t, T_FUNCTION) ? withoutTypedef(t->baseType()) : t;
    return callResultType(t);
}

void CallExpression::setType(DbType* t) {
    type = t;
    callee->setType(t);
}

int CallExpression::isLvalue() { return isActive() && Type::isReferenceType(getType(0)) ? 1 : 0; }

void CallExpression::checkName() {
    if (!runview::options().isOption(OPT_GARBAGE_COLLECTION)) return;
    if (callee->isA() != ISA_VAR_EXPRESSION) return;
    DbSymbol* s = static_cast<VarExpression*>(callee)->getSymbol();
    const char* name = getPdbSymbolIdentifier(s);
    if (!name) return;
    static const char* const renames[][2] = {
        {"malloc", "GC_malloc"}, {"calloc", "GC_calloc"}, {"realloc", "GC_realloc"}, {"free", "nullFunc"}};
    for (const auto& r : renames) {
        if (std::strcmp(name, r[0]) == 0) {
            setPdbSymbolIdentifier(s, r[1]);
            clearPdbFlag(s, SYM_PREFIX);
            return;
        }
    }
}

DbSymbol* CallExpression::paramMaskSymbol() const { return maskSymbol(getSymbol()); }

int CallExpression::variadicFrom() const {
    DbFunctionSymb* f = isDbFunctionSymb(getSymbol());
    if (!f) return -1;
    int n = f->paramListLength();
    for (int i = 0; i < n; i++) {
        DbSymbol* p = f->param(i);
        if (p && p->identifier() && std::strcmp(p->identifier(), "...") == 0) return i + procForm;
    }
    return -1;
}

// Calls through function pointers (fp(i), (*fp)(i), s.fn(i), table[k](i))
// read the masks that the pointer's declarator or its typedef recorded.
void CallExpression::checkArgs() {
    if (args->isNull()) return;
    DbSymbol* s = maskSymbol(getSymbol());
    PdbSymbolFlags* f = findPdbSymbolFlags(s);
    if (!f || !f->hasFloatParams()) return;
    ListExpression* l = static_cast<ListExpression*>(args);
    int n = l->getCount();
    for (int i = 0; i < n; i++) {
        Expression& e = l->get(i);
        // An inactive floating value has no derivative object to pass either.
        // One that canonicalizing made active (an operation on the values
        // of untranslated calls, now in active temporaries) has one now.
        if (!isPdbFloatParam(s, i)) continue;
        if (!e.isFloat() || !e.isActive())
            e.setFlag(NODE_PROMOTE_TO_DOUBLE);
        else
            e.clearFlag(NODE_PROMOTE_TO_DOUBLE);
    }
}

MethodCallExpression::MethodCallExpression(Expression& obj, Expression& method, Expression& a, DbType* t)
    : CallExpression(method, a, t), object(&obj) {
    // '.' for an object that is a class or structure value, '->' for a
    // pointer to one.
    DbType* ot = obj.getType(0);
    if (Type::isClassType(ot)) {
        setFlag(NODE_OBJECT_BY_VALUE);
    } else if (ot) {
        DbType* u = ot->getTrueType(TYPE_KEEP_ALL_SPECIFIERS, TYPE_FOLLOW_ALL, nullptr);
        if (u && !Type::isType(u, T_POINTER) && !Type::isType(u, T_ARRAY)) setFlag(NODE_OBJECT_BY_VALUE);
    }
}

Object* MethodCallExpression::copy() const {
    Expression& a = args->isNull() ? Expression::nil : *static_cast<Expression*>(args->copy());
    auto* c = new MethodCallExpression(*static_cast<Expression*>(object->copy()),
                                       *static_cast<Expression*>(callee->copy()), a, type);
    c->copyNodeInfo(*this);
    c->procForm = procForm;
    c->argValueTypes = argValueTypes;
    return c;
}

void MethodCallExpression::forEachChild(const ChildVisitor& f) {
    CallExpression::forEachChild(f);
    visitChild(f, object);
}

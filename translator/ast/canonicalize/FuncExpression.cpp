#include "translator/ast/expr/FuncExpression.h"

#include <string>

#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "lib/Messages.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/InitListExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"
#include "translator/driver/StateManager.h"

namespace {
Expression* paramExpr(VarDeclaration& p) {
    Declarator* d = p.getDeclarator(0);
    return d ? d->pExpr : nullptr;
}
} // namespace

Expression* FuncExpression::canonicalize(CanonicalState& cs, int, Expression* target) {
    DbSymbol* sym = getSymbol();
    if (isIntrinsic() || isUntranslatedFunction(sym)) {
        // A declaration the user wrote for a library or intrinsic function
        // must agree with its header: plain floating types, no procedure
        // form, whatever the rest of the file becomes.
        setInactive();
        for (int i = 0; i < countParams(); i++) getParamDecl(i).setInactive();
        return this;
    }
    if (!procConverted && returnsFloatingFunctionPointer()) {
        // A function returning a pointer to a function with a floating
        // result: the pointed functions take the procedure form, but the
        // declarator keeps the result of the outer function in the same
        // place, so no consistent form exists.
        std::string place = sourcePlace(cs);
        std::string what = getName().operator const char*();
        // The type name of a cast declares no name.
        what = what.empty() ? "a function-pointer type" : "the declaration of " + what;
        fatalAt(place,
                "cannot convert %s: a function returning a pointer to a function with a floating-point "
                "result is not supported",
                what.c_str());
    }
    recordFloatParams();
    if (!procConverted && shouldConvert()) {
        int typedefName = declaresTypedef();
        Expression* t = target ? target : new DerefExpression(getRetVar());
        if (countParams() == 1) {
            VarDeclaration& p = getParamDecl(0);
            Expression* e = paramExpr(p);
            // (void) goes; a lone void *p is a real parameter and stays.
            if (Type::isType(p.getBaseType(), T_VOID) && (!e || e->isA() == ISA_VAR_EXPRESSION)) {
                removeParam(p);
                if (pParams->childHold() == CHILDREN_OWNED) releaseTree(p);
            }
        }
        auto* result = new VarDeclaration(*new DeclSpec(getSimpleType(T_DOUBLE), 0),
                                          *new Declarator(*t, Expression::nil));
        addParamBefore(*result, nullptr);
        // The declaration takes this type as its specifier: a typedef of a
        // function or function pointer stays a typedef.
        DbType* v = getSimpleType(T_VOID);
        if (typedefName) {
            auto* td = new DbType(T_DESCRIPT, nullptr, v);
            td->setModifiers(DECL_SPEC_TYPEDEF);
            v = td;
        }
        setType(v);
        procConverted = 1;
    }
    // Function-pointer parameters take the procedure form of the functions
    // they point to, so that calls through them match.
    for (int i = 0; i < countParams(); i++) {
        VarDeclaration& p = getParamDecl(i);
        Expression* e = paramExpr(p);
        if (e && e->isA() == ISA_FUNC_EXPRESSION) p.canonicalize(cs);
    }
    // Pass by reference: an active scalar parameter becomes a pointer to the
    // caller's object. The symbol flag makes every use of it, and its
    // declarator, read "*x" (in C, "&*x" would not compile).
    if (!isInactive() && !isFlag(NODE_NO_PROC_CONVERT)) {
        StateManager& sm = runview::options();
        int byReference = sm.isOption(OPT_PASS_BY_REFERENCE);
        for (int i = 0; i < countParams(); i++) {
            Expression* e = paramExpr(getParamDecl(i));
            if (!e || e->isA() != ISA_VAR_EXPRESSION) continue;
            // A structure or object holding active values is a copy too.
            if (!e->isActive() && !e->isInactive() && sm.getMapModel() == MAP_MODEL_ASSOC &&
                holdsFloatingMembers(e->getType(0)))
                refuseByValue(cs, *static_cast<VarExpression*>(e), i);
            // A function (fn_t f, of a typedef name) is passed as it is.
            if (!e->isActive() || isPdbFunctionType(e->getType(0))) continue;
            if (byReference)
                setPdbFlag(static_cast<VarExpression*>(e)->getSymbol(), SYM_BY_REFERENCE);
            else if (sm.getMapModel() == MAP_MODEL_ASSOC)
                refuseByValue(cs, *static_cast<VarExpression*>(e), i);
        }
    }
    return this;
}

// Under the assoc model a derivative belongs to the address of its value: a
// parameter passed by value is another object, whose derivative the caller
// never set, so the callee would read a derivative of zero or one left
// there by an earlier call.
void FuncExpression::refuseByValue(CanonicalState& cs, VarExpression& param, int index) {
    std::string place = sourcePlace(cs);
    std::string name = param.getName().operator const char*();
    // An unnamed one (of a pointer to function) is counted as the user
    // wrote it, without the result parameter put first.
    if (name.empty()) name = "number " + std::to_string(index + 1 - (procConverted ? 1 : 0));
    // The type name of a cast declares no name.
    std::string of = getName().operator const char*();
    if (of.empty()) of = "a function-pointer type";
    // -j passes scalars by reference, never a structure or object.
    bool scalar = param.isActive();
    fatalAt(place,
            "the active parameter %s of %s is passed by value, which under -m assoc leaves its "
            "derivative%s with the caller's object: %s",
            name.c_str(), of.c_str(), scalar ? "" : "s",
            scalar ? "translate with -j" : "pass a pointer to it");
}

// A function-pointer variable, member, parameter or typedef name gets the
// masks of its floating parameters, as the front end gives functions, so
// that calls through it promote non-floating arguments.
void FuncExpression::recordFloatParams() {
    DbSymbol* s = getSymbol();
    if (!s || s->variant() == FUNCTION_SYMB || procConverted) return;
    PdbSymbolFlags* f = findPdbSymbolFlags(s);
    if (f && f->hasFloatParams()) return;
    for (int i = 0; i < countParams(); i++) {
        VarDeclaration& p = getParamDecl(i);
        Expression* e = paramExpr(p);
        // A pointer, array or function declarator is no floating value; a
        // reference to a floating value (const double &c) takes one.
        if (e && e->isA() == ISA_ADDRESS_EXPRESSION) e = static_cast<AddressExpression*>(e)->operand;
        if (e && e->isA() != ISA_VAR_EXPRESSION) continue;
        DbType* t = p.getBaseType();
        if (!isFloatingResultType(t)) continue;
        // A parameter of an inactive type name takes a plain value.
        if (isPdbActive(t, 1))
            setPdbFloatParam(s, i, isPdbSingleFloat(t));
        else
            setPdbPlainParam(s, i);
    }
}

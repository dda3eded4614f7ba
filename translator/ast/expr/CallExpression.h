#ifndef TAVO_TRANSLATOR_AST_EXPR_CALLEXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_CALLEXPRESSION_H

// Function calls f(a, b), calls through function pointers (*fp)(a), and
// member-function calls obj.m(a) / p->m(a).
//
// Construction renames the C allocation functions under -G and marks the
// arguments that a floating parameter receives from a non-floating value
// (NODE_PROMOTE_TO_DOUBLE). Canonicalization puts active calls whose result
// is floating into procedure form: y = f(x) becomes f(&y, x), or f(y, x)
// for an intrinsic function; the call records that it was converted
// (isProcForm), and only such calls are later turned into derivative
// macros. Calls of functions tavo does not translate (see
// isUntranslatedFunction) keep their form and receive the values of their
// active arguments.
//
// The callee, the arguments and the object are not owned (Node rules).
// `args` is Expression::nil when the call has none, else a ListExpression.

#include <set>
#include <string>
#include <vector>

#include "translator/ast/Expression.h"

class ListExpression;
class VisitState;

class CallExpression : public Expression {
public:
    // args: Expression::nil or a ListExpression. A NULL type is computed
    // from the callee (the result type) and stored. Inactive when the
    // callee is.
    CallExpression(Expression& callee, Expression& args, DbType* type);
    // Callee: a new variable of the function symbol; no type stored.
    CallExpression(DbSymbol* s, Expression& args);
    ~CallExpression() override = default;

    int isA() const override { return ISA_CALL_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    int isSideEffect() override { return 1; }
    // A call of a function symbol named as intrinsic.
    int isIntrinsic() override;
    // INTRINSIC_T (arity, name, target, remaining arguments) or CALL_T
    // (name, arguments), each with the call's LINK_A handle.
    OXR* toOXR() override;
    // The result type: a function type, or a pointer to one, gives its
    // result; anything else is the callee's own type.
    DbType* buildType() const override;
    // Also gives the type to the callee.
    void setType(DbType* t) override;
    int prec() override { return PREC_POSTFIX; }
    int isLvalue() override;
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;
    Expression* pull(CanonicalState& cs, Expression* target) override;

    // The symbol of the variable at the bottom of the callee; NULL when the
    // callee has none.
    DbSymbol* getSymbol() const;
    // The argument list, NULL when the call has none.
    ListExpression* argList() const;
    void addFirstArg(Expression& e);
    void addLastArg(Expression& e);

    // -G renaming of malloc, calloc, realloc and free.
    void checkName();
    // NODE_PROMOTE_TO_DOUBLE on each non-floating argument of a floating
    // parameter, at any position.
    void checkArgs();

    // Active, floating result, not NODE_NO_PROC_CONVERT, not a reference,
    // and a function tavo translates.
    int shouldConvert();
    // Procedure form: &target (target itself for an intrinsic) becomes the
    // first argument, the type becomes void; recorded in isProcForm().
    CallExpression* toProc(Expression& target);
    // Canonical form of the arguments (temporaries where the callee needs
    // variables; values of active arguments for untranslated callees).
    void pullArgs(CanonicalState& cs);
    // The arguments of the call canonicalized, then given the form the
    // callee's parameters need (checkArgs, pullArgs): the rules of a call
    // without the call itself, for a construction.
    void canonicalizeArgs(CanonicalState& cs, int flags);
    // 1 after toProc: the call is in procedure form.
    int isProcForm() const { return procForm; }
    // 1 when the callee is a function that tavo does not translate.
    int isUntranslated() const;
    // 1 when argument i of a library printf-family call is printed by a
    // %p of its literal format: its pointer is printed, no data read.
    int printsPointerValue(int i) const;
    // Warns when this call of an untranslated function with a floating
    // result receives an active argument and its value flows into an
    // active value (`into`); then goes on into the arguments.
    void noteZeroDerivative(CanonicalState& cs, int into);
    // The symbol whose masks tell the floating parameters of the callee
    // (the function, or the pointer's declarator or typedef name).
    DbSymbol* paramMaskSymbol() const;
    // 1 when parameter i of the called function is declared with a type
    // that is neither floating nor a structure (an int): it receives the
    // plain value of an active argument. 0 for calls through pointers.
    int takesPlainValue(int i) const;
    // 1 when parameter i of the called function is a reference: it names
    // the caller's object itself, under -j as well.
    int takesReference(int i) const;
    // The index in the argument list of the first argument of the callee's
    // `...` part, or -1 (no such part, or a call through a pointer).
    int variadicFrom() const;

    Expression* callee;
    Expression* args; // Expression::nil or a ListExpression

protected:
    // The arguments' text between the parentheses.
    void unparseArgs(std::string* buf, UnparseState& us);
    // Each argument canonicalized as an operand whose value is used.
    void canonicalizeOperands(CanonicalState& cs, int flags);
    // Canonicalization of the call once its object (method calls) is done.
    Expression* canonicalizeCall(CanonicalState& cs, int flags, Expression* target);
    // Untranslated callee: refuses an active pointer or array passed to a
    // floating pointer parameter.
    void checkUntranslatedArgs(CanonicalState& cs);
    // Any callee: refuses a pointer to active data in the `...` part, which
    // only library code reads (va_arg is not translated).
    void checkVariadicArgs(CanonicalState& cs);
    // Under -m assoc: refuses a pointer to active data that a library call may write, move or sort.
    void checkAssocArgs(CanonicalState& cs);
    // Intrinsic callee: an argument pointing to active data (modf's &ip)
    // gets a plain temporary, and the active object is assigned its value,
    // without derivative, after the call; NULL when there is none.
    Expression* pointerResults(CanonicalState& cs, int flags, Expression* target);

    int procForm = 0;
    // Untranslated callee, and the `...` part of a translated one: the
    // type of each argument as written (before procedure form), taken
    // before canonicalization drops casts between floating types, so that
    // an active value goes converted back to a float or long double one.
    std::vector<DbType*> argValueTypes;
};

class MethodCallExpression : public CallExpression {
public:
    // NODE_OBJECT_BY_VALUE when the object's type names a class.
    MethodCallExpression(Expression& object, Expression& method, Expression& args, DbType* type);
    ~MethodCallExpression() override = default;

    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    void unparse(std::string* buf, UnparseState& us) override;
    // The object first, then the call.
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* object;
};

// 1 for a function symbol that tavo does not translate, so that its calls
// keep their form and get plain floating values: a function first declared
// in a system header, or a C math library function, unless the init file
// names it active or intrinsic or it is the program's own
// (isProgramFunction).
int isUntranslatedFunction(DbSymbol* s);

// 1 for a function of the C math library (sin, sinf, sinl): tavo never
// writes one, and math.h declares it.
int isMathLibraryName(const char* name);

// 1 when the run-time library has a derivative rule for the function of
// that name, so that it can be listed under INTRINSIC_FUNCTIONS.
int hasDerivativeRule(const char* name);
// Those functions' names.
const std::set<std::string>& derivativeRuleNames();

// 1 for a floating result type (float, double, the active type, through
// typedef names and descriptors); pointers, arrays and functions are not.
int isFloatingResultType(DbType* t);

// Warns about each call in the expressions of statement d whose
// derivative is taken as zero (CallExpression::noteZeroDerivative); run on
// each statement before it is canonicalized.
class Declaration;
void noteZeroDerivatives(CanonicalState& cs, Declaration& d);

// "file, line n" of the statement being visited, for messages; empty when
// the walk has no statement from the database.
std::string sourcePlace(VisitState& vs);
// "FILE, line N" of a database statement (the user's file for the
// preprocessed copy); empty when unknown.
class DbStatement;
std::string sourcePlace(DbStatement* s);

#endif

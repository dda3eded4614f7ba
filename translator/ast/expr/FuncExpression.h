#ifndef TAVO_TRANSLATOR_AST_EXPR_FUNCEXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_FUNCEXPRESSION_H

// The function level of a declarator: the name followed by the parameter
// list, as in double f(double x, int n), in definitions, prototypes and
// function-pointer declarators, and as a function designator inside an
// initializer list (written as its name alone).
//
// Canonicalization gives an active function with a floating result the
// procedure form: its result moves into a new first parameter, the pointer
// *var_ret (behind the configured prefix), a lone void parameter is dropped
// and the result type becomes void. Whether that happened is kept on the
// node (isProcConverted): only then does the function definition store its
// returns through the parameter. Function-pointer parameters with a
// floating result are converted the same way, so that calls through them
// match the functions they point to.
//
// The name and the parameter list are not owned (Node rules).

#include "lib/OXRString.h"
#include "translator/ast/Expression.h"

class DeclarationList;
class Declaration;
class VarDeclaration;
class VarExpression;

class FuncExpression : public Expression {
public:
    // name: a new variable of the function symbol; the parameter list gets
    // the separator ',' (DeclarationList::nil is left as it is).
    FuncExpression(DbSymbol* s, DeclarationList& params);
    // params: Expression::nil (no parameter list) or a ListExpression of
    // parameter declarator expressions.
    FuncExpression(DbSymbol* s, Expression& params);
    FuncExpression(Expression& name, Expression& params);
    FuncExpression(Expression& name, DeclarationList& params, DbType* type);
    ~FuncExpression() override = default;

    int isA() const override { return ISA_FUNC_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    int isIntrinsic() override;
    Expression* findVar() override;
    // The function's result type (through pointer levels for a
    // function-pointer declarator).
    DbType* buildType() const override;
    // Also gives the type to the name.
    void setType(DbType* t) override;
    int prec() override { return PREC_POSTFIX; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    DbSymbol* getSymbol() const;
    OXRString getName() const;
    // Active, floating result, not NODE_NO_PROC_CONVERT, not a reference,
    // and not a function that tavo leaves alone (intrinsic or untranslated).
    int shouldConvert();
    void setNameOnly() { nameOnly = 1; }
    // 1 once canonicalization moved the result into the first parameter.
    int isProcConverted() const { return procConverted; }

    int countParams() const;
    VarDeclaration& getParamDecl(int i);
    // pParams must exist (internal error otherwise).
    void addParam(Declaration& d);
    // Makes the parameter list when there is none; NULL before: first.
    void addParamBefore(Declaration& d, Declaration* before);
    void removeParam(Declaration& d);

    // A new copy of the run's one result variable "%svar_ret" (a pointer to
    // double), built on the first call under the prefix then in force;
    // "%svar_ret_1" and so on when the program uses that name.
    static Expression& getRetVar();

    Expression* name;
    DeclarationList* pParams;
    int nameOnly = 0;

    // Function levels inside the name: 1 for the outer level of
    // double (*f(int))(double), whose name holds the level f(int).
    int nestedFunctionLevels() const;
    // 1 for an active function whose result is a pointer to a function
    // with a floating result: a shape procedure form cannot express.
    int returnsFloatingFunctionPointer();
    // 1 when the declarator declares a typedef name (of a function or of a
    // pointer to one).
    int declaresTypedef() const;

private:
    void recordFloatParams();
    [[noreturn]] void refuseByValue(CanonicalState& cs, VarExpression& param, int index);
    void setParams(DeclarationList& params);
    void setParams(Expression& params);
    int procConverted = 0;
};

#endif

#ifndef TAVO_TRANSLATOR_FRONTEND_PDB2EXPRESSION_H
#define TAVO_TRANSLATOR_FRONTEND_PDB2EXPRESSION_H

// Pdb2Expression takes a database expression tree and gives the tree's
// Expression for it.
//
// convert() takes one database expression (a list always gives a
// ListExpression) in EXPRESSION_CONTEXT or DECLARATOR_CONTEXT (the
// declarator lists and parameter lists), within the conversion under way:
// `state` is the running PdbState. Besides building nodes it applies
// the symbol flags to them, repairs missing types of list elements, and
// inside system includes withdraws the prefix from global symbols and makes
// their references inactive; a function first declared in a system header
// is marked SYM_INACTIVE without SYM_PREFIX unless ACTIVE_FUNCTIONS names it.
// A variant no converter takes ends the run naming the file and line.

class PdbState;
class DbExpression;
class DbSymbol;
class DbType;
class Expression;
class VarExpression;
class AssignExpression;
class DerefExpression;
class CallExpression;
class AddressExpression;
class ConstExpression;

// The declaratorContext argument of the converters.
enum { EXPRESSION_CONTEXT = 0, DECLARATOR_CONTEXT = 1 };
// How a list of one element without a successor converts: to that element,
// or always to a list.
enum { ONE_AS_ELEMENT = 0, ALWAYS_LIST = 1 };

class Pdb2Expression {
public:
    Pdb2Expression() {}

    static Expression& convert(PdbState* state, DbExpression* e, int declaratorContext);
    static Expression* convertExpr(DbExpression& e, int declaratorContext);
    // What convert(state, list, DECLARATOR_CONTEXT) does to the database for a declarator
    // list, without building the nodes: the repaired types and the flags
    // of the system-include rules. False, having changed nothing, when the
    // list holds a kind of node it does not follow; convert is for those.
    static bool noteDeclarators(PdbState* state, DbExpression* list);

    static Expression* convertListExpr(DbExpression& e, int declaratorContext, int force);
    static VarExpression* convertVarExpr(DbExpression& e, int declaratorContext);
    static AssignExpression* convertAssignExpr(DbExpression& e, int declaratorContext);
    static DerefExpression* convertDerefExpr(DbExpression& e, int declaratorContext);
    static CallExpression* convertCallExpr(DbExpression& e);
    static Expression* convertFuncExpr(DbExpression& e);
    static Expression* convertFuncPtrExpr(DbExpression& e, int declaratorContext);
    static Expression* convertCastExpr(DbExpression& e, int declaratorContext);
    static Expression* convertSizeofExpr(DbExpression& e);
    static Expression* convertNewExpr(DbExpression& e);
    static AddressExpression* convertAddrExpr(DbExpression& e, int declaratorContext);
    static Expression* convertOpAssignExpr(DbExpression& e);
    static Expression* convertStepExpr(DbExpression& e);
    static Expression* convertBinaryOpExpr(DbExpression& e);
    static Expression* convertUnaryOpExpr(DbExpression& e);
    static ConstExpression* convertConstExpr(DbExpression& e);
    static Expression* convertDeclExpr(DbExpression& e);
    static Expression* convertArrayExpr(DbExpression& e);
    static Expression* convertMemberExpr(DbExpression& e);
    static Expression* convertIfExpr(DbExpression& e);
    static Expression* convertInitListExpr(DbExpression& e);

    static void propagateOrFixType(DbExpression* x, DbType* t, int declaratorContext);
    static void checkPdbAttr(Expression& node, DbSymbol* sym);

    // The operator code of a binary or compound-assignment variant; 0 when
    // the variant is not one.
    static int binaryOpCode(int variant);
    static int opAssignCode(int variant);
};

#endif

// Builders of expressions, declarators, declarations and parameters.
#include <stdlib.h>

#include "pdb/classes/dbinternal.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/lowlevel/declbuild.h"
#include "pdb/lowlevel/query.h"
#include "pdb/lowlevel/stmtlist.h"

using namespace dbclasses_detail;

// ---------------------------------------------------------------------------
// Unary expressions

DbUnaryExp& makeAnUnaryExpression(int variant, llnd* operand) {
    // The node takes its operand's type unchanged for every variant, DEREF_OP and ADDR_OP
    // included: no pointer level is removed or added here. A NULL operand gives an untyped node.
    llnd* e = make_expr(variant, operand != NULL ? operand->type : NULL, operand, NULL);
    return *static_cast<DbUnaryExp*>(LlndMapping(e));
}

DbUnaryExp& DbDerefOp(DbExpression& e) { return makeAnUnaryExpression(DEREF_OP, e.record()); }
DbUnaryExp& DbAddrOp(DbExpression& e) { return makeAnUnaryExpression(ADDR_OP, e.record()); }
DbUnaryExp& DbUMinusOp(DbExpression& e) { return makeAnUnaryExpression(UMINUS_OP, e.record()); }
DbUnaryExp& DbUPlusOp(DbExpression& e) { return makeAnUnaryExpression(UPLUS_OP, e.record()); }
DbUnaryExp& DbPrePlusPlusOp(DbExpression& e) { return makeAnUnaryExpression(PLUSPLUS_OP, e.record()); }
DbUnaryExp& DbPreMinusMinusOp(DbExpression& e) { return makeAnUnaryExpression(MINUSMINUS_OP, e.record()); }

namespace {

// The postfix forms keep their operand in operand2.
DbUnaryExp& postfix(int variant, DbExpression& e) {
    DbUnaryExp& u = makeAnUnaryExpression(variant, e.record());
    // Prefix and postfix forms share one variant, so the operand slot alone tells them apart: ++i
    // has i in operand1, while i++ has NULL there and i in operand2. The copy has to come before
    // operand1 is cleared, or the operand would be lost.
    u.record()->operand2 = u.record()->operand1;
    u.record()->operand1 = NULL;
    return u;
}

} // namespace

DbUnaryExp& DbPostPlusPlusOp(DbExpression& e) { return postfix(PLUSPLUS_OP, e); }
DbUnaryExp& DbPostMinusMinusOp(DbExpression& e) { return postfix(MINUSMINUS_OP, e); }
DbUnaryExp& DbBitCompfOp(DbExpression& e) { return makeAnUnaryExpression(BIT_COMPLEMENT_OP, e.record()); }
DbUnaryExp& DbNotOp(DbExpression& e) { return makeAnUnaryExpression(NOT_OP, e.record()); }
DbUnaryExp& DbSizeOfOp(DbExpression& e) { return makeAnUnaryExpression(SIZE_OF_OP, e.record()); }

// ---------------------------------------------------------------------------
// Binary expressions

DbExpression& makeAnBinaryExpression(int variant, DbExpression* lhs, DbExpression* rhs) {
    // The result type is the left operand's, or the right one's when there is no left. No
    // arithmetic conversion takes place: an int plus a double is typed int. With both operands
    // NULL the node stays untyped.
    data_type* t = NULL;
    if (lhs != NULL)
        t = lhs->record()->type;
    else if (rhs != NULL)
        t = rhs->record()->type;
    return *LlndMapping(make_expr(variant, t, rec(lhs), rec(rhs)));
}

// Unlike the overload on wrappers, this one looks only at lhs for the type, so a NULL lhs gives an
// untyped node even when rhs has a type.
DbExpression& makeAnBinaryExpression(int variant, llnd* lhs, llnd* rhs) {
    return *LlndMapping(make_expr(variant, lhs != NULL ? lhs->type : NULL, lhs, rhs));
}

namespace {

// Passing records selects the llnd* overload, so every operator built on this function yields a
// node with the type of a, comparisons and assignments included.
DbExpression& bin(int variant, DbExpression& a, DbExpression& b) {
    return makeAnBinaryExpression(variant, a.record(), b.record());
}

// Comparisons that a project without C files spells its own way.
int lang_variant(int c, int fortran) { return LibFortranlanguage() ? fortran : c; }

} // namespace

// These operators compute nothing: each makes a new tree node over the records of a and b and
// returns its wrapper. C++ precedence still shapes the tree, so a + b * c puts the MULTIPLY_OP
// node under the ADD_OP node as its right operand.
DbExpression& operator+(DbExpression& a, DbExpression& b) { return bin(ADD_OP, a, b); }
DbExpression& operator-(DbExpression& a, DbExpression& b) { return bin(SUBTRACT_OP, a, b); }
DbExpression& operator*(DbExpression& a, DbExpression& b) { return bin(MULTIPLY_OP, a, b); }
DbExpression& operator/(DbExpression& a, DbExpression& b) { return bin(DIVIDE_OP, a, b); }
DbExpression& operator%(DbExpression& a, DbExpression& b) { return bin(MODULO_OP, a, b); }
DbExpression& operator^(DbExpression& a, DbExpression& b) { return bin(XOR_OP, a, b); }
DbExpression& operator<<(DbExpression& a, DbExpression& b) { return bin(LSHIFT_OP, a, b); }
DbExpression& operator>>(DbExpression& a, DbExpression& b) { return bin(RSHIFT_OP, a, b); }
DbExpression& operator<(DbExpression& a, DbExpression& b) { return bin(LT_OP, a, b); }
DbExpression& operator>(DbExpression& a, DbExpression& b) { return bin(GT_OP, a, b); }
// Of the comparisons, only <=, >= and != pick their variant by language. The others use the same
// code for C and Fortran, so code that matches on variants must expect both spellings of these
// three.
DbExpression& operator<=(DbExpression& a, DbExpression& b) {
    return bin(lang_variant(LE_OP, FORTRAN_LE_OP), a, b);
}
DbExpression& operator>=(DbExpression& a, DbExpression& b) {
    return bin(lang_variant(GE_OP, FORTRAN_GE_OP), a, b);
}
DbExpression& operator&(DbExpression& a, DbExpression& b) { return bin(BITAND_OP, a, b); }
DbExpression& operator|(DbExpression& a, DbExpression& b) { return bin(BITOR_OP, a, b); }
// Overloaded && and || do not short-circuit: both operand expressions are evaluated, so nodes
// built inside either one are made in any case.
DbExpression& operator&&(DbExpression& a, DbExpression& b) { return bin(AND_OP, a, b); }
DbExpression& operator||(DbExpression& a, DbExpression& b) { return bin(OR_OP, a, b); }
// The compound forms return a new assignment node, not a, and a itself is not updated. Writing a
// += b and dropping the result therefore has no effect on the tree that a stands for.
DbExpression& operator+=(DbExpression& a, DbExpression& b) { return bin(ADD_ASSIGN_OP, a, b); }
DbExpression& operator&=(DbExpression& a, DbExpression& b) { return bin(BITAND_ASSIGN_OP, a, b); }
DbExpression& operator*=(DbExpression& a, DbExpression& b) { return bin(MULTIPLY_ASSIGN_OP, a, b); }
DbExpression& operator/=(DbExpression& a, DbExpression& b) { return bin(DIVIDE_ASSIGN_OP, a, b); }
DbExpression& operator%=(DbExpression& a, DbExpression& b) { return bin(MODULO_ASSIGN_OP, a, b); }
DbExpression& operator^=(DbExpression& a, DbExpression& b) { return bin(XOR_ASSIGN_OP, a, b); }
DbExpression& operator<<=(DbExpression& a, DbExpression& b) { return bin(LSHIFT_ASSIGN_OP, a, b); }
DbExpression& operator>>=(DbExpression& a, DbExpression& b) { return bin(RSHIFT_ASSIGN_OP, a, b); }

// C++ allows operator= only as a member function, so assignment nodes come from this named
// builder. AddArg uses it to attach initial values to parameters.
DbExpression& DbAssignOp(DbExpression& a, DbExpression& b) { return bin(ASSIGN_OP, a, b); }
DbExpression& DbEqOp(DbExpression& a, DbExpression& b) { return bin(EQ_OP, a, b); }
DbExpression& DbNeqOp(DbExpression& a, DbExpression& b) {
    return bin(lang_variant(NE_OP, FORTRAN_NE_OP), a, b);
}
DbExpression& DbExprListOp(DbExpression& a, DbExpression& b) { return bin(EXPR_LIST, a, b); }
DbExpression& DbRecRefOp(DbExpression& a, DbExpression& b) { return bin(RECORD_REF, a, b); }
DbExpression& DbPointStOp(DbExpression& a, DbExpression& b) { return bin(POINTST_OP, a, b); }
DbExpression& DbScopeOp(DbExpression& a, DbExpression& b) { return bin(SCOPE_OP, a, b); }
DbExpression& DbDDotOp(DbExpression& a, DbExpression& b) { return bin(SUBSCRIPT_EXP, a, b); }
DbExpression& DbBitNumbOp(DbExpression& a, DbExpression& b) { return bin(BIT_NUMB_OP, a, b); }

// ---------------------------------------------------------------------------
// Declarators and declarations

DbExpression* DbMakeDeclExp(DbSymbol* s, DbType* t) {
    // The type chain is walked from its outermost layer inwards, and each layer wraps the
    // expression built so far. For int (*p)[10] the chain is pointer, array, int: p becomes
    // DEREF_OP over p, then PNTR_ARR_REF over that. For int *a[10] the array comes first, so
    // DEREF_OP ends up over the array reference.
    if (t == NULL) return NULL;
    // A side effect callers must expect: the symbol's type is replaced by t. With no symbol the
    // result is a nameless declarator.
    if (s != NULL) s->record()->type = t->record();
    data_type* whole = t->record();
    // Makes the innermost node, the reference to the declared name. It carries the whole declared
    // type, and its symbol is NULL for a nameless declarator.
    auto base_ref = [&]() -> DbExpression* {
        llnd* r = make_expr(VAR_REF, whole, NULL, NULL);
        r->value.symbol = rec(s);
        return LlndMapping(r);
    };

    DbExpression* result = NULL;
    // True until some layer has produced an expression. While it is true, result is still NULL, so
    // the pointer and default cases must make the base reference themselves.
    bool first = true;
    data_type* cur = whole;
    while (cur != NULL) {
        switch (cur->variant) {
            case T_POINTER:
            case T_REFERENCE: {
                if (first) result = base_ref();
                // The node is typed with the pointer or reference layer itself, which is why cur
                // moves on only afterwards.
                llnd* e =
                    make_expr(cur->variant == T_POINTER ? DEREF_OP : ADDR_OP, cur, result->record(), NULL);
                result = LlndMapping(e);
                cur = TYPE_BASE_TYPE(cur);
                first = false;
                break;
            }
            case T_ARRAY: {
                // An outermost array layer makes the name and its dimensions in one DbArrayRefExp,
                // which takes the symbol by reference; hence the NULL test. An array below another
                // layer needs no symbol, so a nameless pointer to an array still works.
                if (first) {
                    if (s == NULL) {
                        Message("DbMakeDeclExp: an array declarator needs a symbol", 0);
                        return NULL;
                    }
                    DbExpression* dims = LlndMapping(TYPE_RANGES(cur));
                    result =
                        dims != NULL ? new DbArrayRefExp(*s, *dims) : new DbArrayRefExp(*s, no_expression());
                } else {
                    llnd* dims = addToExprList(NULL, TYPE_RANGES(cur));
                    result = LlndMapping(make_expr(PNTR_ARR_REF, NULL, result->record(), dims));
                }
                cur = TYPE_BASE_TYPE(cur);
                // Array nodes get the whole declared type, not the element type, whichever branch
                // made them.
                result->record()->type = whole;
                first = false;
                break;
            }
            case T_FUNCTION: {
                // A function layer needs a declarator to wrap, as in int (*f)(), where DEREF_OP
                // over f already exists. A bare function type, even one below a T_DESCRIPT layer,
                // arrives here with nothing built and is refused.
                if (result == NULL) {
                    Message("error in AddArg", 0);
                    return NULL;
                }
                // Stepping first types the FUNC_PNTR node with the function's return type. Its
                // second operand starts out NULL; that is the slot DbFuncPntrExp::AddArg appends
                // parameters to.
                cur = TYPE_BASE_TYPE(cur);
                result = LlndMapping(make_expr(FUNC_PNTR, cur, result->record(), NULL));
                first = false;
                break;
            }
            // Specifiers have no place in the declarator, so this layer is skipped and first keeps
            // its value: const int x reaches the default case with first still true and yields a
            // plain reference to x.
            case T_DESCRIPT:
                cur = TYPE_BASE_TYPE(cur);
                break;
            default:
                // Any other variant ends the walk, so what lies behind it is not unfolded into the
                // declarator.
                if (first) result = base_ref();
                cur = NULL;
                break;
        }
    }
    return result;
}

namespace {

// A declaration statement over a one-element list holding the declarator.
DbVarDeclStmt* new_decl_stmt(llnd* declarator, data_type* type) {
    DbStatement* st = new DbStatement(VAR_DECL_STMT);
    llnd* list = addToExprList(NULL, declarator);
    st->record()->expr[0] = list;
    if (LibFortranlanguage()) {
        st->record()->expr[1] = make_expr(TYPE_EXP, type, NULL, NULL);
        st->record()->expr[2] = NULL;
    } else if (list != NULL) {
        // The list node carries the complete declared type, while the declarator's own nodes may
        // carry the type of a single layer.
        list->type = type;
    }
    return isDbVarDeclStmt(st);
}

} // namespace

DbExpression* DbSymbol::makeDeclExpr() {
    if (LibFortranlanguage()) return LlndMapping(makeDeclExp(thesymb));
    return DbMakeDeclExp(this, TypeMapping(thesymb->type));
}

DbVarDeclStmt* DbSymbol::makeVarDeclStmt() {
    if (LibFortranlanguage()) return isDbVarDeclStmt(BfndMapping(makeDeclStmt(thesymb)));
    data_type* t = thesymb->type;
    return new_decl_stmt(rec(DbMakeDeclExp(this, TypeMapping(t))), t);
}

DbVarDeclStmt* DbSymbol::makeVarDeclStmtWithParamList(DbExpression& params) {
    return isDbVarDeclStmt(BfndMapping(makeDeclStmtWPar(thesymb, params.record())));
}

void DbSymbol::declareTheSymbol(DbStatement& where) {
    if (LibFortranlanguage()) {
        declareAVar(thesymb, where.record());
        return;
    }
    data_type* t = thesymb->type;
    DbExpression* d = DbMakeDeclExp(this, TypeMapping(t));
    // The scope is the statement given, even when the walk below finds an enclosing class further
    // up.
    thesymb->scope = where.record();
    // Climbs from where itself through the control parents to the nearest function, class or
    // global scope. Only a class reached first gets the symbol on its member list: a variable
    // declared inside a member function's body meets the function header first and stays a local.
    for (DbStatement* s = &where; s != NULL;) {
        bfnd* r = s->record();
        if (r->variant == GLOBAL_SCOPE_STMT || isDbFuncHedrStmt(s) != NULL) break;
        if (isDbClassStmt(s) != NULL) {
            if (r->symbol != NULL) appendSymbToArgList(r->symbol, thesymb);
            break;
        }
        s = BfndMapping(r->control_parent);
    }
    DbVarDeclStmt* decl = new_decl_stmt(rec(d), t);
    where.insertStmtAfter(*decl);
}

// ---------------------------------------------------------------------------
// Parameters

namespace {

// A NULL name becomes the empty string, for nameless parameters. The scope is stored directly in
// the record because callers hold a bfnd, whereas the constructor takes a statement wrapper.
symb* new_param(const char* name, DbType& t, bfnd* scope) {
    DbSymbol* p = new DbSymbol(VARIABLE_SYMB, name != NULL ? name : "", &t, NULL);
    p->record()->scope = scope;
    return p->record();
}

} // namespace

// A parameter is recorded twice, on the function symbol's parameter list and in the header's
// expression. Both are appended to, so the order of calls is the order of the parameters.
DbExpression* DbProcHedrStmt::AddArg(const char* name, DbType& t) {
    symb* p = new_param(name, t, thebif);
    appendSymbToArgList(thebif->symbol, p);
    // In Fortran expr[0] is itself the list of parameter names, which carry no declarator, so the
    // type is given by a separate declaration made through declareAVar.
    if (LibFortranlanguage()) {
        llnd* ref = make_expr(VAR_REF, p->type, NULL, NULL);
        ref->value.symbol = p;
        thebif->expr[0] = addToExprList(thebif->expr[0], ref);
        declareAVar(p, thebif);
        return LlndMapping(ref);
    }
    DbExpression* d = DbMakeDeclExp(SymbMapping(p), &t);
    // Outside Fortran the first element of expr[0] is the function's declarator, and the parameter
    // list hangs from its operand1. If there is no such element, the parameter is still on the
    // symbol's list and its declarator is still returned.
    llnd* fdecl = getPositionInExprList(thebif->expr[0], 0);
    if (fdecl != NULL) fdecl->operand1 = addToExprList(fdecl->operand1, rec(d));
    return d;
}

DbExpression* DbProcHedrStmt::AddArg(const char* name, DbType& t, DbExpression& init) {
    if (LibFortranlanguage()) Message("no initializer allowed for fortran parameters", 0);
    symb* p = new_param(name, t, thebif);
    appendSymbToArgList(thebif->symbol, p);
    DbExpression* d = DbMakeDeclExp(SymbMapping(p), &t);
    if (d == NULL) return NULL;
    // The list entry is the assignment node with the declarator on its left, and that node is also
    // what the caller gets back, not the declarator.
    DbExpression& a = DbAssignOp(*d, init);
    llnd* fdecl = getPositionInExprList(thebif->expr[0], 0);
    if (fdecl != NULL) fdecl->operand1 = addToExprList(fdecl->operand1, a.record());
    return &a;
}

DbExpression* DbFuncPntrExp::AddArg(DbSymbol* f, const char* name, DbType& t) {
    if (f == NULL) {
        Message("DbFuncPntrExp::AddArg: must have non-null funct. symb", 0);
        return NULL;
    }
    if (LibFortranlanguage()) {
        Message("Fortran function args do not have arg lists", 0);
        return NULL;
    }
    // The parameter shares the scope in which f is declared, since a function pointer has no
    // header statement to serve as one.
    symb* p = new_param(name, t, f->record()->scope);
    appendSymbToArgList(f->record(), p);
    DbExpression* d = DbMakeDeclExp(SymbMapping(p), &t);
    thellnd->operand2 = addToExprList(thellnd->operand2, rec(d));
    return d;
}

DbExpression* DbFunctionRefExp::AddArg(const char* name, DbType& t) {
    // The function symbol comes from the expression itself, so it must be set before parameters
    // are added. Here the list grows in operand1, not in operand2 as for DbFuncPntrExp.
    symb* f = thellnd->value.symbol;
    if (f == NULL) {
        Message("DbFunctionRefExp::AddArg: no symbol for function_ref", 0);
        return NULL;
    }
    if (LibFortranlanguage()) {
        Message("Fortran function protos do not have arg lists", 0);
        return NULL;
    }
    symb* p = new_param(name, t, f->scope);
    appendSymbToArgList(f, p);
    DbExpression* d = DbMakeDeclExp(SymbMapping(p), &t);
    thellnd->operand1 = addToExprList(thellnd->operand1, rec(d));
    return d;
}

DbExpression* DbTemplateStmt::AddArg(const char* name, DbType& t) {
    symb* p = new_param(name, t, thebif);
    appendSymbToArgList(thebif->symbol, p);
    DbExpression* d = DbMakeDeclExp(SymbMapping(p), &t);
    // Template parameters sit directly in expr[0], with no function declarator in between as in a
    // procedure header.
    thebif->expr[0] = addToExprList(thebif->expr[0], rec(d));
    return d;
}

DbExpression* DbTemplateStmt::AddArg(const char* name, DbType& t, DbExpression& init) {
    symb* p = new_param(name != NULL ? name : "", t, thebif);
    appendSymbToArgList(thebif->symbol, p);
    DbExpression* d = DbMakeDeclExp(SymbMapping(p), &t);
    if (d == NULL) return NULL;
    // As with procedure headers, a default value turns the list entry and the returned expression
    // into an assignment over the declarator.
    DbExpression& a = DbAssignOp(*d, init);
    thebif->expr[0] = addToExprList(thebif->expr[0], a.record());
    return &a;
}

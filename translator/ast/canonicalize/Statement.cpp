#include "translator/ast/Statement.h"

#include <algorithm>
#include <string>
#include <vector>

#include "oxr/OXR.h"
#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/driver/RunView.h"

#include "translator/ast/Expression.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/symbols/Type.h"

namespace {

// Canonicalizes e with `scratch` as the current scope, so the statements it
// hoists are collected there in hoisting order.
Expression* canonicalizeInto(CanonicalState& cs, DeclarationList& scratch, Expression* e, int flags) {
    if (e->isNull()) return e;
    cs.pushScope(scratch);
    Expression* r = canonicalizeOperand(cs, e, flags);
    cs.popScope();
    return r;
}

// Whether e must be a statement of its own to be differentiated: an active
// assignment or an intrinsic call, also as an element of a comma list.
bool needsStatement(Expression* e) {
    if (e->isNull()) return false;
    if (e->isA() != ISA_LIST_EXPRESSION) return isLinkedExpression(*e);
    auto* l = static_cast<ListExpression*>(e);
    for (int i = 0; i < l->getCount(); i++)
        if (needsStatement(&l->getExpr(i))) return true;
    return false;
}

// Appends e to `out` as expression statements, one per element of a comma
// list, in evaluation order.
void appendAsStatements(DeclarationList& out, Expression* e) {
    if (e->isNull()) return;
    if (e->isA() == ISA_LIST_EXPRESSION) {
        auto* l = static_cast<ListExpression*>(e);
        while (l->getCount() > 0) appendAsStatements(out, &l->detachHead());
        return;
    }
    out.add(*new ExpressionStatement(*e));
}

// Canonicalizes e, whose value is not used, into the statements it stands
// for (one per element of a comma list, each after what it hoists), placed
// in `out` in evaluation order. Returns e's canonical form when those
// statements are its own elements alone and none of them must stand alone
// to be differentiated, so that it can stay where it was (out is then
// emptied); nullptr when the statements in `out` take its place.
Expression* canonicalizeAsStatements(CanonicalState& cs, Expression* e, DeclarationList& out) {
    int elements = e->isA() == ISA_LIST_EXPRESSION ? static_cast<ListExpression*>(e)->getCount() : 1;
    auto* stmt = new ExpressionStatement(*e);
    cs.pushScope(out);
    cs.addPred(*stmt->canonicalize(cs));
    cs.popScope();
    if (out.count() != elements) return nullptr;
    OXRDListIterator check(out.decls);
    while (check) {
        auto* d = static_cast<Declaration*>(check++);
        if (d->isA() != ISA_EXPRESSION_STATEMENT ||
            needsStatement(static_cast<ExpressionStatement*>(d)->expr))
            return nullptr;
    }
    auto* kept = new ListExpression(LIST_OWNS_ELEMENTS);
    while (auto* d = static_cast<ExpressionStatement*>(out.decls.detachHead())) {
        kept->addLastExpr(*d->expr);
        delete d;
    }
    if (kept->getCount() > 1) return kept;
    Expression* only = &kept->detachHead();
    delete kept;
    return only;
}

// Points every continue of this loop in `body` (also in blocks, if
// branches and switch bodies, not in nested loops) at `label`. Returns how
// many there are.
int redirectContinues(DeclarationList& body, const std::string& label) {
    int n = 0;
    OXRDListIterator it(body.decls);
    while (it) {
        auto* d = static_cast<Declaration*>(it++);
        switch (d->isA()) {
            case ISA_CONTINUE_STATEMENT:
                static_cast<ContinueStatement*>(d)->target = label.c_str();
                n++;
                break;
            case ISA_BLOCK_STATEMENT:
            case ISA_IF_STATEMENT:
            case ISA_SWITCH_STATEMENT:
                forEachBody(*d, [&](DeclarationList& l) { n += redirectContinues(l, label); });
                break;
            default:
                break;
        }
    }
    return n;
}

// Appends `tail` (the statements a loop must run before its next test) to
// the end of `body`, so that every continue of the loop still runs them:
// the continues jump to a label before them. The body's own elements then
// go into a block of their own, so a continue leaves the scope of the
// body's variables as it did, and the tail runs outside it.
void appendLoopTail(CanonicalState& cs, DeclarationList& body, DeclarationList& tail) {
    if (tail.count() == 0) return;
    std::string label = VisitState::tempName("cont", cs.nextNumber("cont"));
    if (redirectContinues(body, label) > 0) {
        auto* inner = new DeclarationList(LIST_OWNS_ELEMENTS);
        inner->moveDeclListAfter(body, nullptr);
        body.add(*new BlockStatement(*inner));
        body.add(*new LabelStatement(label.c_str()));
    }
    body.moveDeclListAfter(tail, nullptr);
}

// Whether a condition's statements declare a temporary object with its
// value (a structure with a const member, a class without a constructor
// taking no arguments): it cannot be assigned again for the next test.
bool declaresObject(DeclarationList& stmts) {
    for (Declaration* e = &stmts.first(); !e->isNull(); e = &stmts.next(*e))
        if (e->isA() == ISA_VAR_DECLARATION) return true;
    return false;
}

// The loop's test as a block of its body, so that every test declares its
// objects anew where the condition sees them: `{ stmts; if (!(cond))
// break; }` after the elements of `out`. The loop's own condition then
// always holds.
void appendTest(DeclarationList& out, DeclarationList& stmts, Expression& cond) {
    auto* test = new DeclarationList(LIST_OWNS_ELEMENTS);
    test->moveDeclListAfter(stmts, nullptr);
    auto* leave = new DeclarationList(LIST_OWNS_ELEMENTS);
    leave->add(*new BreakStatement());
    test->add(*new IfStatement(*new UnaryOpExpression(cond, NOT_T, nullptr), *leave, DeclarationList::nil));
    out.add(*new BlockStatement(*test));
}

// The same ahead of the body's elements.
void prependTest(DeclarationList& body, DeclarationList& stmts, Expression& cond) {
    DeclarationList test(LIST_OWNS_ELEMENTS);
    appendTest(test, stmts, cond);
    if (body.count() > 0)
        body.moveDeclListBefore(test, &body.first());
    else
        body.moveDeclListAfter(test, nullptr);
}

} // namespace

Declaration* ForStatement::canonicalize(CanonicalState& cs) {
    // The init's value is not used; what it hoists goes before the loop.
    DeclarationList initStmts(LIST_OF_REFERENCES);
    if (!init->isNull()) {
        Expression* kept = canonicalizeAsStatements(cs, init, initStmts);
        init = kept ? kept : &Expression::nil;
    }

    DeclarationList condStmts(LIST_OWNS_ELEMENTS);
    cond = canonicalizeInto(cs, condStmts, cond, CANON_VALUE_USED);
    // A step whose value is not used stays in the header (i++ included).
    DeclarationList stepStmts(LIST_OWNS_ELEMENTS);
    if (!step->isNull()) {
        Expression* kept = canonicalizeAsStatements(cs, step, stepStmts);
        step = kept ? kept : &Expression::nil;
    }

    body->canonicalize(cs);

    if (condStmts.count() > 0) {
        // The first test runs the condition's statements before the loop:
        // the init must run before them, and on later tests the step must
        // have run before them too.
        if (!init->isNull()) {
            appendAsStatements(initStmts, init);
            init = &Expression::nil;
        }
        if (!step->isNull()) {
            appendAsStatements(stepStmts, step);
            step = &Expression::nil;
        }
    }

    OXRDListIterator it(initStmts.decls);
    while (it) cs.addPred(*static_cast<Declaration*>(it++));
    initStmts.decls.flush();
    if (declaresObject(condStmts)) {
        prependTest(*body, condStmts, *cond);
        cond = &Expression::nil;
    }
    cs.addPredListCopy(condStmts);

    stepStmts.moveDeclListAfter(condStmts, nullptr);
    appendLoopTail(cs, *body, stepStmts);
    return this;
}

Declaration* WhileStatement::canonicalize(CanonicalState& cs) {
    DeclarationList condStmts(LIST_OWNS_ELEMENTS);
    cond = canonicalizeInto(cs, condStmts, cond, CANON_VALUE_USED);
    body->canonicalize(cs);
    if (declaresObject(condStmts)) {
        prependTest(*body, condStmts, *cond);
        cond = new ConstExpression(1);
    } else if (condStmts.count() > 0) {
        cs.addPredListCopy(condStmts);
        appendLoopTail(cs, *body, condStmts);
    }
    return this;
}

Declaration* DoWhileStatement::canonicalize(CanonicalState& cs) {
    body->canonicalize(cs);
    // The condition's statements end the body; nothing goes before the do.
    DeclarationList condStmts(LIST_OWNS_ELEMENTS);
    cond = canonicalizeInto(cs, condStmts, cond, CANON_VALUE_USED);
    if (declaresObject(condStmts)) {
        DeclarationList test(LIST_OWNS_ELEMENTS);
        appendTest(test, condStmts, *cond);
        cond = new ConstExpression(1);
        appendLoopTail(cs, *body, test);
        return this;
    }
    appendLoopTail(cs, *body, condStmts);
    return this;
}

Declaration* BlockStatement::canonicalize(CanonicalState& cs) {
    body->canonicalize(cs);
    return this;
}

Declaration* IfStatement::canonicalize(CanonicalState& cs) {
    cond = canonicalizeOperand(cs, cond, CANON_VALUE_USED);
    thenPart->canonicalize(cs);
    elsePart->canonicalize(cs);
    return this;
}

namespace {

// Whether n reads a variable named as one of names.
bool readsName(Node& n, const std::vector<std::string>& names) {
    if (n.isA() == ISA_VAR_EXPRESSION) {
        DbSymbol* s = static_cast<VarExpression&>(n).getSymbol();
        const char* id = s ? getPdbSymbolIdentifier(s) : nullptr;
        if (id && std::find(names.begin(), names.end(), id) != names.end()) return true;
    }
    bool found = false;
    n.forEachChild([&](Node& c) { found = found || readsName(c, names); });
    return found;
}

} // namespace

Declaration* SwitchStatement::canonicalize(CanonicalState& cs) {
    expr = canonicalizeOperand(cs, expr, CANON_VALUE_USED);
    body->canonicalize(cs);
    if (!runview::options().isOption(OPT_POINTER_DERIV)) return this;
    // Under pointer derivatives a variable declared ahead of the first case
    // is created where control never passes (every entry jumps to a case):
    // it is declared in a block around the switch instead, where control
    // passes once. Its initializer never runs in the original either.
    std::vector<Declaration*> head;
    std::vector<std::string> names;
    for (Declaration* e = &body->first(); !e->isNull(); e = &body->next(*e)) {
        int a = e->isA();
        if (a == ISA_CASE_STATEMENT || a == ISA_DEFAULT_STATEMENT || a == ISA_LABEL_STATEMENT) break;
        if (a != ISA_VAR_DECLARATION || !e->pSpec ||
            (e->pSpec->attributes & (DECL_SPEC_STATIC | DECL_SPEC_EXTERN)))
            continue;
        auto* r = static_cast<VarDeclaration*>(e);
        for (int i = 0; r->getDeclarator(i); i++) {
            Declarator* d = r->getDeclarator(i);
            if (d->pInit && !d->pInit->isNull()) d->pInit = &Expression::nil;
            DbSymbol* s = d->getSymbol();
            if (s && getPdbSymbolIdentifier(s)) names.push_back(getPdbSymbolIdentifier(s));
        }
        head.push_back(e);
    }
    if (head.empty()) return this;
    // The controlling expression, then inside the block, must not see them.
    if (readsName(*expr, names)) {
        Expression* t = cs.tempVar(expr->getType(0), "var", -1, 0);
        cs.addPred(
            *new ExpressionStatement(*new AssignExpression(*static_cast<Expression*>(t->copy()), *expr)));
        expr = t;
    }
    auto* outer = new DeclarationList();
    for (Declaration* e : head) {
        body->remove(*e);
        outer->add(*e);
    }
    auto* block = new BlockStatement(*outer);
    block->pdbStmt = pdbStmt;
    outer->add(*this);
    return block;
}

Declaration* ReturnStatement::canonicalize(CanonicalState& cs) {
    if (!expr->isNull()) refuseAssocStructCopy(cs, *expr, "a return");
    expr = canonicalizeOperand(cs, expr, CANON_VALUE_USED);
    FuncDefinition* f = cs.curFunc;
    // A converted function delivers its result through its first parameter;
    // a bare return assigns nothing.
    if (f && f->retVar && !expr->isNull()) {
        // The parameter points to the active type, which holds a double.
        if (f->floatResult && !isPdbSingleFloat(expr->getType(0))) expr = expr->pullRounded(cs);
        auto* a = new AssignExpression(*static_cast<Expression*>(f->retVar->copy()), *expr);
        cs.addPred(*new ExpressionStatement(*a));
        expr = &Expression::nil;
    }
    return this;
}

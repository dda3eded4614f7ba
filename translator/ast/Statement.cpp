/*
 * Builds, copies and walks the statement nodes of the syntax tree. Constructors pass a required
 * body through ownBody, so a node always has a list that can be filled. copy() rebuilds a node
 * from copies of its expressions and lists through the same constructor, then finishCopy takes
 * over the general node data. forEachChild hands the visitor the children of the Declaration base
 * first and the statement's own after them.
 */
#include "translator/ast/Statement.h"

#include "lib/Messages.h"
#include "translator/ast/Expression.h"

namespace {

// Gives 0 for a null pointer and for the nil expression. It reads only the flag on e itself and
// does not search the operands, so the flag must be set on the top expression beforehand.
int sideEffectOf(Expression* e) { return (e && !e->isNull() && e->isUnionFlag(UNION_SIDE_EFFECT)) ? 1 : 0; }

// The nil list is passed through instead of copied, so an absent list stays absent in the copy and
// is not turned into an empty one.
DeclarationList& copyList(DeclarationList* l) {
    if (l->isNull()) return DeclarationList::nil;
    return *static_cast<DeclarationList*>(l->copy());
}

template <class T>
T* finishCopy(T* copy, const Node& from) {
    copy->copyNodeInfo(from);
    return copy;
}

} // namespace

// Only the absent list is replaced; a list that is merely empty is kept, and the caller's list
// becomes the body without copying.
DeclarationList& Statement::ownBody(DeclarationList& l) {
    if (l.isNull()) return *new DeclarationList(LIST_OWNS_ELEMENTS);
    return l;
}

// Each statement kind overrides this, so a new kind without its own unparse would end up here.
void Statement::unparse(std::string*, UnparseState&) {
    msg("Cannot happen");
    internalError("a plain statement has no C text");
}

// ---- for

ForStatement::ForStatement(Expression& init, Expression& cond, Expression& step, DeclarationList& body)
    : init(&init), cond(&cond), step(&step), body(&ownBody(body)) {
    // The flag goes on the member, not on the parameter: when the parameter is the nil list, the
    // member is a fresh list, and flagging the parameter would mark the nil list all users share.
    this->body->setFlag(NODE_LOOP_BODY);
}

Object* ForStatement::copy() const {
    auto* c = finishCopy(new ForStatement(copyExpr(*init), copyExpr(*cond), copyExpr(*step), copyList(body)),
                         *this);
    c->pragmas = pragmas;
    return c;
}

void ForStatement::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, init);
    visitChild(f, cond);
    visitChild(f, step);
    visitChild(f, body);
}

// Covers the three header expressions only; side effects in the body are not reported.
int ForStatement::containsSideEffect() {
    return sideEffectOf(init) || sideEffectOf(cond) || sideEffectOf(step);
}

// ---- do

DoWhileStatement::DoWhileStatement(Expression& cond, DeclarationList& body)
    : cond(&cond), body(&ownBody(body)) {
    this->body->setFlag(NODE_LOOP_BODY);
}

Object* DoWhileStatement::copy() const {
    auto* c = finishCopy(new DoWhileStatement(copyExpr(*cond), copyList(body)), *this);
    c->pragmas = pragmas;
    return c;
}

// The condition is visited before the body, although it follows the body in the source and at run
// time.
void DoWhileStatement::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, cond);
    visitChild(f, body);
}

int DoWhileStatement::containsSideEffect() { return sideEffectOf(cond); }

// ---- while

WhileStatement::WhileStatement(Expression& cond, DeclarationList& body) : cond(&cond), body(&ownBody(body)) {
    this->body->setFlag(NODE_LOOP_BODY);
}

Object* WhileStatement::copy() const {
    auto* c = finishCopy(new WhileStatement(copyExpr(*cond), copyList(body)), *this);
    c->pragmas = pragmas;
    return c;
}

void WhileStatement::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, cond);
    visitChild(f, body);
}

int WhileStatement::containsSideEffect() { return sideEffectOf(cond); }

// ---- block

BlockStatement::BlockStatement(DeclarationList& body) : body(&ownBody(body)) {}

Object* BlockStatement::copy() const { return finishCopy(new BlockStatement(copyList(body)), *this); }

void BlockStatement::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, body);
}

// ---- if

// The then branch always has a list of its own; an absent else part stays
// absent, so no "else {}" is ever written.
IfStatement::IfStatement(Expression& cond, DeclarationList& thenPart, DeclarationList& elsePart)
    : cond(&cond), thenPart(&ownBody(thenPart)), elsePart(&elsePart) {}

Object* IfStatement::copy() const {
    // With no else branch, copyList returns nil and the constructor stores it unchanged, so the
    // copy has no else either.
    return finishCopy(new IfStatement(copyExpr(*cond), copyList(thenPart), copyList(elsePart)), *this);
}

void IfStatement::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, cond);
    visitChild(f, thenPart);
    visitChild(f, elsePart);
}

int IfStatement::containsSideEffect() { return sideEffectOf(cond); }

// ---- switch

SwitchStatement::SwitchStatement(Expression& expr, DeclarationList& body)
    : expr(&expr), body(&ownBody(body)) {
    // A switch body carries the same flag as a loop body, so code testing the flag meets both.
    this->body->setFlag(NODE_LOOP_BODY);
}

Object* SwitchStatement::copy() const {
    return finishCopy(new SwitchStatement(copyExpr(*expr), copyList(body)), *this);
}

void SwitchStatement::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, expr);
    visitChild(f, body);
}

int SwitchStatement::containsSideEffect() { return sideEffectOf(expr); }

// ---- return, case and the simple kinds

Object* ReturnStatement::copy() const { return finishCopy(new ReturnStatement(copyExpr(*expr)), *this); }

void ReturnStatement::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, expr);
}

// A bare return holds the nil expression and yields 0.
int ReturnStatement::containsSideEffect() { return sideEffectOf(expr); }

Object* CaseStatement::copy() const { return finishCopy(new CaseStatement(copyExpr(*expr)), *this); }

void CaseStatement::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, expr);
}

// The target must go along: a copy without it would be an ordinary continue and would skip the
// statements placed at the end of the loop body.
Object* ContinueStatement::copy() const {
    return finishCopy(new ContinueStatement(static_cast<const char*>(target)), *this);
}
// Break, default and database statements have no fields of their own, so finishCopy alone passes
// on what the copy keeps.
Object* BreakStatement::copy() const { return finishCopy(new BreakStatement(), *this); }
Object* DefaultStatement::copy() const { return finishCopy(new DefaultStatement(), *this); }
Object* PdbStatement::copy() const { return finishCopy(new PdbStatement(), *this); }

Object* LabelStatement::copy() const {
    // A label has either a database record or its own name, and the record decides which
    // constructor is used. The copy points to the same record.
    auto* s = label ? new LabelStatement(label) : new LabelStatement(static_cast<const char*>(name));
    return finishCopy(s, *this);
}

Object* GotoStatement::copy() const { return finishCopy(new GotoStatement(label), *this); }

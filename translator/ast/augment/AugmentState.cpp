#include "translator/ast/augment/AugmentState.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lib/Messages.h"
#include "oxr/Module.h"
#include "oxr/OXR.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbtables.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/Statement.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/export/HandleTable.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/UsedNames.h"
#include "translator/driver/InitFile.h"
#include "translator/driver/ModuleManager.h"
#include "translator/driver/RunView.h"
#include "translator/ast/TranslationUnit.h"

OXRList& AugmentState::binds() { return TreeState::ofRun().binds; }

namespace {

// The array of a declarator named without subscripts, written bare: the
// run-time calls take the array object, not a value.
Expression* wholeArray(ArrayExpression& a) {
    Expression* base = static_cast<Expression*>(a.base->copy());
    base->setFlag(NODE_NO_VALUE_WRAP);
    Expression* whole = new ArrayExpression(*base, Expression::nil, nullptr);
    whole->setFlag(NODE_NO_VALUE_WRAP);
    return whole;
}

} // namespace

AugmentState::AugmentState(TranslationUnit* unit) : VisitState(VISIT_AUGMENT_AND_OUTPUT), pUnit(unit) {}

AugmentState::~AugmentState() { curLink = nullptr; }

bool AugmentState::cplusplus() const { return runview::options().isOption(OPT_CPLUSPLUS); }

bool AugmentState::pointerDeriv() const { return runview::options().isOption(OPT_POINTER_DERIV); }

bool AugmentState::isSwitchBody(DeclarationList& list) const {
    // The list walk makes the statement that owns a body current before the
    // body is walked.
    return curDecl && curDecl->isA() == ISA_SWITCH_STATEMENT && list.isFlag(NODE_LOOP_BODY);
}

void AugmentState::pushScope(DeclarationList& list) {
    bool unitScope = pUnit && &list == static_cast<DeclarationList*>(pUnit);
    bool switchBody = isSwitchBody(list);
    VisitState::pushScope(list);
    AugmentControl* c = new AugmentControl;
    if (list.isFlag(NODE_LOOP_BODY))
        c->loopFlag = switchBody ? SCOPE_SWITCH_BODY : SCOPE_LOOP_BODY;
    else if (list.isFlag(NODE_FUNCTION_BODY))
        c->loopFlag = SCOPE_FUNCTION_BODY;
    else if (unitScope)
        c->loopFlag = SCOPE_UNIT;
    else
        c->loopFlag = SCOPE_OTHER;
    c->scope = &list;
    controls.addHead(c);
}

void AugmentState::popScope() {
    if (controls.getCount() > 0) {
        AugmentControl* c = static_cast<AugmentControl*>(controls.getHead()->getData());
        if (pointerDeriv() && curScope) {
            if (c->loopFlag == SCOPE_UNIT) {
                addUnitCalls(*c);
            } else {
                addVarInits(*c);
                addVarFinals(*c);
            }
        }
        delete controls.detachHead();
    }
    VisitState::popScope();
}

void AugmentState::enterFunc(FuncDefinition& f) { VisitState::enterFunc(f); }

void AugmentState::leaveFunc() {
    VisitState::leaveFunc();
    // The links belong to this function: the next function's walk must
    // never mark one of them.
    curLink = nullptr;
    links.flush();
    results.decls.flush();
    HandleTable::clear();
}

void AugmentState::addLink(int kind) {
    curLink = new AugmentLink(curScope, curDecl, currentCell(), kind);
    curLink->origin = sourceStmt();
    links.add(curLink);
}

void AugmentState::addActiveVar(Expression& v) {
    if (!pointerDeriv() || controls.getCount() == 0) return;
    // A class's data members live in its objects, which have calls of their
    // own.
    Expression* var = v.findVar();
    DbSymbol* s =
        var && var->isA() == ISA_VAR_EXPRESSION ? static_cast<VarExpression*>(var)->getSymbol() : nullptr;
    if (s && s->variant() == FIELD_SYMB) return;
    auto* c = static_cast<AugmentControl*>(controls.getHead()->getData());
    c->vars.add(&v);
    c->varDecls.push_back(curDecl);
}

void AugmentState::addExit(Declaration& d) {
    if (!pointerDeriv() || controls.getCount() == 0) return;
    static_cast<AugmentControl*>(controls.getHead()->getData())->exits.add(d);
}

Declaration* AugmentState::varCall(Expression& v, int init) {
    StateManager& sm = runview::options();
    if (v.isA() == ISA_ARRAY_EXPRESSION) {
        Expression* whole = wholeArray(static_cast<ArrayExpression&>(v));
        return Statement::buildCall(init ? sm.getArrayInitSymbol() : sm.getArrayFinalSymbol(), *whole);
    }
    Expression* c = static_cast<Expression*>(v.copy());
    c->setFlag(NODE_NO_VALUE_WRAP);
    return Statement::buildCall(init ? sm.getVarInitSymbol() : sm.getVarFinalSymbol(), *c);
}

void AugmentState::addParamInit(Expression& v, Declaration& first) {
    Expression* arg;
    if (v.isA() == ISA_ARRAY_EXPRESSION) {
        arg = wholeArray(static_cast<ArrayExpression&>(v));
    } else {
        // The declarator expression only gets its no-wrapper mark when it
        // is written; the call needs the object itself in any case.
        arg = static_cast<Expression*>(v.copy());
        arg->setFlag(NODE_NO_VALUE_WRAP);
    }
    Declaration* call = Statement::buildCall(runview::options().getParamInitSymbol(), *arg);
    if (first.isNull())
        curScope->add(*call);
    else
        curScope->addDeclBefore(*call, &first);
}

void AugmentState::addParamInits(DeclarationList& params) {
    if (!curScope) return;
    Declaration& first = curScope->getFirstStatement();
    for (int i = 0; i < params.count(); i++) {
        Declaration* p = params.getDecl(i);
        if (!p || !p->isActive()) continue;
        RegularDeclaration* r = dynamic_cast<RegularDeclaration*>(p);
        Declarator* d = r ? r->getDeclarator(0) : nullptr;
        Expression* object = d ? d->derivObject() : nullptr;
        // An array parameter points to the caller's objects, whose
        // derivatives the function must reach; an unnamed one has nothing
        // to name. Passed by reference (-j), it is the caller's object.
        if (!object || object->isA() == ISA_ARRAY_EXPRESSION) continue;
        DbSymbol* s = static_cast<VarExpression*>(object)->getSymbol();
        if (s && isPdbFlag(s, SYM_BY_REFERENCE)) continue;
        addParamInit(*object, first);
    }
}

void AugmentState::addVarInit(Expression& v, Declaration& first) {
    Declaration* call = varCall(v, 1);
    if (first.isNull())
        curScope->add(*call);
    else
        curScope->addDeclBefore(*call, &first);
}

namespace {

// Whether a comes before b in list (b nil: the end of the list).
bool comesBefore(DeclarationList& list, const Declaration* a, const Declaration& b) {
    for (Declaration* e = &list.first(); !e->isNull(); e = &list.next(*e)) {
        if (e == a) return true;
        if (e == &b) return false;
    }
    return false;
}

} // namespace

void AugmentState::addVarInits(AugmentControl& c) {
    // A variable declared before the scope's first statement is created
    // there; one declared later (C99, C++) right after its declaration,
    // which is then in scope. C++ creates every variable right after its
    // declaration: a later declaration may construct an object from it.
    Declaration& first = curScope->getFirstStatement();
    Declaration* lastDecl = nullptr;
    Declaration* lastCall = nullptr;
    OXRDListIterator it(c.vars);
    for (size_t i = 0; it; i++) {
        Expression& v = *static_cast<Expression*>(it++);
        Declaration* d = i < c.varDecls.size() ? c.varDecls[i] : nullptr;
        bool leading = !cplusplus() && d && comesBefore(*curScope, d, first);
        if (!d || leading || !curScope->contains(*d)) {
            addVarInit(v, first);
            continue;
        }
        Declaration* call = varCall(v, 1);
        curScope->addDeclAfter(*call, d == lastDecl ? lastCall : d);
        lastDecl = d;
        lastCall = call;
    }
}

void AugmentState::addVarFinal(Expression& v, Declaration& exit) {
    Declaration* call = varCall(v, 0);
    if (exit.isNull())
        curScope->add(*call);
    else
        curScope->addDeclBefore(*call, &exit);
}

namespace {

// Whether list, or a body within it at any depth, holds the label name.
bool holdsLabel(DeclarationList& list, const std::string& name) {
    for (Declaration* e = &list.first(); !e->isNull(); e = &list.next(*e)) {
        if (e->isA() == ISA_LABEL_STATEMENT && static_cast<LabelStatement*>(e)->getName() == name)
            return true;
        bool found = false;
        forEachBody(*e, [&](DeclarationList& body) { found = found || holdsLabel(body, name); });
        if (found) return true;
    }
    return false;
}

// The element of list that is, or holds at any depth, the label name; NULL
// when there is none.
Declaration* labelElement(DeclarationList& list, const std::string& name) {
    for (Declaration* e = &list.first(); !e->isNull(); e = &list.next(*e)) {
        if (e->isA() == ISA_LABEL_STATEMENT && static_cast<LabelStatement*>(e)->getName() == name) return e;
        bool found = false;
        forEachBody(*e, [&](DeclarationList& body) { found = found || holdsLabel(body, name); });
        if (found) return e;
    }
    return nullptr;
}

// The element of list that is, or holds at any depth, the node d.
Declaration* holderIn(DeclarationList& list, Declaration& d) {
    for (Declaration* e = &list.first(); !e->isNull(); e = &list.next(*e)) {
        if (e == &d) return e;
        bool found = false;
        forEachBody(*e, [&](DeclarationList& body) { found = found || holderIn(body, d); });
        if (found) return e;
    }
    return nullptr;
}

// Whether the tree n reads the variable of symbol s.
bool readsSymbol(Node& n, const DbSymbol* s) {
    if (n.isA() == ISA_VAR_EXPRESSION) {
        DbSymbol* t = static_cast<VarExpression&>(n).getSymbol();
        if (t && (t == s || t->identity() == s->identity())) return true;
    }
    bool found = false;
    n.forEachChild([&](Node& c) { found = found || readsSymbol(c, s); });
    return found;
}

// Whether a jump from `from` to the label, nested in list, enters a block
// (one that does not hold `from`) past the declaration of an active
// variable: that variable would be released without having been created.
bool entersPastActive(DeclarationList& list, const std::string& label, Declaration& from) {
    for (Declaration* e = &list.first(); !e->isNull(); e = &list.next(*e)) {
        if (e->isA() == ISA_LABEL_STATEMENT && static_cast<LabelStatement*>(e)->getName() == label)
            return false;
        bool found = false;
        forEachBody(*e, [&](DeclarationList& body) {
            if (found || !holdsLabel(body, label)) return;
            if (!holderIn(body, from)) {
                Declaration* at = labelElement(body, label);
                for (Declaration* b = &body.first(); !b->isNull() && b != at && !found; b = &body.next(*b))
                    found = b->isA() == ISA_VAR_DECLARATION && b->isActive() && b->pSpec &&
                        !(b->pSpec->attributes & (DECL_SPEC_STATIC | DECL_SPEC_EXTERN));
            }
            found = found || entersPastActive(body, label, from);
        });
        if (found) return true;
    }
    return false;
}

DbSymbol* symbolOf(Expression& v) {
    Expression* var = v.findVar();
    return var && var->isA() == ISA_VAR_EXPRESSION ? static_cast<VarExpression*>(var)->getSymbol() : nullptr;
}

} // namespace

void AugmentState::keepReturnValue(ReturnStatement& r) {
    // The value is computed into a temporary before the variables it reads
    // are released; the return then reads the temporary alone.
    if (!r.expr || r.expr->isNull() || !curFunc || !curFunc->decl || !curFunc->decl->pExpr) return;
    bool reads = false;
    OXRDListIterator ctl(controls);
    while (ctl && !reads) {
        AugmentControl& k = *static_cast<AugmentControl*>(ctl++);
        if (k.loopFlag == SCOPE_UNIT) break;
        OXRDListIterator v(k.vars);
        while (v && !reads) {
            DbSymbol* s = symbolOf(*static_cast<Expression*>(v++));
            reads = s && readsSymbol(*r.expr, s);
        }
        if (k.loopFlag == SCOPE_FUNCTION_BODY) break;
    }
    if (!reads) return;
    // The function's symbol has the result type (or the function type).
    Expression* fv = curFunc->decl->pExpr->findVar();
    DbType* type = fv ? fv->getType(0) : nullptr;
    if (type && type->variant() == T_FUNCTION) type = type->baseType();
    if (!type) return;
    Expression* value = r.expr;
    Expression* temp;
    if (cplusplus() && Type::isClassType(type)) {
        // A class need not have a constructor without arguments.
        std::string name = tempName("ret", nextNumber("ret"));
        auto* sym = new DbSymbol(VARIABLE_SYMB, name.c_str(), type, static_cast<DbStatement*>(nullptr));
        curScope->addDeclBefore(*new VarDeclaration(*new DeclSpec(type, 0), *new Declarator(sym, *value)),
                                &r);
        temp = new VarExpression(sym);
    } else {
        // Canonicalization's temporaries are named var_N already.
        temp = tempVar(type, "ret");
        Expression* target = static_cast<Expression*>(temp->copy());
        curScope->addDeclBefore(*new ExpressionStatement(*new AssignExpression(*target, *value)), &r);
    }
    r.expr = temp;
}

void AugmentState::addVarFinals(AugmentControl& c) {
    Declaration& last = curScope->last();
    if (curScope->count() > 0 && last.isA() != ISA_RETURN_STATEMENT) c.exits.add(Declaration::nil);
    for (int i = 0; i < c.exits.count(); i++) {
        Declaration& d = *c.exits.getDecl(i);
        if (d.isA() == ISA_RETURN_STATEMENT) keepReturnValue(static_cast<ReturnStatement&>(d));
        // A goto leaves the scopes up to the one that holds its label.
        std::string label = d.isA() == ISA_GOTO_STATEMENT ? static_cast<GotoStatement&>(d).getName() : "";
        OXRDListIterator ctl(controls);
        while (ctl) {
            AugmentControl& k = *static_cast<AugmentControl*>(ctl++);
            // File-level variables are released by the unit's final function.
            if (k.loopFlag == SCOPE_UNIT) break;
            if (!label.empty() && k.scope && holdsLabel(*k.scope, label)) {
                // A jump back to a label before a declaration of this scope
                // passes the declaration again, which creates its variable
                // anew: what the jump passes back over is released first.
                Declaration* at = labelElement(*k.scope, label);
                Declaration* from = holderIn(*k.scope, d);
                if (entersPastActive(*k.scope, label, d)) {
                    std::string place = sourcePlace(d.pdbStmt);
                    fatalAt(
                        place,
                        "under -p the goto to %s enters a block past the declaration of an active "
                        "variable, which would be released without having been created: move the label or "
                        "the declaration",
                        label.c_str());
                }
                OXRDListIterator kv(k.vars);
                for (size_t j = 0; at && from && kv; j++) {
                    Expression& var = *static_cast<Expression*>(kv++);
                    Declaration* decl = j < k.varDecls.size() ? k.varDecls[j] : nullptr;
                    if (!decl || !k.scope->contains(*decl)) continue;
                    if (comesBefore(*k.scope, decl, *at) || decl == from ||
                        !comesBefore(*k.scope, decl, *from))
                        continue;
                    addVarFinal(var, d);
                }
                break;
            }
            // An exit of this scope that comes before a declaration leaves
            // before its variable exists: nothing to release there. Outer
            // scopes hold only the variables declared before this one.
            OXRDListIterator v(k.vars);
            for (size_t j = 0; v; j++) {
                Expression& var = *static_cast<Expression*>(v++);
                Declaration* decl = &k == &c && j < k.varDecls.size() ? k.varDecls[j] : nullptr;
                if (decl && !d.isNull() && curScope->contains(*decl) && !comesBefore(*curScope, decl, d))
                    continue;
                addVarFinal(var, d);
            }
            if (d.isNull()) break;
            int a = d.isA();
            if (a == ISA_CONTINUE_STATEMENT && k.loopFlag == SCOPE_LOOP_BODY) break;
            if (a == ISA_BREAK_STATEMENT &&
                (k.loopFlag == SCOPE_LOOP_BODY || k.loopFlag == SCOPE_SWITCH_BODY))
                break;
            if ((a == ISA_RETURN_STATEMENT || a == ISA_GOTO_STATEMENT) && k.loopFlag == SCOPE_FUNCTION_BODY)
                break;
        }
    }
}

namespace {

bool nameTaken(const std::string& name, const DbSymbol* own) {
    return UsedNames::isMacro(name) || isNameOfOtherSymbol(name.c_str(), own);
}

// A name at file level that no other symbol of the file has: the own one,
// else the function's name and the own one, numbered when needed.
void giveFileLevelName(DbSymbol* sym, const char* function) {
    const char* id = getPdbSymbolIdentifier(sym);
    if (!id || !nameTaken(id, sym)) return;
    std::string base = std::string(function ? function : "static") + "_" + id;
    std::string name = base;
    for (int k = 1; nameTaken(name, sym); k++) name = base + "_" + std::to_string(k);
    setPdbSymbolIdentifier(sym, name.c_str());
}

// The enums declared in the function whose enumerators the tree n names
// (static double c = NPT * 0.5; after enum { NPT = 3 };), as their tag
// symbols.
void namedEnums(Node& n, std::vector<const void*>& tags) {
    if (n.isA() == ISA_VAR_EXPRESSION) {
        DbSymbol* owner = enumOf(static_cast<VarExpression&>(n).getSymbol());
        if (owner) {
            const void* r = owner->identity();
            if (std::find(tags.begin(), tags.end(), r) == tags.end()) tags.push_back(r);
        }
    }
    n.forEachChild([&tags](Node& c) { namedEnums(c, tags); });
}

// The enum declaration of that tag under n, and the list that holds it.
bool findEnum(Node& n, const void* tag, EnumDeclaration*& found, DeclarationList*& list) {
    bool done = false;
    n.forEachChild([&](Node& c) {
        if (done) return;
        if (c.isA() == ISA_ENUM_DECLARATION && c.pdbStmt && c.pdbStmt->symbol() &&
            c.pdbStmt->symbol()->identity() == tag && dynamic_cast<DeclarationList*>(&n)) {
            found = static_cast<EnumDeclaration*>(&c);
            list = dynamic_cast<DeclarationList*>(&n);
            done = true;
            return;
        }
        done = findEnum(c, tag, found, list);
    });
    return done;
}

} // namespace

bool AugmentState::moveStaticLocal(Declaration& decl, OXRDList& vars) {
    if (!pointerDeriv() || !pUnit || !curFunc || !curScope) return false;
    if (!curScope->contains(decl)) return false;
    // A member function defined in its class, or a function of a linkage
    // block: the variable goes before the file-level element that holds it.
    Declaration* anchor = nullptr;
    for (int i = 0; i < pUnit->count() && !anchor; i++) {
        Declaration* e = pUnit->getDecl(i);
        if (e == curFunc ||
            (dynamic_cast<CompoundTypeDeclaration*>(e) &&
             static_cast<CompoundTypeDeclaration*>(e)->pMembers->contains(*curFunc)) ||
            (e->isA() == ISA_EXTERN_LANGUAGE_DECLARATION &&
             static_cast<ExternLanguageDeclaration*>(e)->pBody->contains(*curFunc)))
            anchor = e;
    }
    if (!anchor) return false;
    OXRString function = curFunc->decl ? curFunc->decl->getName() : OXRString();
    // An enum of the function that the declaration names goes with it, its
    // names made unique at file level; one that declares variables of its
    // own cannot, and the static then stays where it is.
    std::vector<const void*> tags;
    namedEnums(decl, tags);
    // Its initial value, assigned by the init function, may name them too.
    if (pUnit->pinitFunc && curFunc->anyInTree([](Node& n) { return n.isA() == ISA_ENUM_DECLARATION; }))
        namedEnums(*pUnit->pinitFunc->body, tags);
    std::vector<std::pair<EnumDeclaration*, DeclarationList*>> enums;
    for (const void* tag : tags) {
        EnumDeclaration* e = nullptr;
        DeclarationList* holder = nullptr;
        if (!findEnum(*curFunc, tag, e, holder)) continue;
        if (e->pDeclarators && e->pDeclarators->count() > 0) return false;
        enums.emplace_back(e, holder);
    }
    for (auto& [e, holder] : enums) {
        DbSymbol* tag = e->pdbStmt->symbol();
        if (tag->identifier() && *tag->identifier()) giveFileLevelName(tag, function);
        for (DbSymbol* f = firstSymbolOfCurrentFile(); f; f = f->nextInFile()) {
            DbSymbol* owner = enumOf(f);
            if (owner && owner->identity() == tag->identity()) giveFileLevelName(f, function);
        }
        holder->remove(*e);
        pUnit->addDeclBefore(*e, anchor);
    }
    auto* r = dynamic_cast<RegularDeclaration*>(&decl);
    for (int i = 0; r && r->getDeclarator(i); i++)
        if (DbSymbol* s = r->getDeclarator(i)->getSymbol()) giveFileLevelName(s, function);
    if (&decl == curDecl) curCell = nullptr;
    curScope->remove(decl);
    pUnit->addDeclBefore(decl, anchor);
    OXRDListIterator it(vars);
    while (it) {
        Expression& v = *static_cast<Expression*>(it++);
        pUnit->addObjectInit(*varCall(v, 1));
        pUnit->addToFinalFunc(*varCall(v, 0));
    }
    return true;
}

void AugmentState::addUnitCalls(AugmentControl& c) {
    // A file-level variable has no scope of a function to be created and
    // released in: its derivative object is made by the unit's init
    // function and released by its final function.
    if (!pUnit) return;
    // A variable declared more than once (a tentative definition again,
    // or after an extern declaration in C++) has one object.
    std::vector<DbSymbol*> seen;
    OXRDListIterator it(c.vars);
    while (it) {
        Expression& v = *static_cast<Expression*>(it++);
        Expression* var = v.findVar();
        DbSymbol* s =
            var && var->isA() == ISA_VAR_EXPRESSION ? static_cast<VarExpression*>(var)->getSymbol() : nullptr;
        if (s) {
            bool again = false;
            for (DbSymbol* t : seen) again = again || t->identity() == s->identity();
            if (again) continue;
            seen.push_back(s);
        }
        pUnit->addObjectInit(*varCall(v, 1));
        pUnit->addToFinalFunc(*varCall(v, 0));
    }
}

OXR* AugmentState::toOXR() {
    HandleTable::clear();
    OXR* root = new OXR(STMTS_T, nullptr);
    OXR* group = nullptr;
    // The last child of root and of group: appending from there keeps the
    // export of a long function linear.
    PCCTS_AST* rootLast = nullptr;
    PCCTS_AST* groupLast = nullptr;
    auto append = [](OXR* parent, PCCTS_AST*& last, PCCTS_AST* child) {
        if (!child) return;
        if (last)
            last->setNextSibling(child);
        else
            parent->setFirstChild(child);
        last = child->tail();
    };
    treeOrigins.clear();
    OXRDListIterator it(links);
    while (it) {
        AugmentLink& l = *static_cast<AugmentLink*>(it++);
        bool single = runview::groupMode() == 0 ||
            (l.groupFlags & (LINK_FIRST | LINK_LAST)) == (LINK_FIRST | LINK_LAST);
        if (single) {
            group = nullptr;
            append(root, rootLast, l.stmt->toOXR());
            treeOrigins.push_back(l.origin);
            continue;
        }
        if ((l.groupFlags & LINK_FIRST) || !group) {
            group = new OXR(STMTS_T, nullptr);
            groupLast = nullptr;
            append(root, rootLast, group);
            treeOrigins.push_back(l.origin);
        }
        append(group, groupLast, l.stmt->toOXR());
        if (l.groupFlags & LINK_LAST) group = nullptr;
    }
    return root;
}

void AugmentState::init() {
    StateManager& sm = runview::options();
    binds().flush();
    binds().add(new StringPair(AD_OXR_VERSION, sm.getStringControlValue(CONTROL_VALUE_OXR_VERSION)));
    binds().add(new StringPair(AD_DERIV_ORDER, ModuleManager::ofRun().getOrder()));
    binds().add(new StringPair(AD_PREFIX, sm.getStringControlValue(CONTROL_VALUE_PREFIX)));
    binds().add(new StringPair(AD_POINTER_DERIV, sm.isOption(OPT_POINTER_DERIV) ? "1" : "0"));
    binds().add(new StringPair(AD_GENERATE_MPI, sm.isOption(OPT_MPI) ? "1" : "0"));
    InitManager& files = sm.getInitManager();
    OXRListIterator it(ModuleManager::ofRun());
    while (it) {
        ModuleInfo* entry = static_cast<ModuleInfo*>(it++);
        files.selectSection(entry->name());
        while (files.more()) {
            StringPair* p = files.next();
            if (!isWritableAttrName(*p))
                fatal(
                    "The key \"%s\" of the init-file section [%s] cannot be sent to the modules: "
                    "a binding name holds neither '=' nor \" +]\"",
                    static_cast<const char*>(*p), entry->name());
            binds().add(new StringPair(*p, p->getValue()));
        }
    }
}

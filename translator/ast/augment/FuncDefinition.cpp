#include "translator/ast/FuncDefinition.h"

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lib/Messages.h"
#include "oxr/OXR.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/Program.h"
#include "translator/ast/Statement.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/augment/Interface.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/driver/RunView.h"
#include "translator/augment/ModulePass.h"

namespace {

// Calls f with the name each #define (defines: true) or #undef line of a
// directive's text names; a function-like macro is passed over, since no
// call tavo writes follows the name with '('. A define kept in the
// #ifndef of its name is taken as defining it.
void directiveNames(const std::string& text, const std::function<void(const std::string&, bool)>& f) {
    auto blank = [&text](size_t i) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
        return i;
    };
    auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = 0; at < text.size();) {
        size_t eol = text.find('\n', at);
        if (eol == std::string::npos) eol = text.size();
        size_t i = blank(at);
        if (i < eol && text[i] == '#') {
            i = blank(i + 1);
            bool define = text.compare(i, 6, "define") == 0;
            bool undef = text.compare(i, 5, "undef") == 0;
            size_t k = i + (define ? 6 : undef ? 5 : 0);
            if ((define || undef) && k < eol && !ident(text[k])) {
                k = blank(k);
                size_t end = k;
                while (end < eol && ident(text[end])) end++;
                if (end > k && !(define && end < eol && text[end] == '(')) f(text.substr(k, end - k), define);
            }
        }
        at = eol + 1;
    }
}

// Under -p the calls that release the active variables at their scopes'
// exits name them: where a #define of the body gives such a name another
// meaning, the call would release something else. Refused at the #define.
// defined: the body's object-like macros in force, with their directives.
void refuseReleasesOfMacros(DeclarationList& list, std::map<std::string, Declaration*>& defined) {
    for (Declaration* e = &list.first(); !e->isNull(); e = &list.next(*e)) {
        if (e->isA() == ISA_STRING_DECLARATION && !e->isDecl()) {
            directiveNames(static_cast<const char*>(static_cast<StringDeclaration*>(e)->text),
                           [&](const std::string& name, bool define) {
                               if (define)
                                   defined[name] = e;
                               else
                                   defined.erase(name);
                           });
            continue;
        }
        if (!defined.empty() && e->isA() == ISA_EXPRESSION_STATEMENT) {
            Expression* x = static_cast<ExpressionStatement*>(e)->expr;
            auto* call = x && x->isA() == ISA_CALL_EXPRESSION ? static_cast<CallExpression*>(x) : nullptr;
            DbSymbol* f = call ? call->getSymbol() : nullptr;
            ListExpression* args = call ? call->argList() : nullptr;
            if (f && args && args->getCount() > 0 &&
                (f == StateManager::getVarFinalSymbol() || f == StateManager::getArrayFinalSymbol())) {
                Expression* v = args->getExpr(0).findVar();
                DbSymbol* s = v && v->isA() == ISA_VAR_EXPRESSION
                    ? static_cast<VarExpression*>(v)->getSymbol()
                    : nullptr;
                const char* id = s ? getPdbSymbolIdentifier(s) : nullptr;
                auto it = id ? defined.find(id) : defined.end();
                if (it != defined.end())
                    fatalAt(
                        sourcePlace(it->second->pdbStmt),
                        "under -p the #define of %s names an active variable in scope, whose derivative is "
                        "released after the #define by a call that names it: rename the macro or the "
                        "variable, or #undef %s before the variable's scope ends",
                        id, id);
            }
        }
        forEachBody(*e, [&defined](DeclarationList& body) { refuseReleasesOfMacros(body, defined); });
    }
}

void putBeforeFirstStatement(DeclarationList& body, Declaration& d) {
    Declaration& first = body.getFirstStatement();
    if (first.isNull())
        body.add(d);
    else
        body.addDeclBefore(d, &first);
}

// The links of one tree sent to the modules: in group mode a whole group
// (from its LINK_FIRST to its LINK_LAST link), otherwise one link.
std::vector<std::vector<AugmentLink*>> sentUnits(AugmentState& as, bool groupMode) {
    std::vector<std::vector<AugmentLink*>> units;
    bool open = false;
    OXRDListIterator it(as.links);
    while (it) {
        auto* link = static_cast<AugmentLink*>(it++);
        if (!groupMode || !open || (link->groupFlags & LINK_FIRST)) units.emplace_back();
        units.back().push_back(link);
        open = groupMode && !(link->groupFlags & LINK_LAST);
    }
    return units;
}

// The result of the tree whose first link is l: in front of a call, behind
// an intrinsic's statement, in place of an assignment. The assignment it
// replaces is freed: nothing else holds it.
void placeResult(AugmentLink& l, Declaration& r) {
    DeclarationList& list = *l.list;
    if (l.cell) {
        switch (l.kind) {
            case LINK_KIND_CALL:
                list.addDeclBeforeCell(r, l.cell);
                break;
            case LINK_KIND_INTRINSIC:
                list.addDeclAfterCell(r, l.cell);
                break;
            default:
                list.replaceCell(&r, l.cell);
                releaseTree(*l.stmt);
                break;
        }
        return;
    }
    switch (l.kind) {
        case LINK_KIND_CALL:
            list.addDeclBefore(r, l.stmt);
            break;
        case LINK_KIND_INTRINSIC:
            list.addDeclAfter(r, l.stmt);
            break;
        default:
            list.replace(&r, *l.stmt);
            releaseTree(*l.stmt);
            break;
    }
}

// Whether f is the program's main: a function of that name at file level,
// neither a member nor static.
bool isProgramMain(FuncDefinition& f) {
    DbSymbol* s = f.decl ? f.decl->getSymbol() : nullptr;
    if (!s || !s->identifier() || std::string(s->identifier()) != "main") return false;
    if (!s->atFileLevel() || s->memberClass()) return false;
    return !(f.pSpec && (f.pSpec->attributes & DECL_SPEC_STATIC));
}

// A call of the run-time's AD_Init or AD_Final (written with the prefix).
ExpressionStatement* runtimeCall(const std::string& name, ListExpression& args) {
    auto* sym = new DbSymbol(FUNCTION_SYMB, name.c_str(), DbTypeAtomic(T_VOID), nullptr);
    return Statement::buildCall(sym, args);
}

// AD_Final() ahead of every return of main at any depth of list; a value
// that is neither a constant nor a variable is computed into a temporary
// first, since it may call translated code.
void closeBeforeReturns(AugmentState& as, DeclarationList& list, DbType* type, const std::string& final) {
    for (Declaration* e = &list.first(); !e->isNull(); e = &list.next(*e)) {
        if (e->isA() != ISA_RETURN_STATEMENT) {
            forEachBody(*e, [&](DeclarationList& body) { closeBeforeReturns(as, body, type, final); });
            continue;
        }
        auto& r = static_cast<ReturnStatement&>(*e);
        if (r.expr && !r.expr->isNull() && type && r.expr->isA() != ISA_CONST_EXPRESSION &&
            r.expr->isA() != ISA_VAR_EXPRESSION) {
            Expression* temp = as.tempVar(type, "ret");
            Expression* target = static_cast<Expression*>(temp->copy());
            list.addDeclBefore(*new ExpressionStatement(*new AssignExpression(*target, *r.expr)), &r);
            r.expr = temp;
        }
        list.addDeclBefore(*runtimeCall(final, *new ListExpression(LIST_OWNS_ELEMENTS)), &r);
    }
}

// A program whose main is translated starts the run-time there, before
// anything else, and closes it where main returns: the run-time's map
// (-m assoc) and the objects of static storage (-p) exist only between the
// two. A main left to run into exit() leaves the close to the process's end.
void startAndCloseInMain(AugmentState& as, FuncDefinition& f) {
    StateManager& sm = runview::options();
    std::string prefix = sm.getPrefix();
    auto* args = new ListExpression(LIST_OWNS_ELEMENTS);
    if (sm.isOption(OPT_MPI)) {
        // AD_Init(&argc, &argv), or null pointers for a main without them.
        DeclarationList& params = f.getParams();
        for (int i = 0; i < 2; i++) {
            Declaration* p = params.count() == 2 ? params.getDecl(i) : nullptr;
            auto* r = dynamic_cast<RegularDeclaration*>(p);
            Declarator* d = r ? r->getDeclarator(0) : nullptr;
            DbSymbol* ps = d ? d->getSymbol() : nullptr;
            if (ps)
                args->addLastExpr(*new AddressExpression(*new VarExpression(ps)));
            else
                args->addLastExpr(*new ConstExpression(0));
        }
    }
    TranslationUnit& m = Program::getMainUnit();
    if (!sm.isOption(OPT_NO_SPECIAL_FUNCS) && !m.isNull() && m.pinitFunc &&
        m.pinitFunc->getParams().count() > (sm.isOption(OPT_MPI) ? 2 : 0))
        fatalAt(sourcePlace(f.pdbStmt),
                "the program's main is translated, and the module gives %sAD_Init parameters that main "
                "has no values for: translate the program without its main and call %sAD_Init from a "
                "driver",
                prefix.c_str(), prefix.c_str());
    DeclarationList& body = *f.body;
    // C++ constructs the objects of main's declarations where they stand:
    // the run-time starts ahead of them. C takes it after them, and its
    // declarations read no derivative (their initializers are statements).
    if (sm.isOption(OPT_CPLUSPLUS) && !body.first().isNull())
        body.addDeclBefore(*runtimeCall(prefix + "AD_Init", *args), &body.first());
    else
        putBeforeFirstStatement(body, *runtimeCall(prefix + "AD_Init", *args));
    std::string final = prefix + "AD_Final";
    Expression* fv = f.decl->pExpr ? f.decl->pExpr->findVar() : nullptr;
    DbType* type = fv ? fv->getType(0) : nullptr;
    if (type && type->variant() == T_FUNCTION) type = type->baseType();
    closeBeforeReturns(as, body, type, final);
    if (body.count() == 0 || body.last().isA() != ISA_RETURN_STATEMENT)
        body.add(*runtimeCall(final, *new ListExpression(LIST_OWNS_ELEMENTS)));
}

} // namespace

void FuncDefinition::placeResults(AugmentState& as) {
    bool groupMode = runview::groupMode() != 0;
    std::vector<std::vector<AugmentLink*>> units = sentUnits(as, groupMode);
    int nResults = as.results.count();
    if (nResults != int(units.size())) {
        OXRString name = decl->getName();
        fatal("Module error: function %s: %d results returned for %d statements sent",
              static_cast<const char*>(name), nResults, int(units.size()));
    }
    // Result k belongs to the k-th tree sent: it goes at the unit's first
    // link; the other linked statements of a group leave the function.
    OXRDListIterator it(as.results.decls);
    for (const std::vector<AugmentLink*>& unit : units) {
        placeResult(*unit.front(), *static_cast<Declaration*>(it++));
        for (size_t i = 1; i < unit.size(); i++) {
            AugmentLink* other = unit[i];
            if (other->cell)
                other->list->removeCell(other->cell);
            else
                other->list->remove(*other->stmt);
            releaseTree(*other->stmt);
        }
    }
}

void FuncDefinition::callModule(AugmentState& as, OXR* tree) {
    Interface iface(as);
    tree = iface.preprocess(tree);
    // The bindings the modules return are kept from the function's first
    // pass.
    OXRList* returned = moduleList.getCount() == 0 ? &moduleList : nullptr;
    ModulePass& pass = TreeState::ofRun().modulePass();
    pass.treePlaces.clear();
    for (DbStatement* s : as.treeOrigins) pass.treePlaces.push_back(sourcePlace(s));
    OXR* result = pass.process(tree, AugmentState::binds(), returned);
    // Both trees are copied where they are needed (the exchange file, the
    // syntax tree): freed here, a run's memory does not grow with its
    // functions.
    if (tree) tree->tfree();
    iface.postprocess(result, moduleList);
    if (result) result->tfree();
}

int FuncDefinition::augment(AugmentState& as) {
    OXRDListIterator params(getParams().decls);
    while (params)
        if (auto* p = dynamic_cast<RegularDeclaration*>(static_cast<Declaration*>(params++)))
            p->markConstPointee(true);
    // A definition returning a pointer to const active data keeps the const
    // of its prototype, or the two declare different types.
    DbType* fund = getPdbFundType(getBaseType(), 1);
    if (!pSpec->isNull() && decl->pExpr && decl->pExpr->isA() == ISA_DEREF_EXPRESSION &&
        Type::isType(fund, T_DESCRIPT) && (fund->modifiers() & DECL_SPEC_CONST) &&
        isPdbActive(getBaseType(), 1))
        pSpec->constPointee = true;
    bool generated = isFlag(NODE_NO_AUGMENT);
    if (generated && !valuesToAugment) return 0;
    as.enterFunc(*this);
    body->augment(as);

    OXR* sent = as.toOXR();
    OXR* tree = sent ? sent->firstChild() : nullptr;
    if (sent) sent->setFirstChild(nullptr);
    delete sent;
    callModule(as, tree);
    placeResults(as);

    StateManager& sm = runview::options();
    if (sm.isOption(OPT_POINTER_DERIV) && !generated) {
        as.addParamInits(getParams());
        std::map<std::string, Declaration*> defined;
        refuseReleasesOfMacros(*body, defined);
    }
    DbSymbol* sym = decl->getSymbol();
    if (sm.isOption(OPT_PASS_BY_REFERENCE) && !generated) {
        auto* args = new ListExpression(*new StringExpression(sym), LIST_OWNS_ELEMENTS);
        putBeforeFirstStatement(*body, *Statement::buildCall(StateManager::getFunctionEnterSymbol(), *args));
    }
    if (isUnionFlag(UNION_INTRINSIC)) {
        auto* args = new ListExpression(*new StringExpression(sym), LIST_OWNS_ELEMENTS);
        putBeforeFirstStatement(*body, *Statement::buildCall(StateManager::getIntrinsicSetupSymbol(), *args));
    }
    if (!generated && isProgramMain(*this)) startAndCloseInMain(as, *this);
    Declaration& first = body->getFirstStatement();
    if (first.isNull())
        body->moveDeclListAfter(as.tempDecls, nullptr);
    else
        body->moveDeclListBefore(as.tempDecls, &first);
    as.leaveFunc();
    return 0;
}

#include "translator/ast/FuncDefinition.h"

#include "pdb/classes/dbclasses.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"

// Under -m assoc every active temporary's address is a key of the map, so
// each one has its address taken. An optimizing compiler's alias analysis
// grows much faster than their number: a function with 2,000 of them took
// gcc -O1 over two minutes, one with 8,920 did not finish in 108 minutes.
static const int kAssocTemporaryLimit = 2000;

static int activeTemporaries(DeclarationList& temps) {
    int n = 0;
    for (int k = 0; k < temps.count(); k++) {
        Declaration* d = temps.getDecl(k);
        if (d->isA() == ISA_VAR_DECLARATION && !d->isInactive())
            n += static_cast<VarDeclaration*>(d)->pDeclarators->count();
    }
    return n;
}

// Moves the elements of l, in order, before the first statement of body,
// or to its end when it has none.
static void moveBeforeFirstStatement(DeclarationList& body, DeclarationList& l) {
    Declaration& first = body.getFirstStatement();
    if (first.isNull())
        body.moveDeclListAfter(l, nullptr);
    else
        body.moveDeclListBefore(l, &first);
}

Declaration* FuncDefinition::canonicalize(CanonicalState& cs) {
    buildUnionFlags();
    cs.enterFunc(*this);
    Expression* declared = decl->pExpr;
    int floatResult = declared && declared->isA() == ISA_FUNC_EXPRESSION &&
        !static_cast<FuncExpression*>(declared)->isProcConverted() && isPdbSingleFloat(declared->getType(0));
    decl->canonicalize(cs);

    // Only a function whose result really moved into a parameter becomes
    // void and delivers its returns through that parameter.
    Expression* e = decl->pExpr;
    if (e && e->isA() == ISA_FUNC_EXPRESSION && static_cast<FuncExpression*>(e)->isProcConverted() &&
        !retVar) {
        setBaseType(decl->getBaseType());
        retVar = &getParam(0);
        this->floatResult = floatResult;
    }

    if (runview::options().isOption(OPT_PROTOTYPES_ONLY) && !(pSpec->attributes & DECL_SPEC_STATIC)) {
        cs.leaveFunc();
        return new VarDeclaration(*pSpec, *static_cast<Declarator*>(decl->copy()));
    }

    body->canonicalize(cs);
    // A constructor runs before AD_Init() and a destructor after
    // AD_Final(): where derivative objects live only between the two (-p,
    // -m assoc), a function whose translation writes them cannot keep
    // that attribute, nor go without it.
    DbSymbol* fs = decl->getSymbol();
    int when = fs != nullptr ? fs->attributes() & (SYMB_ATTR_CONSTRUCTOR | SYMB_ATTR_DESTRUCTOR) : 0;
    if (when &&
        (runview::options().isOption(OPT_POINTER_DERIV) ||
         runview::options().getMapModel() == MAP_MODEL_ASSOC) &&
        body->anyInTree([](Node& n) { return n.isActive() != 0; })) {
        std::string place = sourcePlace(cs);
        fatalAt(place,
                "the function %s has the attribute %s and writes derivative objects, which under %s exist "
                "only between AD_Init() and AD_Final(): tavo cannot translate it",
                static_cast<const char*>(decl->getName()),
                when & SYMB_ATTR_CONSTRUCTOR ? "constructor" : "destructor",
                runview::options().getMapModel() == MAP_MODEL_ASSOC ? "-m assoc" : "-p");
    }
    if (runview::options().getMapModel() == MAP_MODEL_ASSOC) {
        int temps = activeTemporaries(cs.tempDecls);
        if (temps > kAssocTemporaryLimit)
            fatalAt(
                sourcePlace(cs),
                "the function %s needs %d active temporaries, and under -m assoc each has its address "
                "taken as a key of the map: more than %d can keep an optimizing compiler's alias analysis "
                "running for hours. Split the function, or translate it without -m assoc",
                static_cast<const char*>(decl->getName()), temps, kAssocTemporaryLimit);
    }
    moveBeforeFirstStatement(*body, cs.initStmts);
    moveBeforeFirstStatement(*body, cs.tempDecls);
    cs.leaveFunc();
    return this;
}

#include "translator/ast/TranslationUnit.h"

#include <cstring>
#include <string>

#include "lib/Messages.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "pdb/db/variants.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"
#include "translator/ast/Program.h"

TranslationUnit TranslationUnit::nil;

TranslationUnit::TranslationUnit()
    : DeclarationList(LIST_OWNS_ELEMENTS), program(&Program::nil), pinitFunc(nullptr), pfinalFunc(nullptr),
      name("") {}

TranslationUnit::TranslationUnit(Program& program, OXRString name)
    : DeclarationList(LIST_OWNS_ELEMENTS), program(&program), pinitFunc(nullptr), pfinalFunc(nullptr),
      name(name) {
    separator = ';';
}

// The unit whose init and final functions are AD_Init and AD_Final. Under
// -t there is none: each unit of a program may be translated in a run of
// its own, and a run without -t writes the program's AD_Init and AD_Final,
// so a unit's own init and final functions are named after it wherever it
// is translated, and the program's must call them.
static TranslationUnit& initMainUnit() {
    if (runview::options().isOption(OPT_NO_SPECIAL_FUNCS)) return TranslationUnit::nil;
    return Program::getMainUnit();
}

OXRString TranslationUnit::initFuncName() const {
    if (&initMainUnit() == this) return OXRString("AD_Init");
    return OXRString("AD_Init_") + encodeName(name) + "_";
}

OXRString TranslationUnit::finalFuncName() const {
    if (&initMainUnit() == this) return OXRString("AD_Final");
    return OXRString("AD_Final_") + encodeName(name) + "_";
}

FuncDefinition& TranslationUnit::specialFunction(int init) {
    FuncDefinition*& slot = init ? pinitFunc : pfinalFunc;
    if (slot != nullptr) return *slot;
    OXRString fname = init ? initFuncName() : finalFuncName();
    FuncDefinition& f = FuncDefinition::buildFuncDef(fname);
    f.setFlag(NODE_NO_AUGMENT);
    addDeclAfter(f, nullptr);
    slot = &f;
    bool mpi = runview::options().isOption(OPT_MPI);
    if (init && mpi) {
        f.addParam(*new StringDeclaration(OXRString("int* pargc")));
        f.addParam(*new StringDeclaration(OXRString("char*** pargv")));
    }
    TranslationUnit& m = initMainUnit();
    if (m.isNull()) {
        // The name the output gives it, with the function prefix.
        std::string written;
        if (!SymbolTable::writtenName(f.decl->getSymbol(), written))
            written = static_cast<const char*>(fname);
        if (init)
            msg("\n==> Add the call '%s()' to the main init function!", written.c_str());
        else
            msg("\n==> Add the call '%s()' to the main cleanup function!", written.c_str());
    } else if (&m != this) {
        // Under -M every init function takes (pargc, pargv); the main one
        // hands its own on.
        Expression* args = &Expression::nil;
        if (init && mpi) {
            ListExpression* l = new ListExpression(LIST_OWNS_ELEMENTS);
            l->addLastExpr(*new VarExpression(OXRString("pargc"), getSimpleType(T_INT)));
            l->addLastExpr(*new VarExpression(OXRString("pargv"), getSimpleType(T_CHAR)));
            args = l;
        }
        CallExpression* call = new CallExpression(f.decl->getSymbol(), *args);
        ExpressionStatement* stmt = new ExpressionStatement(*call);
        if (init)
            m.addToInitFunc(*stmt);
        else
            m.addToFinalFunc(*stmt);
        // The main unit calls a function of another file: it needs the
        // prototype, written with the name the symbol gets at output.
        std::string proto = std::string("void ") + runview::options().getPrefix() +
            static_cast<const char*>(fname) + (init && mpi ? "(int*,char***);" : "();");
        m.addDeclBefore(*new StringDeclaration(OXRString(proto.c_str())), init ? m.pinitFunc : m.pfinalFunc);
    }
    return f;
}

void TranslationUnit::addToInitFunc(Declaration& stmt) {
    specialFunction(1).addStatement(stmt, Declaration::nil);
}

void TranslationUnit::addObjectInit(Declaration& stmt) {
    DeclarationList& body = *specialFunction(1).body;
    Declaration* after = objectInitLast ? objectInitLast : runtimeInitLast;
    Declaration& first = body.getFirstStatement();
    if (after)
        body.addDeclAfter(stmt, after);
    else if (!first.isNull())
        body.addDeclBefore(stmt, &first);
    else
        body.add(stmt);
    objectInitLast = &stmt;
}

void TranslationUnit::addValueToInitFunc(Declaration& stmt) {
    FuncDefinition& f = specialFunction(1);
    f.valuesToAugment = true;
    f.addStatement(stmt, Declaration::nil);
}

void TranslationUnit::addToFinalFunc(Declaration& stmt) {
    specialFunction(0).addStatement(stmt, runtimeFinalFirst ? *runtimeFinalFirst : Declaration::nil);
}

void TranslationUnit::addRuntimeInit(Declaration& stmt) {
    DeclarationList& body = *specialFunction(1).body;
    if (runtimeInitLast)
        body.addDeclAfter(stmt, runtimeInitLast);
    else if (body.count() > 0)
        body.addDeclBefore(stmt, body.getDecl(0));
    else
        body.add(stmt);
    runtimeInitLast = &stmt;
}

void TranslationUnit::addRuntimeFinal(Declaration& stmt) {
    specialFunction(0).addStatement(stmt, Declaration::nil);
    if (!runtimeFinalFirst) runtimeFinalFirst = &stmt;
}

void TranslationUnit::addInitFuncParam(Declaration& param) {
    if (pinitFunc == nullptr) internalError("addInitFuncParam before the init function exists");
    pinitFunc->addParam(param);
}

#ifndef TAVO_TRANSLATOR_AST_TRANSLATIONUNIT_H
#define TAVO_TRANSLATOR_AST_TRANSLATIONUNIT_H

// One source file of the program as a syntax-tree list, or the generated
// header "ad_deriv.h" (NODE_HEADER_UNIT). Owns its elements. The unit's init
// and final functions ("AD_Init"/"AD_Final" in the main unit, else with
// "_" + the encoded unit name + "_") are made on first use, flagged
// NODE_NO_AUGMENT and appended at the end of the unit; the main unit's
// functions call those of the other units.
//
// Output: unparse() writes the unit into its OutputFile.

#include <string>

#include "lib/OXRString.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/FeatureMacros.h"

class Program;
class FuncDefinition;
class Declaration;
class DbFile;

class TranslationUnit : public DeclarationList {
public:
    // The null unit: empty, of Program::nil, without name.
    TranslationUnit();
    TranslationUnit(Program& program, OXRString name);
    ~TranslationUnit() override = default;

    void canonicalize();
    void augment();
    void unparse(DbFile* file);

    OXRString initFuncName() const;
    OXRString finalFuncName() const;
    void addToInitFunc(Declaration& stmt);
    // Under -p the creation of an object of static storage: after the
    // run-time's start and the creations before it, ahead of every value
    // the init function assigns.
    void addObjectInit(Declaration& stmt);
    // The assignment of a value of such an object, which the init function
    // then differentiates: it runs once, after every creation.
    void addValueToInitFunc(Declaration& stmt);
    void addInitFuncParam(Declaration& param);
    // Before the statements the final function holds or gets later: objects
    // are released before the run-time is closed.
    void addToFinalFunc(Declaration& stmt);
    // The run-time's own start and close (the modules' init and final
    // code): first in the init function, after the earlier ones, and last in
    // the final function, so that every object is made after the start and
    // released before the close.
    void addRuntimeInit(Declaration& stmt);
    void addRuntimeFinal(Declaration& stmt);

    int isHeader() const { return isFlag(NODE_HEADER_UNIT); }

    bool isNull() const { return this == &nil; }
    static TranslationUnit nil;

    Program* program;
    FuncDefinition* pinitFunc;
    FuncDefinition* pfinalFunc;
    OXRString name;
    // Written ahead of the header include; the front end notes them.
    FeatureMacros featureMacros;

private:
    FuncDefinition& specialFunction(int init);

    Declaration* runtimeInitLast = nullptr; // the last run-time start statement
    Declaration* objectInitLast = nullptr; // the last creation of an object
    Declaration* runtimeFinalFirst = nullptr; // the first run-time close statement
};

#endif

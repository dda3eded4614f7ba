#ifndef TAVO_TRANSLATOR_FRONTEND_TRANSLATIONUNIT_H
#define TAVO_TRANSLATOR_FRONTEND_TRANSLATIONUNIT_H

// One source file of the program as a syntax-tree list, or the generated
// header "ad_deriv.h" (NODE_HEADER_UNIT). Owns its elements. The unit's init
// and final functions ("AD_Init"/"AD_Final" in the main unit, else with
// "_" + the encoded unit name + "_") are made on first use, flagged
// NODE_NO_AUGMENT and appended at the end of the unit; the main unit's
// functions call those of the other units.
//
// Output: unparse() writes the unit under the staging name of its output
// (filename_trans; OutputFiles), runs post-processing on it at the full run
// level (statuses checked) and removes the unit's intermediate files. The
// driver moves every staged output into place when the run has succeeded.

#include <string>

#include "oxr/OXRString.h"
#include "translator/ast/DeclarationList.h"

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
    void addInitFuncParam(Declaration& param);
    void addToFinalFunc(Declaration& stmt);

    int isHeader() const { return isFlag(NODE_HEADER_UNIT); }
    // postprocess.pl then run-fold-c over the staged text `part` of
    // `output` (full run level); its ".raw" is staged as an output under
    // -r. A failure ends the run, which leaves neither behind.
    static void postprocess(const std::string& output, const std::string& part);

    bool isNull() const { return this == &nil; }
    static TranslationUnit nil;

    Program* program;
    FuncDefinition* pinitFunc;
    FuncDefinition* pfinalFunc;
    OXRString name;

private:
    FuncDefinition& specialFunction(int init);
    void removeIntermediateFiles();
};

#endif

#ifndef TAVO_TRANSLATOR_FRONTEND_PROGRAM_H
#define TAVO_TRANSLATOR_FRONTEND_PROGRAM_H

// The whole program being translated: its translation units in source
// order, the main unit (the last one added, since no option names a main
// file), the generated header unit and the type specifications the modules
// return. The one Program of a run lives to its end.

#include "lib/Array.h"
#include "oxr/OXRDList.h"
#include "oxr/OXRString.h"
#include "translator/ast/Node.h"

class TranslationUnit;
class Declaration;
class PdbAdaptor;

class Program : public Node {
public:
    Program();
    ~Program() override;

    void addUnit(TranslationUnit& unit);
    TranslationUnit& getUnit(int n);
    int unitCount() const;
    static TranslationUnit& getMainUnit();
    static TranslationUnit& getHeader();

    // With an adaptor, database file i is made current before unit i is
    // worked on, so its flags and new symbols land in its own file.
    void canonicalize(PdbAdaptor* adaptor = nullptr);
    void augment(PdbAdaptor* adaptor = nullptr);
    void unparse(PdbAdaptor& adaptor);

    void addToHeader(Declaration& d);
    void addToHeader(OXRString text);
    void appendMainDeclaration(Declaration& d);
    void appendMainDeclarationWithHeader(Declaration& d);
    static void addToInitFunc(Declaration& d);
    static void addInitFuncParam(Declaration& d);
    static void addToFinalFunc(Declaration& d);

    bool isNull() const { return this == &nil; }
    static Program nil;
    static TranslationUnit* punitMain;
    static TranslationUnit* pheader;

    Array units;
    OXRDList typeSpecs; // owning
};

#endif

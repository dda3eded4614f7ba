#ifndef TAVO_TRANSLATOR_AST_PROGRAM_H
#define TAVO_TRANSLATOR_AST_PROGRAM_H

// The whole program being translated: its translation units in source
// order, the main unit (the last one added, since no option names a main
// file), the generated header unit and the type descriptions the modules
// return. The one Program of a run lives to its end; it holds the tree's
// state of the run (TreeState), the main unit and the header among it.
//
// The phases walk the units in order; `select` makes the database file of
// unit i current (and returns it), so that its flags and new symbols land
// in its own file.

#include <functional>

#include "lib/Array.h"
#include "oxr/OXRDList.h"
#include "lib/OXRString.h"
#include "translator/ast/Node.h"
#include "translator/ast/TreeState.h"

class TranslationUnit;
class Declaration;
class DbFile;

class Program : public Node {
public:
    Program();
    ~Program() override;

    void addUnit(TranslationUnit& unit);
    TranslationUnit& getUnit(int n);
    int unitCount() const;
    static TranslationUnit& getMainUnit();
    static TranslationUnit& getHeader();

    using SelectFile = std::function<DbFile*(int)>;
    void canonicalize(const SelectFile& select);
    void augment(const SelectFile& select);
    void unparse(const SelectFile& select);

    void addToHeader(Declaration& d);
    void addToHeader(OXRString text);
    void appendMainDeclaration(Declaration& d);
    void appendMainDeclarationWithHeader(Declaration& d);
    // The special functions take d; without them (OPT_NO_SPECIAL_FUNCS) it
    // is freed.
    static void addToInitFunc(Declaration& d);
    static void addInitFuncParam(Declaration& d);
    static void addToFinalFunc(Declaration& d);
    // The run-time's start and close, in the main unit (TranslationUnit).
    static void addRuntimeInit(Declaration& d);
    static void addRuntimeFinal(Declaration& d);

    bool isNull() const { return this == &nil; }
    static Program nil;

    TreeState state; // first: the running state while the rest is built
    Array units;
    OXRDList typeSpecs; // owning
};

#endif

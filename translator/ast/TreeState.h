#ifndef TAVO_TRANSLATOR_AST_TREESTATE_H
#define TAVO_TRANSLATOR_AST_TREESTATE_H

// What the tree remembers over a run besides the tree itself: the main unit
// and the header unit, the handles of the module pass under way, the
// shared result variable and initializer call, the bindings sent with every
// pass, the wrappers of library functions used as values, the warnings
// given once, and the module pass itself; its symbols part is the
// SymbolState of the run, its writer the Unparser of the run.
//
// The one Program of a run holds it (Program::state), so a second run in
// one process, or a test's own Program, starts with none of the first's.
// While it exists it is the running one, ofRun(); runs nest, never overlap.
// Without a Program, ofRun() makes one that lasts to the end of the
// process.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lib/OXRList.h"
#include "lib/RunNesting.h"
#include "translator/ast/symbols/SymbolState.h"

class CallExpression;
class Expression;
class ModulePass;
class TranslationUnit;
class Unparser;

class TreeState : public RunNesting<TreeState> {
public:
    TreeState();
    ~TreeState();

    // The passes of the run, over the run's module table; made on first
    // use and never destroyed: the result trees of the last pass are read
    // from its reader until the process ends.
    ModulePass& modulePass();

    SymbolState symbols;
    // The writer (unparse/Unparser.h): the output file being written, its
    // level and modes. Made and deleted by the writer's own code
    // (unparse/TreeState.cpp), so that the core knows no more of it than
    // its name.
    struct WriterDelete {
        void operator()(Unparser* w) const;
    };
    std::unique_ptr<Unparser, WriterDelete> writer;
    TranslationUnit* mainUnit = nullptr; // Program
    TranslationUnit* header = nullptr;
    // HandleTable: the exported expressions of the pass under way, and the
    // identity of each lvalue named in it.
    std::vector<Expression*> handles;
    std::map<std::string, int> handleNames;
    Expression* resultVariable = nullptr; // FuncExpression; owned, the tree holds copies
    CallExpression* initializerCall = nullptr; // ConstExpression
    bool bindingsMade = false; // Bindings
    OXRList binds; // AugmentState::binds: StringPair, sent with every pass
    // Per library function used as a value, the name of its wrapper in
    // every unit (CanonicalState).
    std::map<std::string, std::string> wrapperNames;
    // The zero-derivative warnings given, one per statement and function
    // (CallExpression).
    std::set<std::string> toldZeroDerivative;

private:
    static Unparser* newWriter();

    ModulePass* pass = nullptr;
};

#endif

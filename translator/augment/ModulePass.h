#ifndef TAVO_TRANSLATOR_AUGMENT_MODULEPASS_H
#define TAVO_TRANSLATOR_AUGMENT_MODULEPASS_H

// ModulePass takes a function's exported trees and bindings and gives back
// the trees and bindings that the module programs of the module table's
// selection return.
//
// One pass: the exported trees of a function go with the bindings into
// exchange file 0 (".tavo.<process number>.oxr0", made new: a link planted under the name is
// removed, never followed), each selected module program reads
// exchange file k-1 and writes file k, and the last file is read back.
//
// Module programs are started without a shell (an argument vector, no
// search path), so blanks or shell characters in the home directory, the
// architecture directory or a program name are passed on as they are.
// Before the programs run, exchange files 1..N of the pass are removed, and
// after each program its output must exist and be non-empty: a program that
// ends with status 0 without writing can never hand over an earlier pass's
// result. The text read back is checked before it is parsed, so a truncated
// or garbled file ends the run with a "Module error" naming the module.
//
// Every failure ends the run through fatal() (status 1). The exchange files
// carry the run's process number, so runs at once in one directory never
// share them; they are removed at the end of the run unless -z keeps the
// intermediate files.

#include <string>
#include <vector>

class Module;
class ModuleInfo;
class ModuleManager;
class OXR;
class OXRList;

class ModulePass {
public:
    explicit ModulePass(ModuleManager& table);
    // The run's passes are the tree's (TreeState::modulePass), which never
    // destroys them. The exchange objects of the last pass go with the
    // pass (the result trees are the caller's); a pass flushes its files
    // itself.
    ~ModulePass();
    ModulePass(const ModulePass&) = delete;
    ModulePass& operator=(const ModulePass&) = delete;

    // One pass: the trees (NULL: none) and the bindings go out, the result
    // trees come back (valid until the next pass), and the bindings the
    // modules return are added to *returned (when not NULL).
    OXR* process(OXR* tree, OXRList& bindings, OXRList* returned);
    void invokeModule(ModuleInfo& entry);
    void setOutBindings(OXRList& bindings);
    void getInBindings(OXRList* returned);

    // "file, line n" of each tree sent in the pass (empty: unknown), so
    // that a module's refusal of tree k names the user's statement.
    std::vector<std::string> treePlaces;

    ModuleManager& table;
    // The passes replace (and delete) these.
    Module* inModule; // reader of the last exchange file of a pass
    Module* outModule; // writer of exchange file 0 of a pass
    bool registered; // the exchange files are known to the run's removal
};

namespace modulepass {

// Reads `text`, an exchange file in the OXR text format, with `in`: its
// trees (NULL when it holds none) and an empty `fault`, or NULL and `fault`
// telling what is wrong with the text.
OXR* readExchangeText(Module& in, const std::string& text, std::string& fault);

// Runs `program` with the two arguments, without a shell; the exit status,
// or -1 when it could not be started or did not end normally. With errText
// its standard error is gathered there.
int runProgram(const std::string& program, const std::string& inFile, const std::string& outFile,
               std::string* errText = nullptr);

// The number k of the first "tree k:" in a module's message, 0 when none.
int refusedTree(const std::string& message);

} // namespace modulepass

#endif

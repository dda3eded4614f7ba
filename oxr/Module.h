#ifndef TAVO_OXR_MODULE_H
#define TAVO_OXR_MODULE_H

#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "oxr/OXR.h"
#include "oxr/OXRType.h"

// Binding names that travel in the BIND_T node of an exchange file; each
// text is the constant's own name.
extern const char* const AD_OXR_VERSION;
extern const char* const AD_NO_INVARIANTS;
extern const char* const AD_DERIV_ORDER;
extern const char* const AD_PREFIX;
extern const char* const AD_HEADER;
extern const char* const AD_BANNER;
extern const char* const AD_INIT_FUNC;
extern const char* const AD_INIT_FUNC_ARGS;
extern const char* const AD_FINAL_FUNC;
extern const char* const AD_GENERATE_MPI;
extern const char* const AD_POINTER_DERIV;

// One side of an exchange of OXR trees through files. The translator writes
// a file with one object and reads the last module program's result with
// another; a module program derives from Module, overrides process() and
// runs fromText(), process(), toText() on one object with both files.
//
// Errors end the program with status 1: a file that cannot be opened or
// written (message on standard output), malformed input ("Error: incorrect
// OXR text format" on standard error), and the declaration errors below.
class Module {
public:
    // Each argument may be NULL. The files are opened at once (the output
    // file is created or emptied). Without a prototype the reader makes
    // plain type-0 OXR nodes; with one, it copies the prototype for every
    // node read, so a client class of its own gets nodes of that class.
    Module(const char* inName, const char* outName, OXR* prototype = nullptr);
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The module program's transformation; the base one ends the program.
    virtual OXR* process(OXR* trees);
    // Closes the files and frees the type and variable lists and the default
    // prototype. The bindings nodes, made or read, are not released: they
    // stay valid for the rest of the program, as do the value texts that
    // getBinding gave. Trees read by fromText belong to the caller.
    virtual ~Module();

    // Writes the return bindings and then each tree of the chain, one top-
    // level node per line, to `out` (flushed) or else to the output file,
    // which is then closed. A failed write or close of the output file
    // ends the program with the file's name and the system's reason.
    void toText(OXR* trees, std::ostream* out = nullptr);
    // Reads the whole input: a BIND_T node becomes the bindings read (the
    // last one wins), sets the version and starts the return bindings as a
    // copy of it; every other tree joins the returned sibling chain, in file
    // order. NULL when the input held no tree.
    OXR* fromText();
    // As fromText(), from `text` rather than the input file, and a malformed
    // text is an answer rather than a failed run: what was read of it is
    // freed, the result is NULL and `fault` tells the first fault, naming
    // the tree by its place (from 1). `fault` is empty after a good text.
    OXR* fromText(const std::string& text, std::string& fault);
    // Reads one node and its subtree, its opening word already consumed.
    OXR* text2OXR();

    // 1 and the value text when the binding exists, else 0 (value untouched).
    int getBinding(const char* name, const char** value) const;
    int getReturnBinding(const char* name, const char** value) const;
    // Sets a binding; one of the same name is replaced and moves to the end.
    void setBinding(const char* name, const char* value);
    void setReturnBinding(const char* name, const char* value);
    void appendBinding(const char* name, const char* value, char separator);
    void appendReturnBinding(const char* name, const char* value, char separator);
    void clearBindings();
    void clearReturnBindings();
    // A new iterator over the Attr objects (name = the Attr, value =
    // getValue()), which the caller deletes; NULL when that node never had
    // a binding.
    ContainerIterator* initBindingIterator() const;
    ContainerIterator* initReturnBindingIterator() const;
    // From now on `node` is written as the return bindings; it stays the
    // caller's.
    void setReturnBindingNode(OXR* node) { returnBindings = node; }
    // Valid for the rest of the program, also after this object is gone.
    OXR* getReturnBindingNode() const { return returnBindings; }

    int getVersion() const { return version; }
    // AD_DERIV_ORDER read, -1 without one.
    int getDerivOrder() const;
    // AD_PREFIX read, the empty text without one. Valid until the next call.
    const char* getPrefix();
    // A new heap string (the caller deletes it) with the counter's decimal
    // text; the counter then goes up by 1. Both start at 0.
    OXRString& getNextGlobalCount();
    OXRString& getNextLocalCount();

    // Declarations returned to the translator as return bindings.
    // "AD_TYPE_<name>" = scope, type and shape parts joined by blanks.
    void declareType(const char* name, int scope, int type, const char* shape);
    // "AD_CONST_<name>" = "typename=T default=D", or "typename=T" when the
    // default is NULL or empty.
    void declareGlobalConstant(const char* name, const char* typeName, const char* defaultText);
    // "AD_VAR_<name>" = "typename=T default=D"; NULL writes no default.
    void declareGlobalVar(const char* name, const char* typeName, const char* defaultText);
    // "AD_DERIV_<name>" = "typename=T".
    void declareDerivativeObject(const char* name, const char* typeName);
    // The same with a type code: a global type "<n>type" is declared first.
    void declareGlobalConstant(const char* name, int type, const char* defaultText);
    void declareGlobalVar(const char* name, int type, const char* shape, const char* defaultText);
    void declareDerivativeObject(const char* name, int type, const char* shape);

    // A new VAR_T node (type code 2) or LOC_T node named "!!<type>_<name>";
    // a NULL or empty name takes the next local count. The name is listed
    // once in the variable list.
    OXR* getVar(const char* name, const char* typeName);
    OXR* getVar(int number, const char* typeName);
    // From a "!!type_suffix" NAME_A: name := the text after "!!" up to the
    // first white space, number := the value after its first '_'. Without
    // "!!" the whole text is taken; without '_' the number is 0.
    void parseVarName(OXR* node, OXRString& name, int& number);
    // Appends "name," for every listed variable; returns their number.
    int buildVarList(OXRString& list);
    void clearVarList() { varList.flush(); }
    // A new CONST_T node whose VALUE_A is the text ("%d", "%.15e").
    OXR* getConst(const char* text);
    OXR* getConst(int value);
    OXR* getConst(double value);

    OXRTypeSystem& getTypes() { return types; }

private:
    // The faults of a malformed text.
    enum TextFaultKind { CUT_AT_TYPE, NOT_A_TYPE, CUT_IN_NODE, CUT_IN_ATTR, BAD_ATTR };
    // Without a fault text to fill (see fromText), ends the run with "Error:
    // incorrect OXR text format"; `text` is the word or attribute at fault.
    [[noreturn]] void formatError(TextFaultKind kind, std::string_view text = {});
    // The trees of the input; a fault frees those read.
    OXR* readTrees();
    // Reads the whole input file into inText.
    void loadInput();
    // The next word of the input; false at its end.
    bool readWord(std::string_view& word);
    void readAttr(std::vector<std::pair<std::string, std::string>>& attrs);
    OXR* newNode(std::string_view typeWord);
    OXR* own(OXR* node);
    void setReturnBindingText(const std::string& name, const std::string& value);
    void checkType(const char* typeName);

    std::ifstream* in;
    std::ofstream* out;
    int version;
    OXR* prototype;
    OXR* bindings;
    OXR* returnBindings;
    OXRList varList;
    OXRString prefix;
    int globalCount;
    int localCount;
    OXRTypeSystem types;
    OXRString outName;
    // Nodes made by the object itself, freed with it.
    std::vector<OXR*> owned;
    // The input file's text, read whole at the first word, and the place
    // of the next character to read.
    std::string inText;
    size_t inPos;
    bool inLoaded;
    // The trees begun so far, and where fromText(text, fault) tells a fault.
    int treeCount;
    std::string* fault;
};

#endif

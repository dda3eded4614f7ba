#ifndef TAVO_TRANSLATOR_AST_AUGMENT_BINDINGS_H
#define TAVO_TRANSLATOR_AST_AUGMENT_BINDINGS_H

// The bindings a module pass returns, turned into the derivative header
// "ad_deriv.h", declarations of the main unit and the statements and
// parameters of the generated init and final functions (part A of
// Interface::postprocess).
//
//   AD_TYPE_<T>    = scope=<local|function|global> type=<integer|float|active|void>
//                    shape=<scalar|pointer|array,d1,d2..>   a named type
//   AD_DERIV_<f>   = typename=<T>                  a field of the derivative type
//   AD_VAR_<v>     = typename=<T> [default=<text>] a global of the main unit
//   AD_CONST_<c>   = typename=<T> [default=<text>] a constant of the header
//   AD_HEADER      = <base>                        #include "<base>.h"
//   AD_INIT_FUNC   = <f>, AD_INIT_FUNC_ARGS = <T>,<T>..., AD_FINAL_FUNC = <f>
//
// Values are split into words at runs of blanks; every name that reaches
// the generated code must be a C identifier. The first half runs once per run (in
// the first pass), also when no AD_TYPE_ binding comes back, so that the
// derivative type and the init parameters are never written twice. A
// global variable is defined in the main unit and declared "extern" in the
// header, so that a program of several units links. Errors end the run
// through fatal() with a "Module error" message.

#include <string>
#include <vector>

#include "oxr/OXRDList.h"
#include "lib/OXRList.h"
#include "lib/OXRString.h"

class Program;

// A named type declared by a module; the string itself is its name.
class TypeSpec : public OXRString {
public:
    TypeSpec(const char* name, const char* spec);
    ~TypeSpec() override {}

    OXRString cType; // "int ", "double ", "DERIV_TYPE " or "void "
    OXRString pointerMark; // "*" for shape pointer
    OXRString arraySuffix; // shape array,a,b: "[b][a]"
    int dimensions = 0;
};

enum DeclKind { DECL_KIND_DERIV = 0, DECL_KIND_VAR = 1, DECL_KIND_CONST = 2 };

// A declaration naming a TypeSpec; the string itself is the declared name.
class OXR_DeclSpec : public OXRString {
public:
    OXR_DeclSpec(const char* name, const char* spec, OXRDList& typeSpecs);
    ~OXR_DeclSpec() override {}

    TypeSpec* typeSpec;
    OXRString defaultValue;
    DeclKind kind;
};

// What part A asks of the run.
struct HeaderOptions {
    bool assoc = false; // the "assoc" map model, else coupled
    bool mpi = false; // -M
    bool garbageCollection = false; // -G
    bool specialFuncs = true; // not -t: the init function gets its parameters
    bool intrinsics = false; // intrinsic functions are named for the run
    std::string prefix; // the configured name prefix
};

// The pieces of part A, in the order they are handed over.
struct HeaderPieces {
    std::vector<std::string> header; // texts of ad_deriv.h
    std::vector<std::string> initStmts; // statements of AD_Init
    std::vector<std::string> initParams; // parameter declarations of AD_Init
    std::vector<std::string> finalStmts; // statements of AD_Final
    std::vector<std::string> mainDecls; // declarations of the main unit
};

class Bindings {
public:
    Bindings() = delete;

    // The first half over the returned bindings (StringPairs in file order): the
    // types are appended to typeSpecs, the texts to `out`. Every binding is
    // read and checked before any text is written.
    static void build(OXRList& returned, OXRDList& typeSpecs, const HeaderOptions& options,
                      HeaderPieces& out);
    // Hands the pieces to the program: header, main unit, init and final
    // functions.
    static void apply(Program& program, const HeaderPieces& pieces);
    // The options of this run (run options of the driver).
    static HeaderOptions runOptions();

    // The first half, once per run: run() does nothing after its first call
    // in the run (TreeState::bindingsMade).
    static void run(Program& program, OXRList& returned);
    // Whether part A has run in this run.
    static bool ran();
};

// Whether text is a C identifier.
bool isCIdentifier(const char* text);
// Whether text is one C constant: a number (an optional '-' before it), a
// character constant, or string literals one after another.
bool isCConstant(const char* text);

#endif

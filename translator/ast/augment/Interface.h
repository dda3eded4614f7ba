#ifndef TAVO_TRANSLATOR_AST_AUGMENT_INTERFACE_H
#define TAVO_TRANSLATOR_AST_AUGMENT_INTERFACE_H

// The two ends of a function's module pass, one object on the stack of each
// module call:
//   preprocess   before the pass: every VAR_T of the outgoing trees is
//                wrapped in a VAL_T (the value of an active variable);
//   postprocess  after it: the returned bindings become header text,
//                declarations and init and final code (Bindings, once per
//                run), and the returned trees become statements in the
//                state's results, one per top-level tree, with the module
//                temporaries they use declared in the state's temporaries.
//
// Result trees (ResultTrees.cpp):
//   STMTS_T [s...]          a block of the statements
//   ASSGN_T [l, r]          l = r
//   CALL_T [NAME_T, LIST_T] a call of the named function
//   ADD_T..DIV_T, LT_T..NQ_T [a, b], MINUS_T, NOT_T [a]   operators
//   VAL_T [x]               x as an active value
//   VAR_T, LOC_T {LINK_A}   a copy of the expression sent under that handle
//   VAR_T, LOC_T {NAME_A = "!!<type>_<name>"} [LIST_T of constants]
//                           a module temporary <prefix><type>_<name>[..]
//                           (with "_1", "_2"... after it when the program
//                           uses that name)
//   CONST_T {VALUE_A}       the constant text (placeholders "!!l", "!!t",
//                           "!!p1", "!!p2")
//   DERIV_T {NAME_A = f} [x] DERIV_f(x); with REFERENCE_A its address
// A result that is not of these forms (a missing child or attribute, a
// handle not sent in this pass, an unknown node type, a name that is no C
// identifier) ends the run with a "Module error" message through fatal().
// The function definition pairs the statements with the trees it sent and
// refuses a result of another length.

#include "oxr/OXRDList.h"
#include "lib/OXRList.h"

class AugmentState;
class DeclarationList;
class Expression;
class OXR;
class Program;
class TypeSpec;

class Interface {
public:
    explicit Interface(AugmentState& state);
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    // Frees the declaration chain.
    ~Interface();

    // The tree to send: VAR_T nodes wrapped in VAL_T nodes, at any depth.
    OXR* preprocess(OXR* tree);
    // The first half (Bindings), then the result trees to statements.
    void postprocess(OXR* result, OXRList& returned);
    // Appends one statement per tree of the chain to list.
    void fromOXR(DeclarationList& list, OXR* chain);
    // The expression of one result node.
    Expression* postWalk(OXR* node);
    // The expression of a module temporary; records its declaration.
    Expression* updateVarNode(OXR* node, const char* typedName, TypeSpec* type);

    AugmentState* state;
    OXR* declChain; // DECL_T {NAME_A = type_name, VALUE_A = declaration}
    OXRDList* typeSpecs; // the Program's TypeSpecs
    Program* program;

private:
    void statements(DeclarationList& list, OXR* chain, int depth);
    Expression* walk(OXR* node, int depth);
    Expression* linked(OXR* node, const char* what);
    Expression* temporary(OXR* node, const char* name);
    Expression* constant(OXR* node);
};

#endif

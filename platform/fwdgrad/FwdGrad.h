#ifndef TAVO_PLATFORM_FWDGRAD_FWDGRAD_H
#define TAVO_PLATFORM_FWDGRAD_FWDGRAD_H

#include <stdexcept>
#include <string>
#include <vector>

#include "oxr/Module.h"

// Input the module refuses: the text says what and where.
class FwdGradError : public std::runtime_error {
public:
    explicit FwdGradError(const std::string& what) : std::runtime_error(what) {}
};

// One term of a linearisation: coefficient (NULL for 1, `neg` for its
// negation) times the gradient of the active variable `var`.
struct FwdGradTerm {
    OXR* coef;
    bool neg;
    OXR* var;
};

// First-order forward mode: every active value carries a gradient of
// ad_GRAD_MAX directions, the field `grad` of the derivative type.
//
// For each tree the translator sends, process() returns exactly one tree:
// - ASSGN_T [y, e]: a STMTS_T block that first sets the gradient of y from
//   the linearised e (ad_grad_* calls, which read old values and gradients)
//   and then assigns the value;
// - INTRINSIC_T (the converted first-order call): the gradient of its target
//   from the partial-derivative temporaries, placed after the call;
// - STMTS_T, a group of statements (-b 1): one STMTS_T block holding the
//   answers of its statements in order.
// In a group, y = e1 followed by s = s + c * y, where c reads no value but
// y's, is answered with one pass over the gradients (ad_grad_axpy_acc_k):
// y's gradient and s's in the same loop, c taken with e1 in place of y, so
// that every operand is read before either statement has written.
// Leaves with the same NAME_A are one variable: their terms are merged into
// one, and a target whose NAME_A is among its terms with coefficient 1
// (s = s + e) has the other terms added to its gradient in place.
// It also sets the return bindings that declare the gradient field, the
// constant ad_GRAD_MAX, the header ad_fwdgrad and the init and final
// functions.
//
// Everything it cannot differentiate throws FwdGradError: a derivative
// order other than 1, a group inside a group or holding an intrinsic call,
// unknown node types, malformed trees and a bad grad_max binding.
class FwdGradModule : public Module {
public:
    // inName is the exchange file to read; the output is written by the
    // caller through toText (so that nothing is written before the whole
    // result exists).
    explicit FwdGradModule(const char* inName) : Module(inName, nullptr) {}
    // Frees every node process() made (one module object at a time).
    ~FwdGradModule() override;

    OXR* process(OXR* trees) override;

    // ad_GRAD_MAX when the binding grad_max is absent.
    static const int defaultGradMax = 1;
    // Largest accepted grad_max: it sizes an array in every active value.
    static const int maxGradMax = 100000;
    // Deeper expressions are refused rather than risking the stack (and
    // the quadratic growth of product coefficients).
    static const int maxDepth = 2000;
    // Coefficients copy operand values, so a long product grows
    // quadratically; a statement whose copies exceed this is refused.
    static const long maxCopiedNodes = 500000;

private:
    using Term = FwdGradTerm;

    void checkBindings();
    void declareBindings();
    OXR* statement(OXR* tree);
    OXR* group(OXR* tree);
    OXR* fusedPair(OXR* first, OXR* second);
    OXR* withValue(OXR* c, OXR* e, int depth);
    OXR* assignment(OXR* tree);
    OXR* intrinsic(OXR* tree);

    OXR* echo(OXR* e, int depth);
    void linearise(OXR* e, std::vector<Term>& out, int depth);
    static void merge(std::vector<Term>& terms);
    void gradient(OXR* target, std::vector<Term>& terms, std::vector<OXR*>& calls);

    std::string gradMax;
    bool mpi = false;
    long copiedNodes = 0; // by echo() for the current statement
};

#endif

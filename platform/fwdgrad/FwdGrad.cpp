#include "platform/fwdgrad/FwdGrad.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Every node fwdgrad makes; a node owns neither children nor siblings, and
// answers share subtrees, so they are freed together with the module.
std::vector<OXR*> madeNodes;

OXR* made(OXR* n) {
    madeNodes.push_back(n);
    return n;
}

// Names shared with ad_fwdgrad.h and the bindings.
const char* const gradField = "grad";
const char* const intType = "int";
const char* const gradType = "gvec";
// Accumulator for gradients of more than eight terms: "!!gvec_tmp" becomes a
// per-function array gvec_tmp[ad_GRAD_MAX] in the generated code.
const char* const accName = "tmp";
const char* const intrinsicPrefix = "AD_INTRINSIC_FIRST_";
const int maxTermsPerCall = 8;
// Set by the translator on an opaque leaf whose evaluation has a side effect.
const char* const sideEffectAttr = "SIDE_EFFECT_A";

std::string nodeName(OXR* n) { return type2Name(n->type()); }

int childCount(OXR* n) {
    int k = 0;
    for (OXR* c = n->firstChild(); c; c = c->nextSibling()) ++k;
    return k;
}

OXR* child(OXR* n, int i) {
    OXR* c = n->firstChild();
    while (c && i-- > 0) c = c->nextSibling();
    return c;
}

void expectChildren(OXR* n, int count) {
    int k = childCount(n);
    if (k != count)
        throw FwdGradError(nodeName(n) + " node with " + std::to_string(k) + " children, " +
                           std::to_string(count) + " expected");
}

OXR* node(int type, OXR* c1 = nullptr, OXR* c2 = nullptr) {
    OXR* n = made(new OXR(type, nullptr));
    n->addLastChild(c1);
    n->addLastChild(c2);
    return n;
}

OXR* constant(const char* text) {
    OXR* n = made(new OXR(CONST_T, nullptr));
    n->addAttr(VALUE_A, text);
    return n;
}

// A copy of a leaf with its attributes, without links.
OXR* leafCopy(OXR* n) { return made(n->shallowCopy()); }

// An active variable as the translator sends it: VAL_T [VAR_T {LINK_A}].
bool isActiveVariable(OXR* n) {
    OXR* v = n->firstChild();
    return n->type() == VAL_T && v && !v->nextSibling() && v->type() == VAR_T && !v->firstChild() &&
        v->isAttr(LINK_A);
}

// DERIV_T {NAME_A = grad} [VAR_T]: the gradient array of an active variable.
OXR* gradOf(OXR* var) {
    OXR* d = node(DERIV_T, leafCopy(var));
    d->addAttr(NAME_A, gradField);
    return d;
}

// Whether C evaluates e in double: active values are double, and so is
// arithmetic with a double operand. Inactive leaves may be ints or floats.
bool isDouble(OXR* e) {
    switch (e->type()) {
        case VAL_T:
            return true;
        case CONST_T: {
            std::string t = e->getAttr(VALUE_A);
            bool hex = t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
            return t.find_first_of(hex ? ".pP" : ".eE") != std::string::npos &&
                t.find_last_of("fFlL") != t.size() - 1;
        }
        case ADD_T:
        case SUB_T:
        case MUL_T:
        case DIV_T:
            return isDouble(child(e, 0)) || isDouble(child(e, 1));
        case MINUS_T:
            return isDouble(e->firstChild());
        default:
            return false;
    }
}

// coef * k as the original expression computes it: in double. Two inactive
// factors (ints, say) would otherwise multiply in their own type, where
// (x * n) * n has the coefficient n * n overflow that x * n * n never does.
OXR* scaled(OXR* coef, OXR* k) {
    if (!coef) return k;
    if (!isDouble(coef) && !isDouble(k)) coef = node(MUL_T, constant("1.0"), coef);
    return node(MUL_T, coef, k);
}

// A term's coefficient as an expression. A negated one is negated in
// double: the original converts an integer factor before the minus applies,
// and -k of an unsigned k is a huge positive number.
OXR* coefficient(const FwdGradTerm& t) {
    if (!t.coef) return constant(t.neg ? "-1.0" : "1.0");
    if (!t.neg) return t.coef;
    return node(MINUS_T, isDouble(t.coef) ? t.coef : node(MUL_T, constant("1.0"), t.coef));
}

OXR* call(const std::string& name, const std::vector<OXR*>& args) {
    OXR* callee = made(new OXR(NAME_T, nullptr));
    callee->addAttr(NAME_A, name.c_str());
    OXR* list = made(new OXR(LIST_T, nullptr));
    for (OXR* a : args) list->addLastChild(a);
    return node(CALL_T, callee, list);
}

// Whether e is arithmetic over leaves that leafOk accepts.
template <class LeafOk>
bool arithmeticOver(OXR* e, const LeafOk& leafOk) {
    switch (e->type()) {
        case ADD_T:
        case SUB_T:
        case MUL_T:
        case DIV_T:
        case MINUS_T:
            for (OXR* c = e->firstChild(); c; c = c->nextSibling())
                if (!arithmeticOver(c, leafOk)) return false;
            return true;
        default:
            return leafOk(e);
    }
}

// Whether e (a tree as the translator sends it) can be copied into a
// coefficient and computed there once more: constants, variables and
// arithmetic, nothing with a side effect or an opaque part.
bool isPlainArithmetic(OXR* e) {
    return arithmeticOver(e, [](OXR* leaf) {
        switch (leaf->type()) {
            case VAL_T:
            case CONST_T:
                return true;
            case LOC_T:
                return !leaf->isAttr(sideEffectAttr);
            default:
                return false;
        }
    });
}

// Whether a coefficient reads no value but that of the variable named name.
bool readsOnly(OXR* e, const char* name) {
    return arithmeticOver(e, [name](OXR* leaf) {
        if (leaf->type() == CONST_T) return true;
        if (leaf->type() != VAL_T) return false;
        const char* n = leaf->firstChild() ? leaf->firstChild()->getAttr(NAME_A) : nullptr;
        return n && strcmp(n, name) == 0;
    });
}

} // namespace

// Terms of leaves with the same NAME_A (the same variable, by the
// translator's word) become one, at the first one's place, with the sum of
// their coefficients, computed in double as the original's sum of the
// products is. A leaf without NAME_A keeps a term of its own.
void FwdGradModule::merge(std::vector<Term>& terms) {
    std::map<std::string, size_t> at;
    std::vector<Term> merged;
    for (const Term& t : terms) {
        const char* name = t.var->getAttr(NAME_A);
        auto found = name ? at.find(name) : at.end();
        if (found == at.end()) {
            if (name) at.emplace(name, merged.size());
            merged.push_back(t);
            continue;
        }
        Term& m = merged[found->second];
        OXR* a = coefficient(m);
        OXR* b = coefficient(t);
        if (!isDouble(a) && !isDouble(b)) a = node(MUL_T, constant("1.0"), a);
        m = Term{node(ADD_T, a, b), false, m.var};
    }
    terms.swap(merged);
}

FwdGradModule::~FwdGradModule() {
    for (OXR* n : madeNodes) delete n;
    madeNodes.clear();
}

OXR* FwdGradModule::process(OXR* trees) {
    checkBindings();
    declareBindings();
    OXR* first = nullptr;
    OXR* last = nullptr;
    int index = 1;
    for (OXR* t = trees; t; t = t->nextSibling(), ++index) {
        OXR* r;
        copiedNodes = 0;
        try {
            r = statement(t);
        } catch (const FwdGradError& e) {
            throw FwdGradError("tree " + std::to_string(index) + ": " + e.what());
        }
        if (last)
            last->setNextSibling(r);
        else
            first = r;
        last = r;
    }
    return first;
}

void FwdGradModule::checkBindings() {
    const char* order = nullptr;
    if (!getBinding(AD_DERIV_ORDER, &order))
        throw FwdGradError("no AD_DERIV_ORDER binding; fwdgrad computes first derivatives only");
    if (strcmp(order, "1") != 0)
        throw FwdGradError(std::string("derivative order \"") + order +
                           "\" is not supported; fwdgrad computes first derivatives only");

    const char* text = nullptr;
    if (!getBinding("grad_max", &text)) {
        gradMax = std::to_string(defaultGradMax);
    } else {
        // Pasted into a #define and the size of an array: decimal digits
        // only, written back without leading zeros (which C reads as octal).
        std::string digits = text;
        bool ok = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
        if (ok) {
            digits.erase(0, digits.find_first_not_of('0'));
            ok = !digits.empty() && digits.size() <= 6 && std::stoi(digits) <= maxGradMax;
        }
        if (!ok)
            throw FwdGradError(std::string("bad grad_max \"") + text + "\": a whole number from 1 to " +
                               std::to_string(maxGradMax) + " is needed");
        gradMax = digits;
    }

    const char* gen = nullptr;
    mpi = getBinding(AD_GENERATE_MPI, &gen) && strcmp(gen, "1") == 0;
}

void FwdGradModule::declareBindings() {
    declareType(intType, 2, 0, "scalar");
    declareType(gradType, 2, 1, "array,ad_GRAD_MAX");
    declareGlobalConstant("ad_GRAD_MAX", intType, gradMax.c_str());
    declareDerivativeObject(gradField, gradType);
    setReturnBinding(AD_HEADER, "ad_fwdgrad");
    // With -M the translator calls the init function as name(pargc,pargv).
    setReturnBinding(AD_INIT_FUNC, mpi ? "ad_fwdgrad_init_mpi" : "ad_fwdgrad_init");
    setReturnBinding(AD_FINAL_FUNC, "ad_fwdgrad_final");
}

OXR* FwdGradModule::statement(OXR* tree) {
    switch (tree->type()) {
        case ASSGN_T:
            return assignment(tree);
        case INTRINSIC_T:
            return intrinsic(tree);
        case STMTS_T:
            return group(tree);
        default:
            throw FwdGradError("cannot differentiate a statement of node type " + nodeName(tree));
    }
}

// A group of consecutive statements (-b 1) is answered by one block that
// does what their answers do, in order: each statement's gradient reads the
// values and gradients its predecessors left.
OXR* FwdGradModule::group(OXR* tree) {
    OXR* block = made(new OXR(STMTS_T, nullptr));
    int index = 1;
    for (OXR* s = tree->firstChild(); s; s = s->nextSibling(), ++index) {
        if (s->type() == STMTS_T)
            throw FwdGradError("statement " + std::to_string(index) +
                               " of a group is a group (STMTS_T) itself");
        // The answer of a converted call follows the call, which computes
        // its partials; a group's answer takes the place of its first
        // statement.
        if (s->type() == INTRINSIC_T)
            throw FwdGradError("statement " + std::to_string(index) +
                               " of the group is an intrinsic call, which is a group of its own");
        if (OXR* pair = s->nextSibling() ? fusedPair(s, s->nextSibling()) : nullptr) {
            block->addLastChild(pair->firstChild());
            pair->setFirstChild(nullptr);
            s = s->nextSibling();
            ++index;
            continue;
        }
        OXR* r;
        try {
            r = statement(s);
        } catch (const FwdGradError& e) {
            throw FwdGradError("statement " + std::to_string(index) + " of the group: " + e.what());
        }
        if (r->type() != STMTS_T) {
            block->addLastChild(r);
            continue;
        }
        // The statements of an answer's block join the group's block.
        block->addLastChild(r->firstChild());
        r->setFirstChild(nullptr);
    }
    return block;
}

// y = e1; s = s + c * y  ->  { one pass: y's gradient and s's; y = e1; s = ...; }
// or NULL when the pair does not qualify (each statement is then answered
// alone, which also reports what is wrong with it). Exact: the coefficients
// of e1 and the gradients are read before y is written, as y's own
// statement does; c reads nothing but y, whose value after the first
// statement is e1 computed from the values before it; and equal names
// denote one object whatever the active values (the translator gives a leaf
// whose address reads one a name of its own), so s and y are the same
// arrays before and after y is written.
OXR* FwdGradModule::fusedPair(OXR* first, OXR* second) {
    if (first->type() != ASSGN_T || second->type() != ASSGN_T || childCount(first) != 2 ||
        childCount(second) != 2)
        return nullptr;
    OXR* y = child(first, 0);
    OXR* e1 = child(first, 1);
    OXR* s = child(second, 0);
    OXR* e2 = child(second, 1);
    if (!isActiveVariable(y) || !isActiveVariable(s) || !isPlainArithmetic(e1) || !isDouble(e1))
        return nullptr;
    const char* yName = y->firstChild()->getAttr(NAME_A);
    const char* sName = s->firstChild()->getAttr(NAME_A);
    if (!yName || !sName || strcmp(yName, sName) == 0) return nullptr;
    // Answered statement by statement, which counts the copies again.
    long copied = copiedNodes;
    auto alone = [&]() -> OXR* {
        copiedNodes = copied;
        return nullptr;
    };
    try {
        OXR* v1 = node(ASSGN_T, echo(y, 0), echo(e1, 0));
        OXR* v2 = node(ASSGN_T, echo(s, 0), echo(e2, 0));
        std::vector<Term> t1;
        linearise(e1, t1, 0);
        merge(t1);
        if (t1.empty() || t1.size() > static_cast<size_t>(maxTermsPerCall)) return alone();
        for (const Term& t : t1) {
            const char* n = t.var->getAttr(NAME_A);
            if (!n || strcmp(n, yName) == 0 || strcmp(n, sName) == 0) return alone();
        }
        std::vector<Term> t2;
        linearise(e2, t2, 0);
        merge(t2);
        if (t2.size() != 2) return alone();
        size_t self = 0;
        const char* n0 = t2[0].var->getAttr(NAME_A);
        if (!n0 || strcmp(n0, sName) != 0) self = 1;
        const Term& st = t2[self];
        const Term& yt = t2[1 - self];
        const char* ns = st.var->getAttr(NAME_A);
        const char* ny = yt.var->getAttr(NAME_A);
        if (!ns || strcmp(ns, sName) != 0 || st.coef || st.neg || !ny || strcmp(ny, yName) != 0)
            return alone();
        OXR* c = coefficient(yt);
        if (!readsOnly(c, yName)) return alone();
        std::vector<OXR*> args{gradOf(y->firstChild())};
        for (const Term& t : t1) {
            args.push_back(coefficient(t));
            args.push_back(gradOf(t.var));
        }
        args.push_back(gradOf(s->firstChild()));
        args.push_back(withValue(c, e1, 0));
        OXR* block = made(new OXR(STMTS_T, nullptr));
        block->addLastChild(call("ad_grad_axpy_acc_" + std::to_string(t1.size()), args));
        block->addLastChild(v1);
        block->addLastChild(v2);
        return block;
    } catch (const FwdGradError&) {
        return alone();
    }
}

// A fresh copy of the coefficient c (constants, y and arithmetic: its only
// values are y's) with each y replaced by e (y's new value as its statement
// computes it).
OXR* FwdGradModule::withValue(OXR* c, OXR* e, int depth) {
    if (c->type() == VAL_T) return echo(e, depth);
    OXR* copy = leafCopy(c);
    for (OXR* k = c->firstChild(); k; k = k->nextSibling()) copy->addLastChild(withValue(k, e, depth + 1));
    return copy;
}

// y = e  ->  { gradient of y from e; y = e; }
OXR* FwdGradModule::assignment(OXR* tree) {
    expectChildren(tree, 2);
    OXR* lhs = child(tree, 0);
    OXR* rhs = child(tree, 1);
    OXR* value = node(ASSGN_T, echo(lhs, 0), echo(rhs, 0));
    OXR* block = made(new OXR(STMTS_T, nullptr));
    if (isActiveVariable(lhs)) {
        std::vector<Term> terms;
        linearise(rhs, terms, 0);
        std::vector<OXR*> calls;
        gradient(lhs->firstChild(), terms, calls);
        for (OXR* c : calls) block->addLastChild(c);
    } else if (lhs->type() != LOC_T) {
        throw FwdGradError("the target of an assignment is a " + nodeName(lhs) + " node, not a variable");
    }
    // An inactive target has no gradient; its value is still assigned here,
    // since the result takes the place of the statement.
    block->addLastChild(value);
    return block;
}

// INTRINSIC_T {ARITY_A} [NAME_T, target, LIST_T [operands..., partials...]]:
// the value and the partials are computed by the macro call; its result
// follows the call.
OXR* FwdGradModule::intrinsic(OXR* tree) {
    const char* arityText = tree->getAttr(ARITY_A);
    if (!arityText || (strcmp(arityText, "1") != 0 && strcmp(arityText, "2") != 0))
        throw FwdGradError(std::string("intrinsic call with ARITY_A \"") +
                           (arityText ? arityText : "(none)") + "\", 1 or 2 expected");
    int arity = arityText[0] - '0';
    expectChildren(tree, 3);
    OXR* name = child(tree, 0);
    OXR* target = child(tree, 1);
    OXR* args = child(tree, 2);
    const char* callee = name->type() == NAME_T ? name->getAttr(NAME_A) : nullptr;
    if (!callee || args->type() != LIST_T)
        throw FwdGradError("intrinsic call without its NAME_T and LIST_T children");
    size_t prefixLength = strlen(intrinsicPrefix);
    size_t length = strlen(callee);
    if (length <= prefixLength + 2 || strncmp(callee, intrinsicPrefix, prefixLength) != 0 ||
        strcmp(callee + length - 2, "_D") != 0)
        throw FwdGradError(std::string("intrinsic call of ") + callee +
                           " is not the converted first-order form "
                           "(calls left as written with -j are not supported)");
    expectChildren(args, 2 * arity);

    std::vector<Term> terms;
    for (int j = 0; j < arity; ++j) {
        OXR* operand = child(args, j);
        OXR* partial = child(args, arity + j);
        if (partial->type() != LOC_T || !partial->isAttr(LINK_A) || partial->firstChild())
            throw FwdGradError("partial-derivative argument of " + std::string(callee) + " is a " +
                               nodeName(partial) + " node, not a temporary");
        echo(operand, 0); // validates it
        std::vector<Term> operandTerms;
        linearise(operand, operandTerms, 0);
        if (operandTerms.empty()) continue;
        // The target may be an operand and already holds the new value, so
        // a coefficient must not read values: only plain variables qualify.
        if (!isActiveVariable(operand))
            throw FwdGradError("active operand of " + std::string(callee) +
                               " is an expression, not a variable");
        terms.push_back(Term{leafCopy(partial), false, operand->firstChild()});
    }

    if (isActiveVariable(target)) {
        std::vector<OXR*> calls;
        gradient(target->firstChild(), terms, calls);
        if (calls.size() == 1) return calls.front();
        OXR* block = made(new OXR(STMTS_T, nullptr));
        for (OXR* c : calls) block->addLastChild(c);
        return block;
    }
    if (target->type() == LOC_T && !target->firstChild())
        return made(new OXR(STMTS_T, nullptr)); // no gradient; keeps one result per tree
    throw FwdGradError("the target of " + std::string(callee) + " is a " + nodeName(target) +
                       " node, not a variable");
}

// The value of an expression as it is to be written in the result: active
// variables stay VAL_T [VAR_T], inactive leaves and constants are copied, and
// opaque expressions and calls become LOC_T {LINK_A}, which the translator
// copies verbatim from what it sent. Checks the shape of every node.
OXR* FwdGradModule::echo(OXR* e, int depth) {
    if (depth > maxDepth)
        throw FwdGradError("expression nested deeper than " + std::to_string(maxDepth) + " levels");
    if (++copiedNodes > maxCopiedNodes)
        throw FwdGradError("statement too large to differentiate (its derivative needs more than " +
                           std::to_string(maxCopiedNodes) + " copied nodes)");
    switch (e->type()) {
        case VAL_T:
            if (!isActiveVariable(e))
                throw FwdGradError("VAL_T node that does not hold one VAR_T node with LINK_A");
            return node(VAL_T, leafCopy(e->firstChild()));
        case LOC_T:
            if (!e->isAttr(LINK_A) || e->firstChild())
                throw FwdGradError("LOC_T node without LINK_A or with children");
            return leafCopy(e);
        case CONST_T:
            if (!e->isAttr(VALUE_A) || e->firstChild())
                throw FwdGradError("CONST_T node without VALUE_A or with children");
            return leafCopy(e);
        case OP_T:
        case CALL_T: {
            const char* link = e->getAttr(LINK_A);
            if (!link) throw FwdGradError(nodeName(e) + " node without LINK_A");
            OXR* loc = made(new OXR(LOC_T, nullptr));
            loc->addAttr(LINK_A, link);
            return loc;
        }
        case ADD_T:
        case SUB_T:
        case MUL_T:
        case DIV_T:
        case LT_T:
        case GT_T:
        case LE_T:
        case GE_T:
        case EQ_T:
        case NQ_T: {
            expectChildren(e, 2);
            OXR* c = leafCopy(e);
            c->addLastChild(echo(child(e, 0), depth + 1));
            c->addLastChild(echo(child(e, 1), depth + 1));
            return c;
        }
        case MINUS_T:
        case NOT_T: {
            expectChildren(e, 1);
            OXR* c = leafCopy(e);
            c->addLastChild(echo(e->firstChild(), depth + 1));
            return c;
        }
        case VAR_T:
            throw FwdGradError("VAR_T node outside a VAL_T node");
        case 0:
            throw FwdGradError(
                "cannot differentiate a node of unknown type INVALID_T (an unknown "
                "type name, or one of the operators %, <<, >>, &, |, ^, &&, || that "
                "the exchange format cannot name)");
        default:
            throw FwdGradError("cannot differentiate a " + nodeName(e) + " node in an expression");
    }
}

// Appends the terms of the derivative of e (whose shape echo() has checked):
// sums and differences add terms, products and quotients scale them by the
// other operand's value, comparisons and negations are piecewise constant.
void FwdGradModule::linearise(OXR* e, std::vector<Term>& out, int depth) {
    if (depth > maxDepth)
        throw FwdGradError("expression nested deeper than " + std::to_string(maxDepth) + " levels");
    size_t start = out.size();
    switch (e->type()) {
        case VAL_T:
            out.push_back(Term{nullptr, false, e->firstChild()});
            return;
        case ADD_T:
            linearise(child(e, 0), out, depth + 1);
            linearise(child(e, 1), out, depth + 1);
            return;
        case SUB_T: {
            linearise(child(e, 0), out, depth + 1);
            size_t mid = out.size();
            linearise(child(e, 1), out, depth + 1);
            for (size_t i = mid; i < out.size(); ++i) out[i].neg = !out[i].neg;
            return;
        }
        case MINUS_T:
            linearise(child(e, 0), out, depth + 1);
            for (size_t i = start; i < out.size(); ++i) out[i].neg = !out[i].neg;
            return;
        case MUL_T: {
            // d(a*b) = b da + a db
            OXR* a = child(e, 0);
            OXR* b = child(e, 1);
            linearise(a, out, depth + 1);
            size_t mid = out.size();
            for (size_t i = start; i < mid; ++i) out[i].coef = scaled(out[i].coef, echo(b, depth + 1));
            linearise(b, out, depth + 1);
            for (size_t i = mid; i < out.size(); ++i) out[i].coef = scaled(out[i].coef, echo(a, depth + 1));
            return;
        }
        case DIV_T: {
            // d(a/b) = (1.0/b) da - (a/b/b) db; "1.0 /" keeps the division in
            // floating point when a coefficient and b are ints.
            OXR* a = child(e, 0);
            OXR* b = child(e, 1);
            linearise(a, out, depth + 1);
            size_t mid = out.size();
            for (size_t i = start; i < mid; ++i) {
                OXR* k = node(DIV_T, constant("1.0"), echo(b, depth + 1));
                out[i].coef = scaled(out[i].coef, k);
            }
            linearise(b, out, depth + 1);
            for (size_t i = mid; i < out.size(); ++i) {
                OXR* k = node(DIV_T, node(DIV_T, echo(a, depth + 1), echo(b, depth + 1)), echo(b, depth + 1));
                out[i].coef = scaled(out[i].coef, k);
                out[i].neg = !out[i].neg;
            }
            return;
        }
        default:
            // Constants, inactive leaves, opaque nodes, calls (not active, or
            // they would have been turned into statements), comparisons and
            // logical negation.
            return;
    }
}

// The calls that set the gradient of `target` (a VAR_T node) to the sum of
// the terms. All of them run before the value assignment, so coefficients
// read the old values.
void FwdGradModule::gradient(OXR* target, std::vector<Term>& terms, std::vector<OXR*>& calls) {
    merge(terms);
    if (terms.empty()) {
        calls.push_back(call("ad_grad_zero", {gradOf(target)}));
        return;
    }
    // s = s + e: the other terms are added to s's gradient where it is.
    // Only in one call, which reads every operand at index i before it
    // writes there: an operand under another name may still be s itself.
    const char* self = target->getAttr(NAME_A);
    for (size_t k = 0; self && k < terms.size(); ++k) {
        const char* name = terms[k].var->getAttr(NAME_A);
        if (!name || strcmp(name, self) != 0 || terms[k].coef || terms[k].neg ||
            terms.size() - 1 > static_cast<size_t>(maxTermsPerCall))
            continue;
        if (terms.size() == 1) return; // s = s: the gradient stays
        std::vector<OXR*> args{gradOf(target)};
        for (size_t i = 0; i < terms.size(); ++i) {
            if (i == k) continue;
            args.push_back(coefficient(terms[i]));
            args.push_back(gradOf(terms[i].var));
        }
        calls.push_back(call("ad_grad_acc_" + std::to_string(terms.size() - 1), args));
        return;
    }
    if (terms.size() == 1 && !terms[0].coef && !terms[0].neg) {
        calls.push_back(call("ad_grad_copy", {gradOf(target), gradOf(terms[0].var)}));
        return;
    }
    if (terms.size() <= static_cast<size_t>(maxTermsPerCall)) {
        std::vector<OXR*> args{gradOf(target)};
        for (const Term& t : terms) {
            args.push_back(coefficient(t));
            args.push_back(gradOf(t.var));
        }
        calls.push_back(call("ad_grad_axpy_" + std::to_string(terms.size()), args));
        return;
    }
    // More terms than one call takes: sum them in the accumulator, then copy,
    // since the target may be any of the operands.
    for (size_t first = 0; first < terms.size(); first += maxTermsPerCall) {
        size_t n = std::min(terms.size() - first, static_cast<size_t>(maxTermsPerCall));
        std::vector<OXR*> args{made(getVar(accName, gradType))};
        for (size_t i = first; i < first + n; ++i) {
            args.push_back(coefficient(terms[i]));
            args.push_back(gradOf(terms[i].var));
        }
        calls.push_back(call((first == 0 ? "ad_grad_axpy_" : "ad_grad_acc_") + std::to_string(n), args));
    }
    calls.push_back(call("ad_grad_copy", {gradOf(target), made(getVar(accName, gradType))}));
}

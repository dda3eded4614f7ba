/*
 * Turns variables into active values on the way into a module pass and module results into program
 * text on the way out. The constructor settles which program supplies the type specs. Converting
 * the returned trees fills declChain with the temporaries they use; postprocess then declares
 * them, and the destructor frees the chain.
 */
#include "translator/ast/augment/Interface.h"

#include "oxr/OXR.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/augment/Bindings.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"

Interface::Interface(AugmentState& s) : state(&s), declChain(nullptr) {
    program = s.pUnit ? s.pUnit->program : nullptr;
    if (!program || program->isNull()) program = Program::getMainUnit().program;
    typeSpecs = &program->typeSpecs;
}

Interface::~Interface() {
    if (declChain) declChain->tfree();
}

OXR* Interface::preprocess(OXR* tree) {
    // Siblings in a loop, children by recursion: the depth is that of the
    // exported expressions.
    OXR* head = nullptr;
    OXR* prev = nullptr;
    for (OXR* t = tree; t;) {
        OXR* next = t->nextSibling();
        OXR* out = t;
        if (t->type() == VAR_T) {
            out = new OXR(VAL_T, nullptr);
            // The sibling link is cleared first, or the rest of the list would follow the variable
            // under its VAL_T.
            t->setNextSibling(nullptr);
            out->setFirstChild(t);
        } else if (t->firstChild()) {
            t->setFirstChild(preprocess(t->firstChild()));
        }
        if (prev)
            prev->setNextSibling(out);
        else
            head = out;
        out->setNextSibling(nullptr);
        prev = out;
        t = next;
    }
    if (prev) prev->setNextSibling(nullptr);
    return head;
}

void Interface::postprocess(OXR* result, OXRList& returned) {
    Bindings::run(*program, returned);

    fromOXR(state->results, result);
    // Runs after fromOXR because that call fills declChain.
    for (OXR* d = declChain; d; d = d->nextSibling()) {
        d->appendAttr(VALUE_A, ";", 0);
        state->tempDecls.add(*new StringDeclaration(OXRString(d->getAttr(VALUE_A))));
    }
}

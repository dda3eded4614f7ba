#include "translator/frontend/FrontEndPhases.h"

#include "translator/frontend/Pipeline.h"

void FrontEndPhases::load(TAVO& driver) { adaptor = new PdbAdaptor(driver); }

void FrontEndPhases::convert() { adaptor->Pdb2OXRF(program); }

void FrontEndPhases::canonicalize() { program.canonicalize(adaptor); }

void FrontEndPhases::augment() { program.augment(adaptor); }

void FrontEndPhases::unparse() { program.unparse(*adaptor); }

void FrontEndPhases::release() {
    // The project object and the database stay: the tree refers into the
    // database until the process ends.
}

TranslationPhases* tavoTranslationPhases() {
    // Never destroyed: the tree must not be torn down after the shared nil
    // objects at exit.
    static FrontEndPhases* phases = new FrontEndPhases();
    return phases;
}

#include "translator/Phases.h"

#include "translator/frontend/Pipeline.h"

DbFile* Phases::select(int i) { return adaptor->getPdbFile(i); }

void Phases::load(TAVO& driver) { adaptor = new PdbAdaptor(driver); }

void Phases::convert() { adaptor->Pdb2OXRF(program); }

void Phases::canonicalize() {
    program.canonicalize([this](int i) { return select(i); });
}

void Phases::augment() {
    program.augment([this](int i) { return select(i); });
}

void Phases::unparse() {
    program.unparse([this](int i) { return select(i); });
}

void Phases::release() {
    // The project object and the database stay: the tree refers into the
    // database until the process ends.
}

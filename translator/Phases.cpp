#include "translator/Phases.h"

#include "translator/frontend/PdbAdaptor.h"

// Units are numbered in source order; each phase makes a unit's own
// database file current before it works on the unit.
DbFile* Phases::select(int i) { return adaptor->getPdbFile(i); }

// 1. Preprocess and parse every source into the program database, then open
// it (PdbAdaptor::C2Pdb, run by the constructor).
void Phases::load(TAVO& driver) { adaptor = new PdbAdaptor(driver); }

// 2. Convert each database file into a TranslationUnit of the program
// (PdbAdaptor::Pdb2OXRF, one Pdb2TranslationUnit per file).
void Phases::convert() { adaptor->Pdb2OXRF(program); }

// 3. Canonicalize: split statements into the forms the modules take
// (ast/canonicalize/).
void Phases::canonicalize() {
    program.canonicalize([this](int i) { return select(i); });
}

// 4. Augment: per function, export the linked statements, run them through
// the selected modules and put the results back into the tree
// (ast/augment/, augment/ModulePass). The driver runs it only at the full
// run level.
void Phases::augment() {
    program.augment([this](int i) { return select(i); });
}

// 5. Unparse: write the header and each unit as C, staged for the driver to
// move into place (ast/unparse/).
void Phases::unparse() {
    program.unparse([this](int i) { return select(i); });
}

void Phases::release() {
    // The project object and the database stay: the tree refers into the
    // database until the process ends.
}

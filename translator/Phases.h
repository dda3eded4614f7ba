#ifndef TAVO_TRANSLATOR_PHASES_H
#define TAVO_TRANSLATOR_PHASES_H

// The road of a run: takes the run's options and sources from the driver
// (TAVO) and gives the differentiated C files. The phases, in the order the
// driver runs them (TranslationPhases): the sources preprocessed and parsed
// into the database (frontend/PdbAdaptor), one unit per database file
// (frontend/Pdb2TranslationUnit), then each unit canonicalized
// (ast/canonicalize), augmented through the module pass (ast/augment,
// augment/) and written (ast/unparse) with its own database file current.
// main builds the one object of a run and hands it to the driver; it and
// everything it holds live until the process ends.

#include "pdb/classes/DbClassesState.h"
#include "pdb/db/DbState.h"
#include "pdb/lowlevel/LowlevelState.h"
#include "pdb/unparse/UnparseEngineState.h"
#include "translator/ast/Program.h"
#include "translator/driver/TranslationPhases.h"

class PdbAdaptor;

class Phases : public TranslationPhases {
public:
    Phases() : adaptor(nullptr) {}
    ~Phases() override {}

    void load(TAVO& driver) override;
    void convert() override;
    void canonicalize() override;
    void augment() override;
    void unparse() override;
    void release() override;

    // First: the libraries' states of the run, running while it lasts; the
    // database's holds the current project and file.
    DbState db;
    LowlevelState lowlevel;
    DbClassesState classes;
    UnparseEngineState unparseEngine;
    Program program;
    PdbAdaptor* adaptor;

private:
    DbFile* select(int i);
};

#endif

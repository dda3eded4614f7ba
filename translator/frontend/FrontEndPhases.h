#ifndef TAVO_TRANSLATOR_FRONTEND_FRONTENDPHASES_H
#define TAVO_TRANSLATOR_FRONTEND_FRONTENDPHASES_H

// The phases of a translation as the driver runs them (Phases.h): the
// pipeline and the database, one unit per database file, then each unit
// canonicalized, augmented and written with its own database file current.
// The object and everything it holds live until the process ends.

#include "translator/driver/Phases.h"
#include "translator/frontend/Program.h"

class PdbAdaptor;

class FrontEndPhases : public TranslationPhases {
public:
    FrontEndPhases() : adaptor(nullptr) {}
    ~FrontEndPhases() override {}

    void load(TAVO& driver) override;
    void convert() override;
    void canonicalize() override;
    void augment() override;
    void unparse() override;
    void release() override;

    Program program;
    PdbAdaptor* adaptor;
};

#endif

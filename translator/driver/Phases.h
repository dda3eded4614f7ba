#ifndef TAVO_TRANSLATOR_DRIVER_PHASES_H
#define TAVO_TRANSLATOR_DRIVER_PHASES_H

// The phases of a translation after the run options and the source list.
// TAVO::process calls them in this order, each over all source files:
//
//   load(driver)     preprocessing pipeline, project list, program database
//   convert()        one translation unit per database file
//   canonicalize()
//   augment()        only at run level RUN_FULL
//   unparse()        header unit and every unit, post-processing
//   release()        the pipeline's objects; the database stays loaded
//
// Every failure goes through fatal(). The driver never deletes the phases
// object nor anything it holds: at exit only the driver's temporary files
// are removed, so no tree object is touched after it was freed.
//
// The translator library provides the phases by defining
//   TranslationPhases* tavoTranslationPhases();
// returning an object that lives until the process ends. The driver library
// holds a weak stand-in returning NULL, used while no phase exists; then the
// run stops after the source list with a message and status 1.

class TAVO;

class TranslationPhases {
public:
    virtual ~TranslationPhases() {}
    virtual void load(TAVO& driver) = 0;
    virtual void convert() = 0;
    virtual void canonicalize() = 0;
    virtual void augment() = 0;
    virtual void unparse() = 0;
    virtual void release() = 0;
};

TranslationPhases* tavoTranslationPhases();

#endif

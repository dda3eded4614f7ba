#ifndef TAVO_TRANSLATOR_DRIVER_TRANSLATIONPHASES_H
#define TAVO_TRANSLATOR_DRIVER_TRANSLATIONPHASES_H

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
// The program builds the phases (translator/Phases) and hands them to
// TAVO::process; the object lives until the process ends.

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

#endif

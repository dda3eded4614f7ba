#ifndef TAVO_TRANSLATOR_FRONTEND_PDBSTATE_H
#define TAVO_TRANSLATOR_FRONTEND_PDBSTATE_H

// PdbState is the context the expression converter reads: the enclosing
// database statements (innermost first) and whether the innermost one is a
// system include. Every list conversion pops exactly what it pushed, so
// include markers that do not pair cannot unbalance it. The one made last
// that still exists (the unit's converter) is the conversion under way,
// ofRun(); without one, ofRun() is an empty context outside any include.

#include <string>

#include "lib/OXRList.h"
#include "lib/RunNesting.h"

class DbStatement;

// Lets a database statement stand in an OXRList.
class ObjWrapper : public Object {
public:
    explicit ObjWrapper(void* p) : pointer(p) {}
    ~ObjWrapper() override = default;
    int isA() const override { return 0; }
    void* pointer;
};

class PdbState : public RunNesting<PdbState> {
public:
    PdbState() : stack(LIST_OWNS_ELEMENTS), inSystemInclude(0), current(nullptr) {}
    virtual ~PdbState() {}

    void push(DbStatement* s);
    void pop();
    void checkInSystemInclude();
    // The text of the string constant that is the statement's expression 0
    // ("" without one).
    static const char* statementText(DbStatement* s);
    // "file, line n: " of the statement being converted, for messages.
    std::string place() const;

    OXRList stack; // owning: ObjWrappers of DbStatement*, innermost first
    int inSystemInclude;
    DbStatement* current; // the statement being converted
};

#endif

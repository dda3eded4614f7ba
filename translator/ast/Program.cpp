/*
 * Collects the translation units of a run and sends generated declarations to the main unit or the
 * header unit. Both are slots of TreeState::ofRun(), so the static methods reach them without a
 * Program. addUnit fills the main slot and the first addToHeader makes the header; until then the
 * getters return the nil unit. The special-function methods pass their statement on to the main
 * unit, which decides its place.
 */
#include "translator/ast/Program.h"

#include <cstring>
#include <string>

#include "lib/Messages.h"
#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declaration.h"
#include "translator/driver/RunView.h"
#include "translator/ast/TranslationUnit.h"

Program Program::nil;

// Units are never deleted: the tree is used to the end of the run and the
// run ends without tearing it down.
Program::Program() : units(20, 5, LIST_OF_REFERENCES), typeSpecs(LIST_OWNS_ELEMENTS) {}

Program::~Program() {}

void Program::addUnit(TranslationUnit& unit) {
    units.addAt(&unit, units.getCount());
    const char* mainName = runview::mainFileName();
    // Without a main file name each unit overwrites the slot, so after a.c and b.c the main unit
    // is b.c. With one, a substring match is enough, so a path before the name does no harm.
    if (mainName == nullptr || strstr(unit.name, mainName) != nullptr) TreeState::ofRun().mainUnit = &unit;
}

int Program::unitCount() const { return units.getCount(); }

TranslationUnit& Program::getUnit(int n) {
    if (n < 0 || n >= units.getCount()) internalError("Program::getUnit: no such unit");
    return *static_cast<TranslationUnit*>(units.at(n));
}

TranslationUnit& Program::getMainUnit() {
    TranslationUnit* main = TreeState::ofRun().mainUnit;
    return main != nullptr ? *main : TranslationUnit::nil;
}

TranslationUnit& Program::getHeader() {
    TranslationUnit* header = TreeState::ofRun().header;
    return header != nullptr ? *header : TranslationUnit::nil;
}

void Program::addToHeader(Declaration& d) {
    // A reference to the slot itself, so the unit made below is found again by later calls.
    TranslationUnit*& header = TreeState::ofRun().header;
    if (header == nullptr) {
        header = new TranslationUnit(*this, OXRString("ad_deriv.h"));
        header->setFlag(NODE_HEADER_UNIT);
    }
    header->addDeclAfter(d, nullptr);
}

void Program::addToHeader(OXRString text) { addToHeader(*new StringDeclaration(text)); }

void Program::appendMainDeclaration(Declaration& d) {
    TranslationUnit& m = getMainUnit();
    if (!m.isNull()) {
        m.addDeclAfter(d, nullptr);
    } else {
        msg("Warning: add the following to the main file!\n\t%s", d.unparsedText().c_str());
    }
    msg("%s", "");
}

void Program::appendMainDeclarationWithHeader(Declaration& d) {
    appendMainDeclaration(d);
    // Units own their elements, so one node cannot sit in both lists; the header gets a copy.
    Declaration* c = static_cast<Declaration*>(d.copy());
    if (c->pSpec != nullptr && !c->pSpec->isNull()) c->pSpec->attributes |= DECL_SPEC_EXTERN;
    addToHeader(*c);
}

void Program::addToInitFunc(Declaration& d) {
    if (!runview::options().isOption(OPT_NO_SPECIAL_FUNCS))
        getMainUnit().addToInitFunc(d);
    else
        releaseTree(d);
}

// The init function must exist already, made for instance by addToInitFunc; otherwise the unit
// raises an internal error.
void Program::addInitFuncParam(Declaration& d) {
    if (!runview::options().isOption(OPT_NO_SPECIAL_FUNCS))
        getMainUnit().addInitFuncParam(d);
    else
        releaseTree(d);
}

void Program::addToFinalFunc(Declaration& d) {
    if (!runview::options().isOption(OPT_NO_SPECIAL_FUNCS))
        getMainUnit().addToFinalFunc(d);
    else
        releaseTree(d);
}

// Starts keep their order ahead of other statements: a, then starts r1 and r2, gives r1, r2, a.
void Program::addRuntimeInit(Declaration& d) {
    if (!runview::options().isOption(OPT_NO_SPECIAL_FUNCS))
        getMainUnit().addRuntimeInit(d);
    else
        releaseTree(d);
}

// The first close marks the spot before which later addToFinalFunc statements go.
void Program::addRuntimeFinal(Declaration& d) {
    if (!runview::options().isOption(OPT_NO_SPECIAL_FUNCS))
        getMainUnit().addRuntimeFinal(d);
    else
        releaseTree(d);
}

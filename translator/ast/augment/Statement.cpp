#include "translator/ast/Statement.h"

#include "translator/ast/augment/AugmentState.h"

// Loop headers, conditions, case values and return values are never
// linked: only the statements of the bodies are.

int Statement::augment(AugmentState& as) {
    forEachBody(*this, [&as](DeclarationList& body) { body.augment(as); });
    return 0;
}

int ReturnStatement::augment(AugmentState& as) {
    as.addExit(*this);
    return 0;
}

int ContinueStatement::augment(AugmentState& as) {
    as.addExit(*this);
    return 0;
}

int BreakStatement::augment(AugmentState& as) {
    as.addExit(*this);
    return 0;
}

int GotoStatement::augment(AugmentState& as) {
    as.addExit(*this);
    return 0;
}

#include "translator/ast/Statement.h"

#include "translator/ast/augment/AugmentState.h"

// Loop headers, conditions, case values and return values are never
// linked: only the statements of the bodies are.

int ForStatement::augment(AugmentState& as) {
    body->augment(as);
    return 0;
}

int DoWhileStatement::augment(AugmentState& as) {
    body->augment(as);
    return 0;
}

int WhileStatement::augment(AugmentState& as) {
    body->augment(as);
    return 0;
}

int BlockStatement::augment(AugmentState& as) {
    body->augment(as);
    return 0;
}

int IfStatement::augment(AugmentState& as) {
    thenPart->augment(as);
    elsePart->augment(as);
    return 0;
}

int SwitchStatement::augment(AugmentState& as) {
    body->augment(as);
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

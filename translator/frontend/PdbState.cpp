/*
 * Keeps the stack of enclosing statements and recomputes the include flag from the new head after
 * each push and pop, so an outer system include does not count.
 */
#include "translator/frontend/PdbState.h"

#include <cstring>

#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"

namespace {

DbStatement* wrapped(Element* e) {
    return e != nullptr && e->getData() != nullptr
        ? static_cast<DbStatement*>(static_cast<ObjWrapper*>(e->getData())->pointer)
        : nullptr;
}

} // namespace

const char* PdbState::statementText(DbStatement* s) {
    DbExpression* e = s->expr(0);
    const char* t = e != nullptr ? e->text() : nullptr;
    return t != nullptr ? t : "";
}

void PdbState::push(DbStatement* s) {
    // Null adds no entry, so it must not be paired with a pop, which would remove an outer
    // statement.
    if (s == nullptr) return;
    stack.addHead(new ObjWrapper(s));
    checkInSystemInclude();
}

void PdbState::pop() {
    Object* o = stack.detachHead();
    // Frees only the wrapper, not the statement it points to.
    delete o;
    checkInSystemInclude();
}

void PdbState::checkInSystemInclude() {
    DbStatement* top = wrapped(stack.getHead());
    // A text of <stdio.h> sets the flag; "defs.h", without '<', clears it.
    inSystemInclude =
        top != nullptr && top->variant() == INCLUDE_STMT && strchr(statementText(top), '<') != nullptr;
}

std::string PdbState::place() const {
    if (current == nullptr) return std::string();
    const char* file = current->fileName();
    std::string where = file != nullptr ? file : "";
    where += ", line " + std::to_string(current->lineNumber()) + ": ";
    return where;
}

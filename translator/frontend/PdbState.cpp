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
    if (e == nullptr || e->record() == nullptr) return "";
    const char* t = e->record()->value.text;
    return t != nullptr ? t : "";
}

void PdbState::push(DbStatement* s) {
    if (s == nullptr) return;
    stack.addHead(new ObjWrapper(s));
    checkInSystemInclude();
}

void PdbState::pop() {
    Object* o = stack.detachHead();
    delete o;
    checkInSystemInclude();
}

void PdbState::checkInSystemInclude() {
    DbStatement* top = wrapped(stack.getHead());
    inSystemInclude =
        top != nullptr && top->variant() == INCLUDE_STMT && strchr(statementText(top), '<') != nullptr;
}

std::string PdbState::place() const {
    if (current == nullptr || current->record() == nullptr) return std::string();
    bfnd* b = current->record();
    std::string where = b->filename != nullptr && b->filename->name != nullptr ? b->filename->name : "";
    where += ", line " + std::to_string(b->line) + ": ";
    return where;
}

#include "pdb/classes/DeclaringStatements.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/lowlevel/query.h"

DbStatement* DeclaringStatements::of(DbSymbol* s) {
    symb* v = s != nullptr ? s->record() : nullptr;
    if (v == nullptr || v->scope == nullptr) return nullptr;
    auto found = byScope.find(v->scope);
    if (found == byScope.end()) {
        found = byScope.emplace(v->scope, std::unordered_map<symb*, bfnd*>()).first;
        LibFirstDeclaringStmts(v->scope, found->second);
    }
    auto at = found->second.find(v);
    return at != found->second.end() ? BfndMapping(at->second) : nullptr;
}

/*
 * Answers which statement declares a symbol from two caches. find and findOfVariant fill asked for
 * chosen symbols; of looks there first, then in byScope, and walks a scope statement only when
 * neither covers the symbol.
 */
#include "pdb/classes/DeclaringStatements.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/lowlevel/query.h"

DbStatement* DeclaringStatements::of(DbSymbol* s) {
    symb* v = s != nullptr ? s->record() : nullptr;
    if (v == nullptr || v->scope == nullptr) return nullptr;
    auto given = asked.find(v);
    // A null entry is an answer too: the symbol was asked for and has no statement, so no new walk
    // starts.
    if (given != asked.end()) return given->second != nullptr ? BfndMapping(given->second) : nullptr;
    auto found = byScope.find(v->scope);
    if (found == byScope.end()) {
        // The scope is entered before its walk, so one that yields nothing is not walked again.
        found = byScope.emplace(v->scope, std::unordered_map<symb*, bfnd*>()).first;
        LibFirstDeclaringStmts(v->scope, found->second);
    }
    auto at = found->second.find(v);
    return at != found->second.end() ? BfndMapping(at->second) : nullptr;
}

void DeclaringStatements::find(const std::vector<DbSymbol*>& symbols) {
    std::vector<symb*> records;
    for (DbSymbol* s : symbols)
        if (s != nullptr) records.push_back(s->record());
    findRecords(records);
}

void DeclaringStatements::findOfVariant(DbSymbol* first, int variant) {
    std::vector<symb*> records;
    for (symb* v = first != nullptr ? first->record() : nullptr; v != nullptr; v = v->thread)
        if (v->variant == variant) records.push_back(v);
    findRecords(records);
}

void DeclaringStatements::findRecords(const std::vector<symb*>& symbols) {
    std::unordered_map<bfnd*, std::unordered_map<symb*, bfnd*>> wanted;
    for (symb* v : symbols) {
        // Left out are symbols already answered and those whose scope of() has walked in full.
        if (v == nullptr || v->scope == nullptr || asked.count(v) || byScope.count(v->scope)) continue;
        wanted[v->scope].emplace(v, nullptr);
    }
    // Grouping by scope gives one walk for all the symbols wanted from it.
    for (auto& scope : wanted) {
        LibFirstDeclaringStmtsOf(scope.first, scope.second);
        asked.insert(scope.second.begin(), scope.second.end());
    }
}

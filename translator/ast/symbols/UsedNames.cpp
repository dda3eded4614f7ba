/*
 * Keeps the run's set of identifiers in use and picks generated names outside it. Names must be
 * entered before a generated one is requested, since a name already handed out is not checked
 * again. Neither numbered nor fresh records its result: a repeated call gives the same name until
 * the caller adds it.
 */
#include "translator/ast/symbols/UsedNames.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <vector>

#include "pdb/classes/dbclasses.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/SymbolTable.h"

namespace {

std::unordered_set<std::string>& names() { return SymbolState::ofRun().usedNames; }

std::unordered_set<std::string>& macros() { return SymbolState::ofRun().macroNames; }

// Per stem, the numbers n whose stem_n is in use, ascending; rebuilt after
// the set changes.
std::map<std::string, std::vector<long>>& takenNumbers() { return SymbolState::ofRun().takenNumbers; }

// The decimal number a generated name would carry (no sign, no leading
// zero), or -1.
long numberOf(const std::string& digits) {
    // Nine digits at most keep n within a 32-bit long. Refusing leading zeros keeps "t_07" from
    // counting as a second 7, which would make numbered skip a free number.
    if (digits.empty() || digits.size() > 9 || (digits[0] == '0' && digits.size() > 1)) return -1;
    long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The reference is valid only until a new name is added, which empties the cache.
const std::vector<long>& taken(const std::string& stem) {
    auto& cache = takenNumbers();
    auto it = cache.find(stem);
    if (it != cache.end()) return it->second;
    std::vector<long> numbers;
    std::string head = stem + "_";
    for (const std::string& name : names()) {
        if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) continue;
        long n = numberOf(name.substr(head.size()));
        if (n >= 0) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return cache.emplace(stem, std::move(numbers)).first->second;
}

} // namespace

void UsedNames::addFile(DbFile* file) {
    if (!file) return;
    for (DbSymbol* s = file->firstSymbol(); s; s = s->nextInFile()) {
        const char* id = s->identifier();
        if (!id || !*id) continue;
        add(id);
        // Most names are written as they stand: added once.
        std::string written;
        if (SymbolTable::writtenName(s, written) && written != id) add(written);
    }
}

void UsedNames::add(const std::string& name) {
    // A new name may belong to any stem, so every list is dropped; a duplicate changes nothing and
    // keeps them.
    if (names().insert(name).second) takenNumbers().clear();
}

void UsedNames::addMacro(const std::string& name) {
    macros().insert(name);
    add(name);
}

bool UsedNames::isMacro(const std::string& name) { return macros().count(name) != 0; }

bool UsedNames::isUsed(const std::string& name) { return names().count(name) != 0; }

std::string UsedNames::numbered(const std::string& stem, int num) {
    long n = num;
    // Each taken number up to n pushes n one further. With 0, 1 and 3 taken, num 1 goes to 2, 3,
    // then 4, the second free number. Ascending order makes the early break correct.
    for (long t : taken(stem)) {
        if (t > n) break;
        ++n;
    }
    return stem + "_" + std::to_string(n);
}

std::string UsedNames::fresh(const std::string& stem) {
    if (!isUsed(stem)) return stem;
    for (long k = 1;; ++k) {
        std::string name = stem + "_" + std::to_string(k);
        if (!isUsed(name)) return name;
    }
}

void UsedNames::clear() {
    names().clear();
    macros().clear();
    takenNumbers().clear();
}

#include "translator/ast/export/HandleTable.h"

#include <cctype>
#include <climits>
#include <cstddef>

std::vector<Expression*> HandleTable::nodes;

int HandleTable::add(Expression* e) {
    nodes.push_back(e);
    return int(nodes.size());
}

Expression* HandleTable::find(int handle) {
    if (handle < 1 || size_t(handle) > nodes.size()) return nullptr;
    return nodes[size_t(handle) - 1];
}

Expression* HandleTable::find(const char* text) {
    if (!text || !*text) return nullptr;
    long long value = 0;
    for (const char* p = text; *p; p++) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return nullptr;
        value = value * 10 + (*p - '0');
        if (value > INT_MAX) return nullptr;
    }
    return find(int(value));
}

void HandleTable::clear() { nodes.clear(); }

int HandleTable::count() { return int(nodes.size()); }

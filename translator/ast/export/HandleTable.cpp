#include "translator/ast/export/HandleTable.h"

#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "oxr/OXR.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/expr/PointerExpression.h"

namespace {

// A truth value inside an address (x[i < y], *(p + !y)) may come from an
// active value: two such leaves could denote different objects once an
// active assignment between them has run, while a module may take equal
// names for one object across the statements of a group. Without a cast, no
// other operator turns a floating value into an integer or an address.
bool isTruthOperator(int opCode) {
    switch (opCode) {
        case LT_T:
        case GT_T:
        case LE_T:
        case GE_T:
        case EQ_T:
        case NQ_T:
        case NOT_T:
        case OPC_LOGICAL_AND:
        case OPC_LOGICAL_OR:
            return true;
        default:
            return false;
    }
}

// Appends to key a text that is equal for two expressions only when they
// are written alike and reading them has no side effect; false for
// anything else (calls, assignments, increments, casts, conditionals), whose
// leaf then keeps a name of its own. The key holds symbol addresses, but it
// never leaves this table.
bool lvalueKey(Expression& e, std::string& key) {
    switch (e.isA()) {
        case ISA_VAR_EXPRESSION: {
            DbSymbol* s = static_cast<VarExpression&>(e).getSymbol();
            if (!s) return false;
            key += "v" + std::to_string(reinterpret_cast<std::uintptr_t>(s)) + ";";
            return true;
        }
        case ISA_CONST_EXPRESSION: {
            const char* t = static_cast<ConstExpression&>(e).text;
            if (!t) return false;
            std::string text = t;
            key += "k" + std::to_string(text.size()) + ":" + text;
            return true;
        }
        case ISA_ARRAY_EXPRESSION: {
            auto& a = static_cast<ArrayExpression&>(e);
            if (!a.subscripts || a.subscripts->isA() != ISA_LIST_EXPRESSION) return false;
            key += "a(";
            if (!lvalueKey(*a.base, key)) return false;
            ListExpressionIterator it(*static_cast<ListExpression*>(a.subscripts));
            while (it)
                if (!lvalueKey(*it++, key)) return false;
            key += ")";
            return true;
        }
        case ISA_MEMBER_EXPRESSION: {
            auto& m = static_cast<MemberExpression&>(e);
            key += m.byValue ? "m.(" : "m>(";
            if (!lvalueKey(*m.object, key) || !lvalueKey(*m.member, key)) return false;
            key += ")";
            return true;
        }
        case ISA_DEREF_EXPRESSION:
            key += "*";
            return lvalueKey(*static_cast<DerefExpression&>(e).operand, key);
        case ISA_BINARY_OP_EXPRESSION: {
            auto& b = static_cast<BinaryOpExpression&>(e);
            if (isTruthOperator(b.opCode)) return false;
            key += "b" + std::to_string(b.opCode) + "(";
            if (!lvalueKey(*b.lhs, key) || !lvalueKey(*b.rhs, key)) return false;
            key += ")";
            return true;
        }
        case ISA_UNARY_OP_EXPRESSION: {
            auto& u = static_cast<UnaryOpExpression&>(e);
            if (isTruthOperator(u.opCode)) return false;
            key += "u" + std::to_string(u.opCode) + "(";
            if (!lvalueKey(*u.operand, key)) return false;
            key += ")";
            return true;
        }
        default:
            return false;
    }
}

std::vector<Expression*>& nodes() { return TreeState::ofRun().handles; }
std::map<std::string, int>& names() { return TreeState::ofRun().handleNames; }

} // namespace

int HandleTable::add(Expression* e) {
    nodes().push_back(e);
    return int(nodes().size());
}

int HandleTable::nameOf(Expression& e, int link) {
    std::string key;
    if (!lvalueKey(e, key)) return link;
    return names().emplace(key, link).first->second;
}

Expression* HandleTable::find(int handle) {
    if (handle < 1 || size_t(handle) > nodes().size()) return nullptr;
    return nodes()[size_t(handle) - 1];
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

void HandleTable::clear() {
    nodes().clear();
    names().clear();
}

int HandleTable::count() { return int(nodes().size()); }

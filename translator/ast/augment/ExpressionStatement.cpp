/*
 * Registers the linked expression statements of a function, so that their trees go to the modules
 * and the results come back to the right place. Assignments and calls get a link of their own
 * kind, which later decides whether a result replaces the statement or goes before or after it. An
 * intrinsic call is first rewritten into a call of a macro that takes extra temporaries.
 */
#include "translator/ast/ExpressionStatement.h"

#include <cctype>

#include "lib/Messages.h"
#include "pdb/db/variants.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/driver/RunView.h"
#include "translator/driver/ModuleManager.h"

// Returns 1 only when a link was added; DeclarationList::augment ends its run of assignments on 0.
int ExpressionStatement::augment(AugmentState& as) {
    if (!isLinkedExpression(*expr)) return 0;
    if (expr->isA() == ISA_ASSIGN_EXPRESSION) {
        as.addLink(LINK_KIND_ASSIGN);
        return 1;
    }
    auto* call = static_cast<CallExpression*>(expr);
    if (runview::options().isOption(OPT_PASS_BY_REFERENCE) && !call->isIntrinsic()) {
        as.addLink(LINK_KIND_CALL);
        return 1;
    }
    // Only a call that canonicalization put in procedure form has its
    // result target and operands where the conversion reads them.
    if (!call->isProcForm()) return 0;
    convertIntrinsic(as);
    as.addLink(LINK_KIND_INTRINSIC);
    return 1;
}

// Order 1 and "sin" give AD_INTRINSIC_FIRST_SIN_D. The range check comes first because order
// indexes words.
std::string ExpressionStatement::intrinsicMacroName(const char* function, int order) {
    static const char* const words[] = {"FVAL", "FIRST", "SECOND"};
    if (order < 0 || order > 2) fatal("PDFunlib system cannot handle %dth order derivatives!", order);
    std::string name = "AD_INTRINSIC_";
    name += words[order];
    name += '_';
    for (const char* c = function ? function : ""; *c; c++)
        name += char(std::toupper(static_cast<unsigned char>(*c)));
    name += "_D";
    return name;
}

void ExpressionStatement::convertIntrinsic(AugmentState& as) {
    auto* call = static_cast<CallExpression*>(expr);
    ListExpression* args = call->argList();
    if (!args) internalError("an intrinsic call in procedure form has no argument list");
    int order = ModuleManager::ofRun().getOrder();
    // Read while the callee is still the original function; it is replaced and released at the
    // end.
    std::string macro = intrinsicMacroName(getPdbSymbolIdentifier(call->getSymbol()), order);

    DbType* d = getSimpleType(T_DOUBLE);
    Expression& target = args->get(0);
    Expression& x = args->get(1);
    Expression& y = args->get(2);
    // Active arguments are written through the value wrapper.
    if (!target.isNull()) target.clearFlag(NODE_NO_VALUE_WRAP);
    if (!x.isNull()) x.clearFlag(NODE_NO_VALUE_WRAP);
    if (!y.isNull()) y.clearFlag(NODE_NO_VALUE_WRAP);

    int k = 0;
    auto addTemp = [&]() {
        Expression* t = as.tempVar(d, "adji", k++, 1);
        t->setInactive();
        call->addLastArg(*t);
    };
    // Temporaries by case: up to order 1, one for a unary call and two for a binary one; at order
    // 2, two and five (1+1+1+2).
    addTemp();
    if (!y.isNull()) {
        addTemp();
        call->setFlag(NODE_BINARY_INTRINSIC);
    }
    if (order == 2) {
        addTemp();
        if (!y.isNull()) {
            addTemp();
            addTemp();
        }
    }

    OXRString macroName(macro.c_str());
    // The symbol is shared by every call with the same function and order, so the name is
    // registered only when it is first needed.
    DbSymbol* sym = SymbolTable::globals().get(macroName);
    if (!sym) {
        sym = buildSymbol(macroName, FUNCTION_SYMB, T_VOID);
        SymbolTable::globals().addSymbol(sym);
        StateManager::addIntrinsicName(macroName);
    }
    Expression* function = call->callee;
    call->callee = new VarExpression(sym);
    releaseTree(*function);
}

// The trees a module pass returns, turned into statements and expressions
// of the syntax tree (the second half of Interface::postprocess), with the
// declarations of the module temporaries they use.
#include <cstring>
#include <string>

#include "lib/Messages.h"
#include "oxr/OXR.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/augment/Bindings.h"
#include "translator/ast/augment/Interface.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/OperatorTable.h"
#include "translator/ast/Statement.h"
#include "translator/ast/export/HandleTable.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/UsedNames.h"
#include "translator/driver/RunView.h"

namespace {

// Results are walked by recursion; a deeper tree is refused rather than
// risking the stack.
const int maxDepth = 10000;

const char* typeName(OXR* n) { return type2Name(n->type()); }

OXR* child(OXR* n, int i) {
    OXR* c = n->firstChild();
    while (c && i-- > 0) c = c->nextSibling();
    return c;
}

// The i-th child (from 0), which must be there.
OXR* need(OXR* n, int i) {
    // Callers ask only for index 0 or 1, and the message knows only those two; a caller with a
    // higher index would need its own wording.
    OXR* c = child(n, i);
    if (!c) fatal("Module error: %s node without its %s child", typeName(n), i == 0 ? "first" : "second");
    return c;
}

// The range tests rely on the operator codes from ADD_T to DIV_T, and from LT_T to NQ_T, being
// contiguous in the node type numbering.
bool isBinary(int t) {
    return (t >= ADD_T && t <= DIV_T) || (t >= LT_T && t <= NQ_T) || isIntegerOperator(t);
}

// The type of the object an assignment the module returned stores into,
// as the expression sent under its handle says (the walk gives an active
// value the type double); NULL for a module temporary.
DbType* storedType(OXR* target) {
    // The handle sits on the variable node, so one VAL_T around it is looked through. A target
    // without a handle, or whose expression is not active, gives null.
    OXR* v = target->type() == VAL_T ? target->firstChild() : target;
    const char* link = v ? v->getAttr(LINK_A) : nullptr;
    const char* name = v ? v->getAttr(NAME_A) : nullptr;
    if (!link || (name && strncmp(name, "!!", 2) == 0)) return nullptr;
    Expression* e = HandleTable::find(link);
    return e && e->isActive() ? e->getType(0) : nullptr;
}

} // namespace

void Interface::fromOXR(DeclarationList& list, OXR* chain) { statements(list, chain, 0); }

// Siblings are taken in a loop, so only nesting adds depth. The current depth is passed on to
// walk, which puts blocks and the expressions inside them under one common limit.
void Interface::statements(DeclarationList& list, OXR* chain, int depth) {
    if (depth > maxDepth) fatal("Module error: a result tree is nested deeper than %d levels", maxDepth);
    for (OXR* n = chain; n; n = n->nextSibling()) {
        if (n->type() == STMTS_T) {
            // A block counts as one statement in list however many it holds: the chain STMTS_T [a,
            // b], c adds two statements, not three. An empty STMTS_T still adds an empty block.
            DeclarationList* body = new DeclarationList(LIST_OWNS_ELEMENTS);
            statements(*body, n->firstChild(), depth + 1);
            list.add(*new BlockStatement(*body));
        } else {
            list.add(*new ExpressionStatement(*walk(n, depth)));
        }
    }
}

Expression* Interface::postWalk(OXR* node) { return walk(node, 0); }

// The expression sent under the node's LINK_A handle.
Expression* Interface::linked(OXR* node, const char* what) {
    // The argument what only completes the error text. The result is the expression held by the
    // handle table itself, so callers copy it before placing it in a new tree, or merely read its
    // type.
    const char* link = node->getAttr(LINK_A);
    if (!link) fatal("Module error: %s node %s", typeName(node), what);
    Expression* e = HandleTable::find(link);
    if (!e) fatal("Module error: unknown LINK_A %s", link);
    return e;
}

Expression* Interface::temporary(OXR* node, const char* name) {
    // "!!<type>_<name>": exactly one '_'.
    const char* typed = name + 2;
    // For "!!vec_tmp", typed is "vec_tmp", the type name is "vec" and updateVarNode gets
    // "vec_tmp". Neither the type name nor the rest may contain another underscore, since the
    // split would be ambiguous.
    const char* us = strchr(typed, '_');
    if (!us || strchr(us + 1, '_')) fatal("Module error!  var name format incorrect: %s", name);
    std::string type(typed, us - typed);
    TypeSpec* spec = nullptr;
    OXRDListIterator it(*typeSpecs);
    while (it && !spec) {
        TypeSpec* t = static_cast<TypeSpec*>(it++);
        if (*t == type.c_str()) spec = t;
    }
    if (!spec) fatal("Module error! type name not defined: %s", type.c_str());
    return updateVarNode(node, typed, spec);
}

Expression* Interface::constant(OXR* node) {
    const char* text = node->getAttr(VALUE_A);
    if (!text) fatal("Module error: CONST_T node without VALUE_A");
    // A C constant cannot start with '!', so that character alone separates literal text from
    // placeholders. LINK_A is optional for a literal and only lends its type; without it the type
    // is null.
    if (text[0] != '!') {
        if (!isCConstant(text)) fatal("Module error: constant \"%s\" is not a C constant", text);
        DbType* type = nullptr;
        if (node->getAttr(LINK_A)) type = linked(node, "")->getType(0);
        return new ConstExpression(OXRString(text), type);
    }
    // These two placeholders take their expression from the handle and so require LINK_A, while
    // the two tested below yield fixed integers and need none.
    if (strstr(text, "!!p1") || strstr(text, "!!p2")) {
        node->addAttr(VALUE_A, strstr(text, "!!p1") ? "g_p_" : "h_p_");
        return static_cast<Expression*>(linked(node, "holds a placeholder constant without LINK_A")->copy());
    }
    if (strstr(text, "!!l")) return new ConstExpression(5);
    if (strstr(text, "!!t")) return new ConstExpression(15);
    fatal("Module error: unknown constant placeholder %s", text);
}

// Builds a new expression for one node and its children; the node's own siblings are left to the
// caller. Each level down adds one to depth, and every malformed node ends in fatal, so callers
// need no null check.
Expression* Interface::walk(OXR* node, int depth) {
    if (depth > maxDepth) fatal("Module error: a result tree is nested deeper than %d levels", maxDepth);
    int t = node->type();
    switch (t) {
        case CALL_T: {
            OXR* callee = need(node, 0);
            OXR* args = need(node, 1);
            const char* name = callee->getAttr(NAME_A);
            if (callee->type() != NAME_T || !name)
                fatal("Module error: CALL_T node whose first child is not a NAME_T with NAME_A");
            if (!isCIdentifier(name))
                fatal("Module error: the called function \"%s\" is not a C identifier", name);
            // This check also guarantees that the walk of args below takes the LIST_T case and
            // yields a ListExpression. A call without arguments still needs an empty LIST_T.
            if (args->type() != LIST_T)
                fatal("Module error: CALL_T node without LIST_T (its second child is %s)", typeName(args));
            DbSymbol* sym = SymbolTable::globals().getAdd(OXRString(name), nullptr);
            Expression* list = walk(args, depth + 1);
            return new CallExpression(*new VarExpression(sym), *list, nullptr);
        }
        case ASSGN_T: {
            // The target node is kept beside its expression because storedType reads the handle
            // from the node.
            OXR* target = need(node, 0);
            Expression* l = walk(target, depth + 1);
            Expression* r = walk(need(node, 1), depth + 1);
            // The active type holds a double: a float object keeps the value
            // the original stores, rounded to float (its derivative passes).
            return new AssignExpression(*l, CastExpression::storedValue(*r, storedType(target)));
        }
        case LIST_T: {
            ListExpression* list = new ListExpression(LIST_OWNS_ELEMENTS);
            for (OXR* c = node->firstChild(); c; c = c->nextSibling()) list->addLastExpr(*walk(c, depth + 1));
            return list;
        }
        case MINUS_T:
        case NOT_T:
            return new UnaryOpExpression(*walk(need(node, 0), depth + 1), t, nullptr);
        case VAR_T:
        case LOC_T: {
            const char* name = node->getAttr(NAME_A);
            // The "!!" prefix is tested before the handle, so a node carrying both becomes a
            // module temporary. Otherwise the linked expression is copied, because one handle may
            // occur several times in the results and each tree needs its own nodes.
            if (name && strncmp(name, "!!", 2) == 0) return temporary(node, name);
            return static_cast<Expression*>(
                linked(node, "with neither LINK_A nor a module temporary's name")->copy());
        }
        case CONST_T:
            return constant(node);
        case VAL_T: {
            Expression* e = walk(need(node, 0), depth + 1);
            // The mark lands on the expression walk has just built, not on the one in the handle
            // table, which keeps its own state.
            e->setActive();
            return e;
        }
        case DERIV_T: {
            const char* field = node->getAttr(NAME_A);
            if (!field) fatal("Module error: DERIV_T node without NAME_A");
            if (!isCIdentifier(field))
                fatal("Module error: the derivative field \"%s\" is not a C identifier", field);
            Expression* operand = walk(need(node, 0), depth + 1);
            // Set even when the operand came through a VAL_T, which marks it active. DERIV_T
            // {NAME_A = f} [VAL_T [x]] therefore becomes DERIV_f(x) with the flag on x.
            operand->setFlag(NODE_NO_VALUE_WRAP);
            Expression* d = new DerivExpression(*operand, OXRString(field));
            // The address goes around the finished derivative, giving &DERIV_f(x) rather than the
            // derivative of an address.
            if (node->isAttr(REFERENCE_A)) d = new AddressExpression(*d);
            return d;
        }
        default:
            // Binary operators are recognised here rather than by case labels because isBinary
            // works on ranges of codes. The code t itself is handed on as the operator.
            if (isBinary(t)) {
                Expression* l = walk(need(node, 0), depth + 1);
                Expression* r = walk(need(node, 1), depth + 1);
                return new BinaryOpExpression(*l, *r, t, nullptr);
            }
            fatal("Module error: a result holds a node of type %s (%d), which has no C form", typeName(node),
                  t);
    }
}

Expression* Interface::updateVarNode(OXR* node, const char* typedName, TypeSpec* type) {
    std::string var = UsedNames::fresh(std::string(runview::options().getPrefix()) + typedName);
    if (!isCIdentifier(var.c_str()))
        fatal("Module error: the module temporary \"%s\" is not a C identifier", var.c_str());
    OXR* decl = nullptr;
    OXR* last = nullptr;
    // The chain is searched by typedName, the name the module used, not by the prefixed name. When
    // nothing matches, last ends on the tail, so declarations keep the order of first use.
    for (OXR* d = declChain; d && !decl; d = d->nextSibling()) {
        const char* n = d->getAttr(NAME_A);
        if (n && strcmp(n, typedName) == 0) decl = d;
        last = d;
    }
    if (!decl) {
        // Declared once, however often it is used.
        decl = new OXR(DECL_T, nullptr);
        decl->addAttr(NAME_A, typedName);
        // With cType "double", pointer mark "*", no array suffix and var "p_vec_tmp", the text is
        // "double *p_vec_tmp". The closing semicolon is left to postprocess.
        std::string text = std::string(type->cType) + " " + static_cast<const char*>(type->pointerMark) +
            var + static_cast<const char*>(type->arraySuffix);
        decl->addAttr(VALUE_A, text.c_str());
        if (last)
            last->setNextSibling(decl);
        else
            declChain = decl;
    }
    std::string name = var;
    OXR* sub = node->firstChild();
    if (sub && sub->type() == LIST_T) {
        std::string suffix;
        for (OXR* c = sub->firstChild(); c; c = c->nextSibling()) {
            const char* v = c->getAttr(VALUE_A);
            // Digits, letters and underscores pass, so both a number and a named constant are
            // accepted. Empty text, a sign or an operator ends the run.
            if (!v || !*v ||
                strspn(v,
                       "0123456789abcdefghijklmnopqrstuvwxyz"
                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ_") != strlen(v))
                fatal("Module error: subscript of the module temporary %s is not a constant", var.c_str());
            // Each subscript is put in front of the earlier ones, so the list order is reversed:
            // LIST_T [2, 3] first gives "[2]", then "[3][2]".
            suffix = "[" + std::string(v) + "]" + suffix;
        }
        name += suffix;
    }
    // Overwritten last, since typedName was read from this attribute. The new name begins with a C
    // identifier and has lost its "!!", so walking the same node again would no longer treat it as
    // a temporary.
    node->addAttr(NAME_A, name.c_str());
    return new VarExpression(OXRString(name.c_str()), getSimpleType(T_VOID));
}

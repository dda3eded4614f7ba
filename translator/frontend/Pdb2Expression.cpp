/*
 * Builds the translator's Expression trees from the expression nodes of the program database.
 * convert checks the running state and hands the node to convertExpr, which tries one converter
 * per kind until one answers; the converters call back into convertExpr for their operands. A
 * context value travels down with them and tells declarators from ordinary expressions. Conversion
 * also changes the database, filling or clearing types and setting symbol flags. noteDeclarators
 * makes those same changes for declarators without building nodes, so a change to a converter it
 * mirrors must be repeated in the note functions.
 */
#include "translator/frontend/Pdb2Expression.h"

#include <cstring>

#include "lib/Messages.h"
#include "oxr/OXR.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbtables.h"
#include "pdb/db/variants.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/expr/IfExpression.h"
#include "translator/ast/expr/InitListExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/Driver.h"
#include "translator/driver/StateManager.h"
#include "translator/frontend/PdbState.h"

namespace {

// Operand c (1 or 2) converted, or NULL when missing.
Expression* operand(DbExpression& e, int which, int context) {
    DbExpression* x = which == 1 ? e.lhs() : e.rhs();
    return x != nullptr ? Pdb2Expression::convertExpr(*x, context) : nullptr;
}

// The node constructors take references, so a missing operand becomes the shared nil object.
// Nobody may delete that one, which is why releaseParamList tests for it.
Expression& orNil(Expression* e) { return e != nullptr ? *e : Expression::nil; }

// A list whose elements went into the parameter declarations made of it.
void releaseParamList(Expression& params) {
    if (params.isNull() || params.isA() != ISA_LIST_EXPRESSION) return;
    // The list was made as owner of its elements; without detaching them, deleting it would take
    // the parameters along.
    static_cast<ListExpression&>(params).detachAll();
    delete &params;
}

// A list operand converted as ALWAYS_LIST, or Expression::nil when missing.
Expression& forcedList(DbExpression* x, int context) {
    if (x == nullptr) return Expression::nil;
    Expression* l = Pdb2Expression::convertListExpr(*x, context, ALWAYS_LIST);
    // With ALWAYS_LIST a null answer means only that x is not an EXPR_LIST.
    if (l != nullptr) return *l;
    // A single operand where a list is expected: a list of one.
    ListExpression* list = new ListExpression(LIST_OWNS_ELEMENTS);
    Expression* el = Pdb2Expression::convertExpr(*x, context);
    if (el != nullptr) list->addLastExpr(*el);
    return *list;
}

// A subscript list; a dimension without expression (m[][3]) is kept as an
// empty element so that the declarator still writes its brackets.
Expression& subscriptList(DbExpression* x) {
    // Differs from forcedList in keeping cells without an expression: m[][3] gives two elements,
    // where forcedList would give one and make 3 the first dimension. It also passes no types on
    // to the elements.
    if (x == nullptr || x->variant() != EXPR_LIST) return forcedList(x, EXPRESSION_CONTEXT);
    ListExpression* list = new ListExpression(LIST_OWNS_ELEMENTS);
    for (DbExpression* cell = x; cell != nullptr && cell->variant() == EXPR_LIST; cell = cell->rhs()) {
        Expression* el =
            cell->lhs() != nullptr ? Pdb2Expression::convertExpr(*cell->lhs(), EXPRESSION_CONTEXT) : nullptr;
        // A plain expression node writes nothing.
        list->addLastExpr(el != nullptr ? *el : *new Expression(nullptr));
    }
    return *list;
}

bool hasName(DbSymbol* s) { return s != nullptr && s->identifier() != nullptr && s->identifier()[0] != '\0'; }

// Inside a system include: a global variable (or, with a type prefix, a
// type name) keeps its name and its references are inactive.
// Whether the rule holds for sym, after applying it to the symbol's flags.
bool systemIncludeRuleForVariableSymbol(DbSymbol* sym) {
    // Outside a system include nothing is touched. A local type name qualifies only when a type
    // prefix is set.
    if (!PdbState::ofRun().inSystemInclude || !hasName(sym)) return false;
    const char* typePrefix = runview::options().getTypePrefix();
    if (sym->atFileLevel() ||
        (typePrefix != nullptr && *typePrefix != '\0' && sym->variant() == TYPENAME_SYMB)) {
        clearPdbFlag(sym, SYM_PREFIX);
        return true;
    }
    return false;
}

// Marks this one reference, not the symbol: a later reference outside the include is not made
// inactive by this rule.
void systemIncludeRuleForVariables(Expression& node, DbSymbol* sym) {
    if (systemIncludeRuleForVariableSymbol(sym)) node.setInactive();
}

// Inside a system include: a function declared there is not translated,
// keeps its name, and is inactive, unless the init file names it active.
bool systemIncludeRuleForFunctionSymbol(DbSymbol* sym) {
    if (!PdbState::ofRun().inSystemInclude || sym == nullptr) return false;
    const char* name = sym->identifier();
    // Names listed as active are let through before any flag is written, so their symbols stay as
    // they were.
    if (StateManager::isActiveFuncName(name != nullptr ? name : "")) return false;
    // Declared by math.h and defined by the program: the program's.
    if (isProgramFunction(sym)) return false;
    PdbSymbolFlags* rec = getAddPdbSymbolFlags(sym);
    // Other bits of the record are kept. Because the result is stored with the symbol, references
    // converted after the include still find SYM_INACTIVE through checkPdbAttr.
    if (rec != nullptr) rec->flags = (rec->flags & ~SYM_PREFIX) | SYM_INACTIVE | SYM_SYSTEM_HEADER;
    return true;
}

void systemIncludeRuleForFunctions(Expression& node, DbSymbol* sym) {
    if (systemIncludeRuleForFunctionSymbol(sym)) node.setInactive();
}

// Relies on the numeric order of the variants: every value inside the two ranges must be a
// constant. convertConstExpr repeats the same test, and the two must agree.
bool isConstVariant(int v) {
    return (v >= INT_VAL && v <= STRING_VAL) || (v >= KEYWORD_VAL && v <= UNSIGNED_LONG_VAL);
}

// Whether every node of a declarator tree is of a kind that noteExpr
// follows: names, pointer, array and function levels, bare types and
// constants (a depth past any real declarator is refused too).
bool noteable(DbExpression* e, int depth) {
    // Only reads the tree, so a refusal leaves the database unchanged. Depth grows along rhs as
    // well as lhs, which means that a very long list is refused too.
    if (e == nullptr) return true;
    if (depth > 256) return false;
    switch (e->variant()) {
        case EXPR_LIST:
            // An empty list met as an operand converts to nothing, which
            // the converter refuses.
            if (e->lhs() == nullptr && e->rhs() == nullptr) return false;
            break;
        case VAR_REF:
        case DEREF_OP:
        case FUNCTION_REF:
        case ARRAY_REF:
        case FUNC_PNTR:
            break;
        case CAST_EXP:
            // Only a bare type passes; a cast or construction with operands would need work that
            // noteExpr does not do.
            if (e->lhs() != nullptr || e->rhs() != nullptr) return false;
            break;
        default:
            if (!isConstVariant(e->variant())) return false;
    }
    return noteable(e->lhs(), depth + 1) && noteable(e->rhs(), depth + 1);
}

// Declared ahead because noteList and noteExpr call each other.
void noteExpr(DbExpression* e, int c);

// What convertListExpr does to the database for list e.
void noteList(DbExpression* e, int c, int force) {
    // As in convertListExpr, a single element met as an operand is handled alone and does not
    // receive the list's type.
    if (!force && e->rhs() == nullptr) {
        DbExpression* only = e->lhs();
        if (only != nullptr) noteExpr(only, c);
        return;
    }
    DbType* t = e->type();
    for (DbExpression* cell = e; cell != nullptr; cell = cell->rhs()) {
        DbExpression* el = cell->lhs();
        if (el == nullptr) continue;
        // propagateOrFixType
        if (t != nullptr && el->type() == nullptr)
            el->setType(t);
        else if (c && (el->variant() == DEREF_OP || el->variant() == ADDR_OP))
            el->setType(nullptr);
        noteExpr(el, c);
        DbExpression* next = cell->rhs();
        // The malformed tail is taken as the last element and, like in the converter, gets no type
        // from the list.
        if (next != nullptr && next->variant() != EXPR_LIST) {
            noteExpr(next, c);
            break;
        }
    }
}

// forcedList's.
void noteForcedList(DbExpression* x, int c) {
    // A single operand needs no list here, since only the effects on the database count.
    if (x == nullptr) return;
    if (x->variant() == EXPR_LIST)
        noteList(x, c, ALWAYS_LIST);
    else
        noteExpr(x, c);
}

// What convertExpr does to the database for the kinds noteable takes, in
// the same order: the repaired types, the system-include rules, the
// constants' text.
void noteExpr(DbExpression* e, int c) {
    // Node flags set by the converters have no counterpart here; what is repeated is limited to
    // changes in types, symbols and constants.
    switch (e->variant()) {
        case EXPR_LIST:
            noteList(e, c, ONE_AS_ELEMENT);
            return;
        case VAR_REF: {
            DbSymbol* sym = e->symbol();
            if (sym != nullptr && sym->identifier() != nullptr && strcmp(sym->identifier(), "...") == 0)
                sym->setType(getSimpleType(T_INT));
            systemIncludeRuleForVariableSymbol(sym);
            return;
        }
        case DEREF_OP:
            if (DbExpression* x = e->lhs()) noteExpr(x, c);
            return;
        case FUNCTION_REF: {
            DbSymbol* sym = e->symbol();
            // Parameters are declarators whatever the context of the function itself, and they
            // come before the rule for the function's symbol, as in convertFuncExpr.
            noteForcedList(e->lhs(), DECLARATOR_CONTEXT);
            systemIncludeRuleForFunctionSymbol(sym);
            return;
        }
        case FUNC_PNTR:
            if (DbExpression* x = e->lhs()) noteExpr(x, c);
            noteForcedList(e->rhs(), c);
            return;
        case ARRAY_REF: {
            DbSymbol* sym = e->symbol();
            DbExpression* x = e->lhs();
            // Follows subscriptList: a true list is walked cell by cell without passing types on,
            // anything else goes the way of forcedList.
            if (x == nullptr || x->variant() != EXPR_LIST) {
                noteForcedList(x, EXPRESSION_CONTEXT);
            } else {
                for (DbExpression* cell = x; cell != nullptr && cell->variant() == EXPR_LIST;
                     cell = cell->rhs())
                    if (DbExpression* el = cell->lhs()) noteExpr(el, EXPRESSION_CONTEXT);
            }
            systemIncludeRuleForVariableSymbol(sym);
            return;
        }
        case CAST_EXP:
            return;
        default:
            // A constant: its text is made as the converter makes it.
            Reset_Unparser2(200);
            e->unparsedText();
            return;
    }
}

// The rules read the running context: a state given that is not it would
// be ignored.
void requireRunning(PdbState* state) {
    // Compares addresses: an equal copy of the running state is refused as well.
    if (state != &PdbState::ofRun())
        internalError("an expression converted outside the conversion under way");
}

} // namespace

// The whole tree is checked before the first write, so the answer is all or nothing: false means
// no change was made and the list still has to be converted, true means every change is done.
bool Pdb2Expression::noteDeclarators(PdbState* state, DbExpression* list) {
    requireRunning(state);
    if (list == nullptr || list->variant() != EXPR_LIST || !noteable(list, 0)) return false;
    noteList(list, DECLARATOR_CONTEXT, ALWAYS_LIST);
    return true;
}

Expression& Pdb2Expression::convert(PdbState* state, DbExpression* e, int declaratorContext) {
    requireRunning(state);
    if (e == nullptr) return Expression::nil;
    // At the top a list stays a list even with one element; convertExpr would unwrap it to the
    // element.
    if (e->variant() == EXPR_LIST) return orNil(convertListExpr(*e, declaratorContext, ALWAYS_LIST));
    return orNil(convertExpr(*e, declaratorContext));
}

// A null answer from a converter means "not my kind", so each must return a node for every variant
// it claims. Since the kinds do not overlap, the order of the tries does not affect the result.
Expression* Pdb2Expression::convertExpr(DbExpression& e, int c) {
    Expression* r;
    if ((r = convertListExpr(e, c, ONE_AS_ELEMENT)) != nullptr) return r;
    if ((r = convertVarExpr(e, c)) != nullptr) return r;
    if ((r = convertAssignExpr(e, c)) != nullptr) return r;
    if ((r = convertDerefExpr(e, c)) != nullptr) return r;
    if ((r = convertCallExpr(e)) != nullptr) return r;
    if ((r = convertFuncExpr(e)) != nullptr) return r;
    if ((r = convertFuncPtrExpr(e, c)) != nullptr) return r;
    if ((r = convertCastExpr(e, c)) != nullptr) return r;
    if ((r = convertSizeofExpr(e)) != nullptr) return r;
    if ((r = convertNewExpr(e)) != nullptr) return r;
    if ((r = convertAddrExpr(e, c)) != nullptr) return r;
    if ((r = convertOpAssignExpr(e)) != nullptr) return r;
    if ((r = convertStepExpr(e)) != nullptr) return r;
    if ((r = convertBinaryOpExpr(e)) != nullptr) return r;
    if ((r = convertUnaryOpExpr(e)) != nullptr) return r;
    if ((r = convertConstExpr(e)) != nullptr) return r;
    if ((r = convertDeclExpr(e)) != nullptr) return r;
    if ((r = convertArrayExpr(e)) != nullptr) return r;
    if ((r = convertMemberExpr(e)) != nullptr) return r;
    if ((r = convertIfExpr(e)) != nullptr) return r;
    if ((r = convertInitListExpr(e)) != nullptr) return r;
    // Also reached by an empty list used as an operand, for which convertListExpr gives null.
    // Nothing is returned after this call, so fatal must not come back.
    fatal("%sUnknown expression type (%d)!", PdbState::ofRun().place().c_str(), e.variant());
}

// Returns null for other variants and, unless forced, for an empty list. When forced it always
// gives a ListExpression, on which the casts of its callers depend.
Expression* Pdb2Expression::convertListExpr(DbExpression& e, int c, int force) {
    if (e.variant() != EXPR_LIST) return nullptr;
    if (!force && e.rhs() == nullptr) {
        // A one-element list met as an operand is its element (source
        // parentheses); an empty one is nothing.
        DbExpression* only = e.lhs();
        return only != nullptr ? convertExpr(*only, c) : nullptr;
    }
    ListExpression* list = new ListExpression(LIST_OWNS_ELEMENTS);
    DbType* t = e.type();
    for (DbExpression* cell = &e; cell != nullptr; cell = cell->rhs()) {
        DbExpression* el = cell->lhs();
        // Empty cells are skipped, so the result can be shorter than the database list.
        if (el == nullptr) continue;
        // Must come before the conversion, because the converters copy the type of the database
        // node into the new one.
        propagateOrFixType(el, t, c);
        Expression* x = convertExpr(*el, c);
        if (x != nullptr) list->addLastExpr(*x);
        if (cell->rhs() != nullptr && cell->rhs()->variant() != EXPR_LIST) {
            // A malformed tail: take it as the last element.
            Expression* y = convertExpr(*cell->rhs(), c);
            if (y != nullptr) list->addLastExpr(*y);
            break;
        }
    }
    return list;
}

// The context plays no part for a plain name.
VarExpression* Pdb2Expression::convertVarExpr(DbExpression& e, int) {
    if (e.variant() != VAR_REF) return nullptr;
    DbSymbol* sym = e.symbol();
    // The ellipsis of a parameter list appears as a symbol named "..."; it gets type int before
    // the node is made from it.
    if (sym != nullptr && sym->identifier() != nullptr && strcmp(sym->identifier(), "...") == 0)
        sym->setType(getSimpleType(T_INT));
    VarExpression* v = new VarExpression(sym);
    checkPdbAttr(*v, sym);
    systemIncludeRuleForVariables(*v, sym);
    return v;
}

// The left side may be a declarator and keeps the context, but an initializer is always an
// expression. In int n = (*fp)(x) the right side must become a call, not a function declarator.
AssignExpression* Pdb2Expression::convertAssignExpr(DbExpression& e, int c) {
    if (e.variant() != ASSIGN_OP) return nullptr;
    Expression& l = orNil(operand(e, 1, c));
    Expression& r = orNil(operand(e, 2, EXPRESSION_CONTEXT));
    return new AssignExpression(l, r);
}

DerefExpression* Pdb2Expression::convertDerefExpr(DbExpression& e, int c) {
    if (e.variant() != DEREF_OP) return nullptr;
    // In a declarator list this type may be null, cleared by propagateOrFixType.
    return new DerefExpression(orNil(operand(e, 1, c)), e.type());
}

CallExpression* Pdb2Expression::convertCallExpr(DbExpression& e) {
    if (e.variant() != FUNCTION_CALL) return nullptr;
    DbSymbol* sym = e.symbol();
    // The callee is made directly from the symbol; the symbol's flags go onto the call node, where
    // convertMemberExpr later picks them up.
    VarExpression* callee = new VarExpression(sym);
    Expression& args = forcedList(e.lhs(), EXPRESSION_CONTEXT);
    CallExpression* call = new CallExpression(*callee, args, nullptr);
    checkPdbAttr(*call, sym);
    // A call to a symbol flagged as an operator is marked to stay out of the procedure conversion.
    if (getPdbFlags(sym) & SYM_OPERATOR) call->setFlag(NODE_NO_PROC_CONVERT);
    return call;
}

Expression* Pdb2Expression::convertFuncExpr(DbExpression& e) {
    if (e.variant() != FUNCTION_REF) return nullptr;
    DbSymbol* sym = e.symbol();
    Expression& params = forcedList(e.lhs(), DECLARATOR_CONTEXT);
    FuncExpression* f = new FuncExpression(sym, params);
    // Only after the constructor has taken the parameters out of the list may its shell be freed.
    releaseParamList(params);
    checkPdbAttr(*f, sym);
    // The rule may rewrite the symbol's flags, so it follows checkPdbAttr and marks the node
    // itself; the node does not depend on the flags being read again.
    systemIncludeRuleForFunctions(*f, sym);
    if (getPdbFlags(sym) & SYM_OPERATOR) f->setFlag(NODE_NO_PROC_CONVERT);
    return f;
}

Expression* Pdb2Expression::convertFuncPtrExpr(DbExpression& e, int c) {
    if (e.variant() != FUNC_PNTR) return nullptr;
    Expression& f = orNil(operand(e, 1, c));
    Expression& args = forcedList(e.rhs(), c);
    // The same database kind stands for two things: in a declarator, (*f)(double) declares a
    // function pointer, while in an expression (*f)(x) calls through one. Only the declarator
    // frees the argument list, because the call keeps it.
    if (c) {
        FuncExpression* fe = new FuncExpression(f, args);
        releaseParamList(args);
        return fe;
    }
    return new CallExpression(f, args, nullptr);
}

namespace {
// Whether t spells a function level of its own (double (*)(double)), not
// behind a typedef name, which has its own declaration.
bool spellsFunctionLevel(DbType* t) {
    // Walks pointer and array levels until a function or something else appears. An array of
    // pointers to functions passes array, pointer, function and gives true; a plain double * stops
    // at double and gives false. The bound ends the walk on an endless chain.
    for (int depth = 0; t && depth < 64; depth++) {
        if (Type::isType(t, T_FUNCTION)) return true;
        if (!Type::isType(t, T_POINTER) && !Type::isType(t, T_ARRAY)) return false;
        t = t->baseType();
    }
    return false;
}

// The type name of a cast of type t as a declaration: the cast's abstract
// declarator d (its innermost level the empty name) around an unnamed
// variable of type t, as an unnamed parameter is declared. A declarator of
// another form ends the run: the type could not be written as the
// translated functions have it.
VarDeclaration* typeNameDeclaration(DbExpression& d, DbType* t) {
    Expression* x = Pdb2Expression::convertExpr(d, DECLARATOR_CONTEXT);
    if (!x)
        fatal(
            "%sa conversion to a function-pointer type written in a form tavo does not follow; name the "
            "type with a typedef",
            PdbState::ofRun().place().c_str());
    // Points at the link rather than the node, so the innermost name can be replaced in place. For
    // (*)(double) it moves from the function level to the pointer level and stops at the empty
    // name below it.
    Expression** slot = &x;
    for (int depth = 0; depth < 64; depth++) {
        Expression* e = *slot;
        if (e->isA() == ISA_FUNC_EXPRESSION)
            slot = &static_cast<FuncExpression*>(e)->name;
        else if (e->isA() == ISA_DEREF_EXPRESSION)
            slot = &static_cast<DerefExpression*>(e)->operand;
        else
            break;
    }
    Expression* leaf = *slot;
    // An abstract declarator has an empty constant at its core; anything else means the walk ended
    // on a form it does not know.
    if (leaf->isA() != ISA_CONST_EXPRESSION || static_cast<ConstExpression*>(leaf)->text.length() != 0)
        fatal(
            "%sa conversion to a function-pointer type written in a form tavo does not follow; name the "
            "type with a typedef",
            PdbState::ofRun().place().c_str());
    // Deleted first, then the same link receives the unnamed variable, so the tree is whole again
    // before the declarator uses it.
    delete leaf;
    *slot = new VarExpression(OXRString(""), t);
    // The pointer and function levels are carried by the declarator x, so the specifier gets the
    // type after removeDecorators; passing t itself would state those levels twice.
    return new VarDeclaration(*new DeclSpec(Declarator::removeDecorators(t), 0),
                              *new Declarator(*x, Expression::nil));
}
} // namespace

// Handles constructions and the three forms of CAST_EXP. With both operands it is a cast, with the
// value on the left and the type's declarator on the right; with only the left it is a
// construction such as T(x); without a left operand it is a bare type name.
Expression* Pdb2Expression::convertCastExpr(DbExpression& e, int c) {
    if (e.variant() == CONSTRUCT_EXP) {
        auto* k = new ConstructExpression(orNil(operand(e, 1, c)), forcedList(e.rhs(), EXPRESSION_CONTEXT));
        // The object built, not the constructor's function type: a return
        // or copy of it is judged by its class.
        if (e.type() != nullptr) k->setType(e.type());
        return k;
    }
    if (e.variant() != CAST_EXP) return nullptr;
    DbType* type = e.type();
    if (e.lhs() != nullptr && e.rhs() != nullptr) {
        // Given the cast's type before typeNameDeclaration converts it, so the declarator and the
        // cast agree.
        e.rhs()->setType(type);
        auto* cast = new CastExpression(orNil(operand(e, 1, EXPRESSION_CONTEXT)), *new TypeExpression(type));
        // Other types can be written from the TypeExpression alone; only a spelled function level
        // needs a declaration of its own.
        if (spellsFunctionLevel(type)) cast->declared = typeNameDeclaration(*e.rhs(), type);
        return cast;
    }
    if (e.lhs() != nullptr)
        return new ConstructExpression(*new TypeExpression(type), forcedList(e.lhs(), EXPRESSION_CONTEXT));
    return new TypeExpression(type);
}

Expression* Pdb2Expression::convertSizeofExpr(DbExpression& e) {
    if (e.variant() != SIZE_OF_OP) return nullptr;
    // An operand that is a bare type comes back from convertCastExpr as a TypeExpression, so types
    // and values take the same path.
    return new SizeofExpression(orNil(operand(e, 1, EXPRESSION_CONTEXT)));
}

Expression* Pdb2Expression::convertNewExpr(DbExpression& e) {
    if (e.variant() != NEW_EXP) return nullptr;
    return new NewExpression(orNil(operand(e, 1, EXPRESSION_CONTEXT)), e.type());
}

// The context is passed through because ADDR_OP also occurs in declarators, where
// propagateOrFixType treats it like DEREF_OP.
AddressExpression* Pdb2Expression::convertAddrExpr(DbExpression& e, int c) {
    if (e.variant() != ADDR_OP) return nullptr;
    return new AddressExpression(orNil(operand(e, 1, c)), e.type());
}

// 0 is kept for "not a compound assignment", so no real code may be 0. Most operators share their
// code with binaryOpCode, but the bitwise and and or assignments have codes of their own.
int Pdb2Expression::opAssignCode(int variant) {
    switch (variant) {
        case ADD_ASSIGN_OP:
            return ADD_T;
        case SUBTRACT_ASSIGN_OP:
            return SUB_T;
        case BITAND_ASSIGN_OP:
            return OPC_AND_ASSIGN;
        case BITOR_ASSIGN_OP:
            return OPC_OR_ASSIGN;
        case MULTIPLY_ASSIGN_OP:
            return MUL_T;
        case DIVIDE_ASSIGN_OP:
            return DIV_T;
        case MODULO_ASSIGN_OP:
            return OPC_MODULO;
        case XOR_ASSIGN_OP:
            return OPC_BIT_XOR;
        case LSHIFT_ASSIGN_OP:
            return OPC_SHIFT_LEFT;
        case RSHIFT_ASSIGN_OP:
            return OPC_SHIFT_RIGHT;
        default:
            return 0;
    }
}

Expression* Pdb2Expression::convertOpAssignExpr(DbExpression& e) {
    int code = opAssignCode(e.variant());
    if (code == 0) return nullptr;
    Expression& l = orNil(operand(e, 1, EXPRESSION_CONTEXT));
    Expression& r = orNil(operand(e, 2, EXPRESSION_CONTEXT));
    return new OpAssignExpression(l, r, code);
}

// The side holding the operand tells the form: ++i has it on the left, i++ on the right.
Expression* Pdb2Expression::convertStepExpr(DbExpression& e) {
    int v = e.variant();
    if (v != PLUSPLUS_OP && v != MINUSMINUS_OP) return nullptr;
    if (e.lhs() != nullptr)
        return new StepExpression(orNil(operand(e, 1, EXPRESSION_CONTEXT)),
                                  v == PLUSPLUS_OP ? OPC_PRE_INCREMENT : OPC_PRE_DECREMENT);
    return new StepExpression(orNil(operand(e, 2, EXPRESSION_CONTEXT)),
                              v == PLUSPLUS_OP ? OPC_POST_INCREMENT : OPC_POST_DECREMENT);
}

// As in opAssignCode, 0 means another kind of node. BIT_NUMB_OP is no arithmetic operator, yet
// with the colon as its code it can use the same node class.
int Pdb2Expression::binaryOpCode(int variant) {
    switch (variant) {
        case ADD_OP:
            return ADD_T;
        case SUBTRACT_OP:
            return SUB_T;
        case MULTIPLY_OP:
            return MUL_T;
        case DIVIDE_OP:
            return DIV_T;
        case LT_OP:
            return LT_T;
        case GT_OP:
            return GT_T;
        case LE_OP:
            return LE_T;
        case GE_OP:
            return GE_T;
        case EQ_OP:
            return EQ_T;
        case NE_OP:
            return NQ_T;
        case AND_OP:
            return OPC_LOGICAL_AND;
        case OR_OP:
            return OPC_LOGICAL_OR;
        case MODULO_OP:
            return OPC_MODULO;
        case LSHIFT_OP:
            return OPC_SHIFT_LEFT;
        case XOR_OP:
            return OPC_BIT_XOR;
        case RSHIFT_OP:
            return OPC_SHIFT_RIGHT;
        case BITAND_OP:
            return OPC_BIT_AND;
        case BITOR_OP:
            return OPC_BIT_OR;
        case BIT_NUMB_OP:
            return OPC_COLON;
        default:
            return 0;
    }
}

Expression* Pdb2Expression::convertBinaryOpExpr(DbExpression& e) {
    int code = binaryOpCode(e.variant());
    if (code == 0) return nullptr;
    Expression& l = orNil(operand(e, 1, EXPRESSION_CONTEXT));
    Expression& r = orNil(operand(e, 2, EXPRESSION_CONTEXT));
    // The result type comes from the database, not from the converted operands.
    return new BinaryOpExpression(l, r, code, e.type());
}

Expression* Pdb2Expression::convertUnaryOpExpr(DbExpression& e) {
    int v = e.variant();
    if (v != UMINUS_OP && v != NOT_OP) return nullptr;
    // Just two variants get this far, so testing for one decides both; a third would need its own
    // code here.
    return new UnaryOpExpression(orNil(operand(e, 1, EXPRESSION_CONTEXT)), v == UMINUS_OP ? MINUS_T : NOT_T,
                                 e.type());
}

ConstExpression* Pdb2Expression::convertConstExpr(DbExpression& e) {
    int v = e.variant();
    if (!((v >= INT_VAL && v <= STRING_VAL) || (v >= KEYWORD_VAL && v <= UNSIGNED_LONG_VAL))) return nullptr;
    // Called before each text is made; noteExpr repeats this pair of calls for constants.
    Reset_Unparser2(200);
    const char* text = e.unparsedText();
    return new ConstExpression(OXRString(text != nullptr ? text : ""), e.type());
}

Expression* Pdb2Expression::convertDeclExpr(DbExpression& e) {
    if (e.variant() != DECL_EXP) return nullptr;
    // Without a list convertListExpr would return null, and the cast below would be used on it.
    if (e.lhs() == nullptr || e.lhs()->variant() != EXPR_LIST)
        internalError("dbe.lhs()->variant() == EXPR_LIST");
    Expression* l = convertListExpr(*e.lhs(), DECLARATOR_CONTEXT, ALWAYS_LIST);
    ListExpression* list = static_cast<ListExpression*>(l);
    DbExpression* var = findPdbVar(&e);
    // The specifier's type is taken from the declared variable's symbol, and is null when no
    // variable or symbol is found.
    DbType* t = var != nullptr && var->symbol() != nullptr ? var->symbol()->type() : nullptr;
    return new DeclExpression(*new VarDeclaration(*new DeclSpec(t, 0), list->toDeclaratorList()));
}

// Two forms: ARRAY_REF names its array by a symbol, PNTR_ARR_REF subscripts the value of an
// expression. Both keep empty dimensions through subscriptList.
Expression* Pdb2Expression::convertArrayExpr(DbExpression& e) {
    if (e.variant() == ARRAY_REF) {
        DbSymbol* sym = e.symbol();
        VarExpression* base = new VarExpression(sym);
        ArrayExpression* a = new ArrayExpression(*base, subscriptList(e.lhs()), e.type());
        checkPdbAttr(*a, sym);
        // Here the rule marks the base variable, while the flags of the symbol went onto the whole
        // subscript.
        systemIncludeRuleForVariables(*base, sym);
        return a;
    }
    if (e.variant() != PNTR_ARR_REF) return nullptr;
    // The base is an expression without a symbol of its own, so the flags come from a variable
    // searched for inside it; sym stays null when there is none.
    DbExpression* var = findPdbVar(e.lhs(), PDB_VAR_NONE);
    DbSymbol* sym = var != nullptr ? var->symbol() : nullptr;
    ArrayExpression* a =
        new ArrayExpression(orNil(operand(e, 1, EXPRESSION_CONTEXT)), subscriptList(e.rhs()), e.type());
    checkPdbAttr(*a, sym);
    systemIncludeRuleForVariables(*a, sym);
    return a;
}

Expression* Pdb2Expression::convertMemberExpr(DbExpression& e) {
    int v = e.variant();
    if (v != RECORD_REF && v != POINTST_OP) return nullptr;
    Expression& obj = orNil(operand(e, 1, EXPRESSION_CONTEXT));
    Expression& m = orNil(operand(e, 2, EXPRESSION_CONTEXT));
    // In obj.f(x) the right side was converted as an ordinary call. Its callee and arguments move
    // into a method call together with the object.
    if (m.isA() == ISA_CALL_EXPRESSION) {
        CallExpression& call = static_cast<CallExpression&>(m);
        auto* method = new MethodCallExpression(obj, *call.callee, *call.args, nullptr);
        // What the call's conversion found (inactive, no procedure form,
        // access bits) holds for the member call.
        method->nodeFlags = int16_t(method->nodeFlags | call.nodeFlags);
        // Its callee and arguments are the method call's now.
        delete &call;
        return method;
    }
    // The last argument tells the notations apart: 1 for a dot, 0 for an arrow.
    MemberExpression* r = new MemberExpression(obj, m, v == RECORD_REF ? 1 : 0);
    r->setType(e.type());
    return r;
}

Expression* Pdb2Expression::convertIfExpr(DbExpression& e) {
    if (e.variant() != EXPR_IF) return nullptr;
    Expression& cond = orNil(operand(e, 1, EXPRESSION_CONTEXT));
    // Both branches hang on one node at the right, the first at its left and the second at its
    // right. A missing branch becomes nil.
    DbExpression* branches = e.rhs();
    Expression* t = nullptr;
    Expression* f = nullptr;
    if (branches != nullptr) {
        t = operand(*branches, 1, EXPRESSION_CONTEXT);
        f = operand(*branches, 2, EXPRESSION_CONTEXT);
    }
    return new IfExpression(cond, orNil(t), orNil(f));
}

Expression* Pdb2Expression::convertInitListExpr(DbExpression& e) {
    if (e.variant() != INIT_LIST) return nullptr;
    // A forced list, so that braces around a single value still give a list of one.
    return new InitListExpression(forcedList(e.lhs(), EXPRESSION_CONTEXT));
}

// An element without a type takes the list's type and is finished. Otherwise, in declarator
// context, a pointer or address level loses the type it had. Thus a DEREF_OP without a type in a
// typed list gets that type, and one that already has a type ends with none. noteList holds the
// same steps.
void Pdb2Expression::propagateOrFixType(DbExpression* x, DbType* t, int c) {
    if (x == nullptr) return;
    if (t != nullptr && x->type() == nullptr) {
        x->setType(t);
        return;
    }
    if (c && (x->variant() == DEREF_OP || x->variant() == ADDR_OP)) x->setType(nullptr);
}

// Only adds marks to the node and never clears any, so it can be combined with the system-include
// rules.
void Pdb2Expression::checkPdbAttr(Expression& node, DbSymbol* sym) {
    int f = getPdbFlags(sym);
    if (f & SYM_INACTIVE) node.setInactive();
    // At most one access mark is set: the first that matches in the order public, private,
    // protected.
    if (f & SYM_PUBLIC)
        node.setFlag(NODE_SYM_PUBLIC);
    else if (f & SYM_PRIVATE)
        node.setFlag(NODE_SYM_PRIVATE);
    else if (f & SYM_PROTECTED)
        node.setFlag(NODE_SYM_PROTECTED);
}

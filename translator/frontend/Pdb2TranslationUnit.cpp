/*
 * Turns the statement list of one database file into a TranslationUnit of declaration and
 * statement nodes. The constructor handles the symbol flags first, then hands the file's
 * statements to convertDeclarationList, which passes them through the include handler and sends
 * what remains to convertDeclStmt. That method switches on the statement's variant, builds the
 * parts through the smaller converters and comes back to convertDeclarationList through
 * convertBody for nested bodies, so the two recurse together down the tree. The converters share
 * `current`, the statement being converted, and the stack kept by push and pop; whoever changes
 * either puts it back before returning. Absent parts are shown by shared nil objects rather than
 * null pointers, so nil must be tested for before a node is changed or released.
 */
#include "translator/frontend/Pdb2TranslationUnit.h"

#include <cstring>
#include <vector>

#include "lib/Messages.h"
#include "pdb/classes/ChildListCursor.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/Statement.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/Driver.h"
#include "translator/driver/StateManager.h"
#include "translator/frontend/Pdb2Expression.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/TreeRelease.h"

// Follows the left operands down from a declarator until it meets the variable or array reference
// that carries the symbol. For a pointer declarator the reference lies one or more levels down.
// Null input, or a chain that ends without such a reference, gives nullptr; the guard stops the
// walk after 10000 steps, so a cyclic chain also ends.
DbSymbol* declaredSymbol(DbExpression* e) {
    for (int guard = 0; e != nullptr && guard < 10000; guard++) {
        if (e->variant() == VAR_REF || e->variant() == ARRAY_REF) return e->symbol();
        e = e->lhs();
    }
    return nullptr;
}

namespace {

// Compares what identity() gives, not the DbSymbol pointers, so two objects standing for one
// symbol are equal. Two null symbols count as the same.
bool sameSymbol(const DbSymbol* a, const DbSymbol* b) {
    return (a != nullptr ? a->identity() : nullptr) == (b != nullptr ? b->identity() : nullptr);
}

// Whether the default argument promotions change a value of type t (float,
// char and short are passed as double and int), seen through typedef names.
bool promotedInCalls(DbType* t) {
    int bits = 0;
    for (int guard = 0; t != nullptr && guard < 10000; guard++) {
        DbSymbol* name = t->variant() == T_DERIVED_TYPE ? t->typeName() : nullptr;
        if (t->variant() == T_DESCRIPT) {
            // The modifiers are gathered on the way down because short is a bit on a T_DESCRIPT,
            // not a variant of its own. For a typedef of short, the walk goes from the typedef
            // name to the descriptor, which sets DECL_SPEC_SHORT, and on to T_INT, which gives
            // true; a plain int reaches T_INT with no such bit and gives false.
            bits |= t->modifiers();
            t = t->baseType();
        } else if (name != nullptr && name->variant() == TYPENAME_SYMB) {
            t = name->type();
        } else {
            break;
        }
    }
    // A pointer or other type ends the loop above as it stands, so a pointer to char is not taken
    // for a char.
    return t != nullptr &&
        (t->variant() == T_FLOAT || t->variant() == T_CHAR ||
         (t->variant() == T_INT && (bits & DECL_SPEC_SHORT) != 0));
}

} // namespace

// A definition with old-style parameter declarations ("int f(a, b) int a;
// double b; {...}") starts its body with declarations of its parameters,
// which the header's parameter list declares with the same types: the tree
// has no place for them before the brace, so the function is written with
// a prototype. That only holds where callers without one pass what the
// prototype takes; a parameter that they pass promoted is refused. Returns
// the number of these declarations.
int Pdb2TranslationUnit::oldStyleDeclarations(DbStatement* s) {
    DbSymbol* f = s->symbol();
    int count = 0;
    // Counts only the leading run of parameter declarations and stops at the first child that is
    // something else. For f(a, b) with "int a; double b;" before the brace and "int c;" after it,
    // the children are a, b and c, and the count is 2. A statement without a symbol gives 0.
    for (int n = s->childList1Length(); count < n && f != nullptr; count++) {
        DbStatement* d = s->childList1(count);
        DbExpression* list = d != nullptr && d->variant() == VAR_DECL_STMT ? d->expr(0) : nullptr;
        DbSymbol* p = f->firstParameter();
        // The first declarator alone decides whether the statement declares parameters, since one
        // declaration cannot mix parameters with locals. The loop over the cells below then looks
        // at each name of the list.
        DbSymbol* x = declaredSymbol(list != nullptr && list->variant() == EXPR_LIST ? list->lhs() : list);
        while (p != nullptr && !sameSymbol(p, x)) p = p->nextParameter();
        if (p == nullptr) break;
        for (DbExpression* cell = list; cell != nullptr && cell->variant() == EXPR_LIST; cell = cell->rhs()) {
            DbSymbol* q = declaredSymbol(cell->lhs());
            // A float parameter is the typical refusal: a caller without a prototype passes a
            // double, while the written prototype would take a float. An int or double parameter
            // is passed unchanged and goes through.
            if (q == nullptr || !promotedInCalls(q->type())) continue;
            current = d;
            std::string where = place();
            fatal(
                "%sthe old-style definition of %s: callers without a prototype pass its parameter %s "
                "promoted, which the prototype that tavo writes would change; define %s with a prototype",
                where.c_str(), f->identifier(), q->identifier(), f->identifier());
        }
    }
    return count;
}

Pdb2TranslationUnit::Pdb2TranslationUnit(Program& program, StateManager& sm, OXRString name, DbFile* f)
    : includeHandler(sm), unit(nullptr), file(f), stateManager(&sm) {
    SymbolState::ofRun().validCount++;
    // Comes before any statement is converted, because the conversion below reads and clears these
    // symbol flags.
    if (runview::runLevel() != RUN_NO_SYMBOL_FLAGS) handleSymbols();
    unit = new TranslationUnit(program, name);
    // The file's first statement stands for the global scope itself; the declarations start with
    // the one after it. A null file or an empty scope leaves the unit without declarations.
    DbStatement* global = file != nullptr ? file->firstStmt() : nullptr;
    DbStatement* first = global != nullptr ? global->nextInFile() : nullptr;
    if (first != nullptr) convertDeclarationList(nullptr, first, unit);
    // Copied after the walk, since the include handler sees the statements only while
    // convertDeclarationList runs.
    unit->featureMacros = includeHandler.features;
}

// Converts `first` and its successors into `list`, or into a new owning list when none is given,
// and returns that list. A null parent means file level, where included declarations may be noted
// or released instead of kept. With an include line, d1, d2, the include end and d3, the list
// receives the include and d3, while d1 and d2 go to the include's own node.
DeclarationList& Pdb2TranslationUnit::convertDeclarationList(DbStatement* parent, DbStatement* first,
                                                             DeclarationList* list) {
    if (list == nullptr) list = new DeclarationList(LIST_OWNS_ELEMENTS);
    // Pops only what this call pushed: an include end without its begin in
    // this list, or an include left open at the end of the list, never
    // disturbs the enclosing lists' entries.
    int pushed = 0;
    if (parent != nullptr) {
        push(parent);
        pushed++;
    }
    int openIncludes = 0;
    IncludeDeclaration* open = nullptr;
    ChildListCursor cursor;
    for (DbStatement* s = first; s != nullptr; s = cursor.next(s)) {
        // The handler may drop a statement by returning null or give back another one to convert;
        // the cursor still advances from `s`, so the walk does not depend on its answer.
        DbStatement* t = includeHandler.handle(s);
        if (t == nullptr) continue;
        if (t->variant() == INCLUDE_STMT) {
            open = static_cast<IncludeDeclaration*>(&convertDeclStmt(t));
            list->addDeclAfter(*open, nullptr);
            push(t);
            pushed++;
            openIncludes++;
        } else if (t->variant() == INCLUDE_END_STMT) {
            open = nullptr;
            if (openIncludes > 0) {
                pop();
                pushed--;
                openIncludes--;
            }
        } else if (open != nullptr) {
            // Recorded before the shortcut below, so that a statement that is only noted, and gets
            // no node, is in the set too.
            if (inSystemInclude) SymbolState::ofRun().systemStatements.insert(t->identity());
            // An included file's declarations at file level are never
            // canonicalized, augmented or written, nor walked: only what
            // converting them notes in the database counts. A plain
            // declaration's notes are made without its tree; the others
            // are converted, and go now rather than stay for the run.
            if (parent == nullptr && noteDeclaration(t)) continue;
            Declaration& d = convertDeclStmt(t);
            // A #define or #undef of the header stays: it is in force past
            // the include line the output writes (SelfMacroCheck.h).
            bool directive = d.isA() == ISA_STRING_DECLARATION && !d.isDecl();
            // The order of the tests matters. Nil is shared and must not reach the release, and
            // releaseTreeIfPlain comes last because it gives up the tree when it returns true; `d`
            // must not be used after that. A false answer leaves the tree whole, to be added to
            // the include.
            if (!d.isNull() && (parent != nullptr || directive || !releaseTreeIfPlain(d))) open->add(d);
        } else {
            Declaration& d = convertDeclStmt(t);
            if (d.isNull()) continue;
            if (parent == nullptr && includeHandler.isIncludeState3() && includeHandler.inlining)
                d.setFlag(NODE_FROM_HEADER);
            list->addDeclAfter(d, nullptr);
        }
    }
    while (pushed-- > 0) pop();
    return *list;
}

// A variable or function declaration (no initializer, no expression in
// its array sizes) noted as convertDeclStmt would note it; false when it
// is not one, nothing noted.
bool Pdb2TranslationUnit::noteDeclaration(DbStatement* s) {
    if (s->variant() != VAR_DECL_STMT) return false;
    return Pdb2Expression::noteDeclarators(this, s->expr(0));
}

// Converts operand `index` of the statement, with `current` set to that statement meanwhile, since
// the converters receive this object as their state. A missing operand gives the shared nil
// expression.
Expression& Pdb2TranslationUnit::convertExpression(DbStatement* s, int index, int declaratorContext) {
    DbExpression* e = s->expr(index);
    if (e == nullptr) return Expression::nil;
    DbStatement* saved = current;
    current = s;
    Expression& r = Pdb2Expression::convert(this, e, declaratorContext);
    current = saved;
    return r;
}

// Only the first child is passed on; convertDeclarationList finds the rest through its cursor and
// pushes `s` as their parent. An empty child list gives the shared nil list, not a new one, so a
// caller must not add to the result or flush it without testing isNull().
DeclarationList* Pdb2TranslationUnit::convertBody(DbStatement* s, int which) {
    if (which != CHILD_LIST_BODY && which != CHILD_LIST_ELSE) internalError("convertBody: child list 1 or 2");
    DbStatement* first = which == CHILD_LIST_BODY ? s->childList1(0) : s->childList2(0);
    if (first == nullptr) return &DeclarationList::nil;
    return &convertDeclarationList(s, first, nullptr);
}

// Takes the type from the declarator list if it has one, otherwise from the symbol, and falls back
// to int when there is neither. A symbol that has no type leaves the type null.
DeclSpec& Pdb2TranslationUnit::convertDeclSpec(DbStatement* s) {
    DbSymbol* sym = s->symbol();
    int attrs = s->declSpecs();
    DbExpression* e = s->expr(0);
    DbType* type = nullptr;
    if (e != nullptr && e->type() != nullptr) {
        type = e->type();
    } else if (sym != nullptr) {
        type = sym->type();
        int v = sym->variant();
        // For a struct, union or class tag one descriptor level is removed, so that the specifier
        // names the aggregate itself. The qualifiers and storage come from `attrs`.
        if (type != nullptr && type->variant() == T_DESCRIPT &&
            (v == STRUCT_SYMB || v == UNION_SYMB || v == CLASS_SYMB))
            type = type->baseType();
    } else {
        type = getSimpleType(T_INT);
    }
    return *new DeclSpec(type, attrs);
}

// Gives one declarator for each element of the list, so "int a, *b;" gives two. A statement
// without declarators, such as a struct that only defines its tag, gives nil. Conversion in
// DECLARATOR_CONTEXT must yield a list, even for one element; anything else is an internal error.
DeclaratorList& Pdb2TranslationUnit::convertDeclarators(DbStatement* s) {
    Expression& e = convertExpression(s, 0, DECLARATOR_CONTEXT);
    if (e.isNull()) return DeclaratorList::nil;
    if (e.isA() != ISA_LIST_EXPRESSION) internalError("expr.isA() == ISA_LIST_EXPRESSION");
    ListExpression& list = static_cast<ListExpression&>(e);
    DeclaratorList& declarators = list.toDeclaratorList();
    // The declarators hold the list's elements now.
    list.detachAll();
    delete &list;
    return declarators;
}

// Serves function definitions, which have exactly one declarator. The head has to be detached
// before the list is released, or it would be released along with it.
Declarator& Pdb2TranslationUnit::convertSingleDeclarator(DbStatement* s) {
    Expression& e = convertExpression(s, 0, DECLARATOR_CONTEXT);
    if (e.isNull()) return Declarator::nil;
    if (e.isA() != ISA_LIST_EXPRESSION) internalError("expr.isA() == ISA_LIST_EXPRESSION");
    ListExpression& list = static_cast<ListExpression&>(e);
    // The declarator holds the first element; the list and anything after
    // the first go.
    Expression& first = list.detachHead();
    releaseTree(list);
    if (first.isNull()) return Declarator::nil;
    return first.toDeclarator();
}

// Gives member declarations that lack a type the type of the next member declaration that has one.
// If the first two lists have none and the third is int, both wait in `pending` and every cell of
// them is set to int when the third is reached. Lists still waiting at the end of the body stay
// untyped.
void Pdb2TranslationUnit::fixPdbTypeBug(DbStatement* s) {
    std::vector<DbExpression*> pending;
    int n = s->childList1Length();
    for (int i = 0; i < n; i++) {
        DbStatement* c = s->childList1(i);
        if (c == nullptr || c->variant() != VAR_DECL_STMT) continue;
        DbExpression* L = c->expr(0);
        if (L == nullptr) continue;
        DbType* t = L->type();
        DbType* ft = L->lhs() != nullptr ? L->lhs()->type() : nullptr;
        if (t == nullptr && ft == nullptr) {
            debugMsg("Pdb: missing type in variable decl--fixed");
            pending.push_back(L);
            continue;
        }
        for (DbExpression* p : pending)
            for (DbExpression* cell = p; cell != nullptr; cell = cell->rhs()) cell->setType(t);
        pending.clear();
    }
}

// An enum of a system header keeps its tag and enumerators as the header
// declares them.
void Pdb2TranslationUnit::keepEnumNames(DbSymbol* tag) {
    if (tag == nullptr || file == nullptr) return;
    clearPdbFlag(tag, SYM_PREFIX);
    // The enumerators are found by going through all symbols of the file and comparing the
    // identity of their enum with the tag's, so each call costs a full pass.
    for (DbSymbol* f = file->firstSymbol(); f != nullptr; f = f->nextInFile()) {
        DbSymbol* owner = enumOf(f);
        if (owner != nullptr && owner->identity() == tag->identity()) clearPdbFlag(f, SYM_PREFIX);
    }
}

// Withdraws the prefix from a struct, union or class tag declared inside a system include. Unnamed
// tags and symbols without a flags record are left alone.
void Pdb2TranslationUnit::checkTypeName(DbStatement* s) {
    DbSymbol* sym = s->symbol();
    if (sym == nullptr || sym->identifier() == nullptr || sym->identifier()[0] == '\0') return;
    if (findPdbSymbolFlags(sym) != nullptr && inSystemInclude) clearPdbFlag(sym, SYM_PREFIX);
}

// A loop's hints, which the front end keeps as the loop statement's comment.
static OXRString loopPragmas(DbStatement* s) {
    const char* text = s->commentText();
    return OXRString(text != nullptr ? text : "");
}

// Builds the node for one statement, including everything nested in it. `current` is saved on
// entry because nested statements come back here through convertBody, and both returning paths
// restore it.
Declaration& Pdb2TranslationUnit::convertDeclStmt(DbStatement* s) {
    DbStatement* saved = current;
    current = s;
    Declaration* d = nullptr;
    switch (s->variant()) {
        case VAR_DECL_STMT: {
            DeclSpec& spec = convertDeclSpec(s);
            d = new VarDeclaration(spec, convertDeclarators(s));
            break;
        }
        case STRUCT_STMT:
        case UNION_STMT:
        case CLASS_STMT: {
            // Has to precede convertBody, because convertDeclSpec reads the type of each member's
            // list when the members are converted.
            fixPdbTypeBug(s);
            checkTypeName(s);
            DeclSpec& spec = convertDeclSpec(s);
            DeclaratorList& decls = convertDeclarators(s);
            DeclarationList& members = *convertBody(s, CHILD_LIST_BODY);
            if (s->variant() == STRUCT_STMT)
                d = new StructDeclaration(spec, decls, members);
            else if (s->variant() == UNION_STMT)
                d = new UnionDeclaration(spec, decls, members);
            else
                d = new ClassDeclaration(spec, decls, members);
            break;
        }
        case ENUM_STMT: {
            // Done before the enum's parts are converted, so that they see the flags already
            // cleared.
            if (inSystemInclude) keepEnumNames(s->symbol());
            DeclSpec& spec = convertDeclSpec(s);
            DeclaratorList& decls = convertDeclarators(s);
            d = new EnumDeclaration(spec, decls, *convertBody(s, CHILD_LIST_BODY));
            break;
        }
        case EXTERN_C_STMT:
            d = new ExternLanguageDeclaration("C", *convertBody(s, CHILD_LIST_BODY));
            break;
        case FUNC_HEDR_STMT: {
            DeclSpec& spec = convertDeclSpec(s);
            Declarator& decl = convertSingleDeclarator(s);
            DeclarationList* body;
            // Starts the body after the parameter declarations, which the prototype already
            // covers. With a count of 2 the body begins at child 2; if nothing follows, it is the
            // nil list.
            if (int old = oldStyleDeclarations(s)) {
                DbStatement* first = s->childList1(old);
                body = first != nullptr ? &convertDeclarationList(s, first, nullptr) : &DeclarationList::nil;
            } else {
                body = convertBody(s, CHILD_LIST_BODY);
            }
            FuncDefinition* f = new FuncDefinition(spec, decl, *body);
            // Read only after the declarator has been converted, as that conversion can itself
            // mark the function SYM_INACTIVE.
            int flags = getPdbFlags(s->symbol());
            if (flags & SYM_INACTIVE) {
                f->setInactive();
                // When only prototypes are wanted, an inactive function drops its body unless it
                // is static. The isNull test keeps the flush away from the shared nil list.
                if (stateManager->isOption(OPT_PROTOTYPES_ONLY) && !(s->declSpecs() & DECL_SPEC_STATIC) &&
                    !f->body->isNull())
                    f->body->decls.flush();
            }
            d = f;
            break;
        }
        case COMMENT_STMT:
            d = new CommentDeclaration(statementText(s));
            break;
        case FOR_STMT: {
            // Each part of the header may be missing, as in "for (;;)", and is then nil.
            // Converting them in separate statements fixes their order ahead of the body, which
            // constructor arguments would not do.
            Expression& init = convertExpression(s, 0, EXPRESSION_CONTEXT);
            Expression& cond = convertExpression(s, 1, EXPRESSION_CONTEXT);
            Expression& step = convertExpression(s, 2, EXPRESSION_CONTEXT);
            auto* loop = new ForStatement(init, cond, step, *convertBody(s, CHILD_LIST_BODY));
            loop->pragmas = loopPragmas(s);
            d = loop;
            break;
        }
        case DO_WHILE_STMT: {
            Expression& cond = convertExpression(s, 0, EXPRESSION_CONTEXT);
            auto* loop = new DoWhileStatement(cond, *convertBody(s, CHILD_LIST_BODY));
            loop->pragmas = loopPragmas(s);
            d = loop;
            break;
        }
        case WHILE_STMT: {
            Expression& cond = convertExpression(s, 0, EXPRESSION_CONTEXT);
            auto* loop = new WhileStatement(cond, *convertBody(s, CHILD_LIST_BODY));
            loop->pragmas = loopPragmas(s);
            d = loop;
            break;
        }
        case BASIC_BLOCK_STMT:
            d = new BlockStatement(*convertBody(s, CHILD_LIST_BODY));
            break;
        case IF_STMT: {
            Expression& cond = convertExpression(s, 0, EXPRESSION_CONTEXT);
            DeclarationList* thenPart = convertBody(s, CHILD_LIST_BODY);
            // An if without else gets the nil list here.
            DeclarationList* elsePart = convertBody(s, CHILD_LIST_ELSE);
            d = new IfStatement(cond, *thenPart, *elsePart);
            break;
        }
        case SWITCH_STMT: {
            Expression& e = convertExpression(s, 0, EXPRESSION_CONTEXT);
            d = new SwitchStatement(e, *convertBody(s, CHILD_LIST_BODY));
            break;
        }
        case C_EXP_STMT:
            d = new ExpressionStatement(convertExpression(s, 0, EXPRESSION_CONTEXT));
            break;
        case C_RETURN_STMT: {
            Expression* e = &convertExpression(s, 0, EXPRESSION_CONTEXT);
            // The parser wraps a return value in a one-element list; a list of
            // more elements is a comma expression and stays whole.
            if (e->isA() == ISA_LIST_EXPRESSION && static_cast<ListExpression*>(e)->getCount() == 1) {
                ListExpression* l = static_cast<ListExpression*>(e);
                // The value is taken out before the list is deleted, so that it outlives it.
                // "return x;" arrives as a list of one and becomes x; "return (a, b);" has a count
                // of 2 and keeps its list.
                e = &l->detachHead();
                delete l;
            }
            d = new ReturnStatement(*e);
            break;
        }
        case CASE_OPTION_STMT:
            d = new CaseStatement(convertExpression(s, 0, EXPRESSION_CONTEXT));
            break;
        case C_CONTINUE_STMT:
            d = new ContinueStatement();
            break;
        case BREAK_STMT:
            d = new BreakStatement();
            break;
        case DEFAULT_STMT:
            d = new DefaultStatement();
            break;
        case LABEL_STMT:
            d = new LabelStatement(s->labelUsed());
            break;
        case GOTO_STMT:
            d = new GotoStatement(s->labelUsed());
            break;
        case CONTROL_END_STMT:
            // Leaves early because nil is one shared object, and setting pdbStmt on it below would
            // alter it for all users. convertDeclarationList skips the nil result.
            current = saved;
            return Declaration::nil;
        case STRING_STMT:
            d = new StringDeclaration(OXRString(statementText(s)));
            break;
        // Makes the node for the include line alone; convertDeclarationList fills it with the
        // declarations that follow, up to the include end.
        case INCLUDE_STMT:
            d = new IncludeDeclaration(OXRString(statementText(s)));
            break;
        // A variant without a case stops the run, so a new kind of statement needs its own case
        // above. INCLUDE_END_STMT has none because convertDeclarationList consumes it.
        default: {
            std::string where = place();
            fatal("%sUnknown input node: %d", where.c_str(), s->variant());
        }
    }
    // Links every node made here back to its database statement.
    d->pdbStmt = s;
    current = saved;
    return *d;
}

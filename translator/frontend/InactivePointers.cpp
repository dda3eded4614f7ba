#include "translator/frontend/InactivePointers.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/Messages.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/frontend/IncludeMarkers.h"
#include "translator/frontend/Pdb2TranslationUnit.h"

namespace {

// What a pointer expression points to: plain floating-point data (a
// variable under INACTIVE_VARIABLES, an object of an inactive type name),
// active data, both (a pointer given either), or nothing known (a null
// pointer, void * storage).
enum Data { NO_DATA = 0, PLAIN = 1, ACTIVE = 2 };

// Pointer or array levels over t's innermost type, typedefs and references
// followed; the innermost type in *inner. The walk stops at a typedef name
// kept plain (INACTIVE_TYPES), whose name isPdbActive reads.
int levelsOver(DbType* t, DbType** inner) {
    int levels = 0;
    DbType* u = t ? t->getTrueType(TYPE_KEEP_ALL_SPECIFIERS, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    DbType* named = t;
    for (int guard = 0; u && guard < 64 && (u->variant() == T_POINTER || u->variant() == T_ARRAY); guard++) {
        levels++;
        named = u->baseType();
        u = named ? named->getTrueType(TYPE_KEEP_ALL_SPECIFIERS, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    }
    *inner = named;
    return levels;
}

// Whether t is a pointer or array over floating data; *plain tells whether
// the data's type is kept plain (InactiveDouble, a name under
// INACTIVE_TYPES).
bool pointsToFloating(DbType* t, bool* plain) {
    DbType* inner = nullptr;
    if (levelsOver(t, &inner) == 0 || !inner || !isPdbFloat(inner, 0) || isPdbFunctionType(inner))
        return false;
    *plain = !isPdbActive(inner, 1);
    return true;
}

DbType* typeOf(DbExpression* e) {
    if (!e) return nullptr;
    if (e->type()) return e->type();
    if ((e->variant() == VAR_REF || e->variant() == ARRAY_REF) && e->symbol()) return e->symbol()->type();
    if (e->variant() == EXPR_LIST && !e->rhs()) return typeOf(e->lhs());
    return nullptr;
}

DbExpression* unparenthesized(DbExpression* e) {
    while (e && e->variant() == EXPR_LIST && !e->rhs() && e->lhs()) e = e->lhs();
    return e;
}

[[noreturn]] void refuse(DbStatement* s, const std::string& text) {
    fatalAt(sourcePlace(s), "%s", text.c_str());
}

std::string named(DbSymbol* s) { return s && s->identifier() ? s->identifier() : "data"; }

// Why root's data are plain.
std::string plainWhy(DbSymbol* root) {
    if (root && root->variant() == VARIABLE_SYMB && isPdbFlag(root, SYM_INACTIVE))
        return named(root) + ", listed under INACTIVE_VARIABLES";
    return named(root) + ", of an inactive type";
}

struct Flow {
    DbStatement* stmt;
    DbExpression* source;
};

class Walk {
public:
    explicit Walk(DbFile* f) : file(f) {}
    void run();

private:
    // A local pointer variable whose pointee activity follows from what it
    // is given.
    struct Local {
        DbSymbol* symbol;
        int data = NO_DATA;
        DbSymbol* root = nullptr; // the plain data it is first given
        bool escapes = false; // its address is taken: written where tavo cannot see
        std::vector<Flow> flows;
    };
    // A value given to a target of a fixed type (a parameter, a member, an
    // element, a result, a variable that is no such local).
    struct Given {
        DbStatement* stmt;
        DbExpression* source;
        DbType* target; // NULL when unknown
        bool targetPlain; // listed inactive itself
        std::string what;
    };

    DbFile* file;
    // In the order of their declarations, which the refusals follow.
    std::vector<Local> locals;
    std::unordered_map<const void*, size_t> localIndex;
    std::vector<Given> given;
    // Casts of pointers to floating data, with their statements.
    std::vector<Flow> casts;
    // The member functions the program's own code declares.
    std::unordered_set<const void*> ownMembers;
    DbStatement* function = nullptr;
    DbStatement* current = nullptr;

    Local* localOf(DbSymbol* s) {
        if (!s) return nullptr;
        auto it = localIndex.find(s->identity());
        return it != localIndex.end() ? &locals[it->second] : nullptr;
    }
    int symbolData(DbSymbol* s, DbSymbol** root);
    int objectData(DbExpression* x, DbSymbol** root);
    int dataOf(DbExpression* e, DbSymbol** root);
    void noteCandidates(DbStatement* s);
    void noteMembers(DbStatement* s);
    void expr(DbExpression* e);
    void assign(DbExpression* target, DbExpression* source);
    void declare(DbExpression* declarator, DbExpression* init);
    void aliased(DbType* target, DbExpression* source);
    void give(DbExpression* source, DbType* target, bool targetPlain, const std::string& what);
    void giveList(DbExpression* list, DbType* target, const std::string& what);
    void call(DbExpression* e);
    void check();
};

int Walk::symbolData(DbSymbol* s, DbSymbol** root) {
    if (Local* l = localOf(s)) {
        if (l->data & PLAIN) *root = l->root;
        return l->data;
    }
    if (s && s->variant() == VARIABLE_SYMB && isPdbFlag(s, SYM_INACTIVE)) {
        *root = s;
        return PLAIN;
    }
    return ACTIVE;
}

// What the floating object or array x is: the data a pointer to it points
// to.
int Walk::objectData(DbExpression* x, DbSymbol** root) {
    x = unparenthesized(x);
    bool plain = false;
    DbType* t = typeOf(x);
    if (t && (pointsToFloating(t, &plain) ? plain : isPdbFloat(t, 0) && !isPdbActive(t, 1))) {
        // An object of an inactive type name.
        if (x && (x->variant() == VAR_REF || x->variant() == ARRAY_REF)) *root = x->symbol();
        return PLAIN;
    }
    if (!x) return NO_DATA;
    switch (x->variant()) {
        case VAR_REF:
        case ARRAY_REF:
            return symbolData(x->symbol(), root);
        case PNTR_ARR_REF:
        case DEREF_OP:
            return dataOf(x->lhs(), root);
        case RECORD_REF:
        case POINTST_OP: {
            // A member array of an object under INACTIVE_VARIABLES is
            // plain, as the object is.
            DbExpression* object = unparenthesized(x->lhs());
            DbType* member = typeOf(x);
            DbType* u = member ? member->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
            if (x->variant() == RECORD_REF && u && u->variant() == T_ARRAY)
                return objectData(object, root) == PLAIN ? PLAIN : ACTIVE;
            return ACTIVE;
        }
        default:
            return ACTIVE;
    }
}

// What e points to, as far as the program's text tells; the variable that
// makes it plain data in *root.
int Walk::dataOf(DbExpression* e, DbSymbol** root) {
    e = unparenthesized(e);
    if (!e) return NO_DATA;
    bool plain = false;
    if (e->variant() == ADDR_OP) {
        DbExpression* x = unparenthesized(e->lhs());
        DbType* xt = typeOf(x);
        if (!xt || isPdbFunctionType(xt) || !(isPdbFloat(xt, 0) || pointsToFloating(xt, &plain)))
            return NO_DATA;
        return objectData(x, root);
    }
    DbType* t = typeOf(e);
    if (!pointsToFloating(t, &plain)) return NO_DATA;
    if (plain) {
        if (e->variant() == VAR_REF || e->variant() == ARRAY_REF) *root = e->symbol();
        return PLAIN;
    }
    switch (e->variant()) {
        case VAR_REF:
        case ARRAY_REF:
        case PNTR_ARR_REF:
        case DEREF_OP:
        case RECORD_REF:
        case POINTST_OP:
            // An array (or a pointer, as an array's row) is its own data.
            if (e->variant() == VAR_REF || e->variant() == ARRAY_REF) return symbolData(e->symbol(), root);
            {
                DbType* u = t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr);
                if (u && u->variant() == T_ARRAY) return objectData(e, root);
            }
            return e->variant() == PNTR_ARR_REF || e->variant() == DEREF_OP ? dataOf(e->lhs(), root) : ACTIVE;
        case EXPR_LIST: {
            DbExpression* last = e;
            while (last->rhs() && last->rhs()->variant() == EXPR_LIST) last = last->rhs();
            return dataOf(last->lhs(), root);
        }
        case ADD_ASSIGN_OP:
        case SUBTRACT_ASSIGN_OP:
            return dataOf(e->lhs(), root);
        case PLUSPLUS_OP:
        case MINUSMINUS_OP:
            return dataOf(e->lhs() ? e->lhs() : e->rhs(), root);
        case ADD_OP:
        case SUBTRACT_OP: {
            bool p = false;
            DbExpression* side =
                pointsToFloating(typeOf(unparenthesized(e->lhs())), &p) ? e->lhs() : e->rhs();
            return dataOf(side, root);
        }
        case ASSIGN_OP:
            return dataOf(e->rhs(), root);
        case CAST_EXP: {
            // (const double *)tab: the operand's data (the left side; the
            // right one holds the type); storage of no floating type
            // ((double *)malloc(n)) takes the cast's.
            DbExpression* operand = e->lhs();
            bool p = false;
            if (operand && pointsToFloating(typeOf(unparenthesized(operand)), &p))
                return dataOf(operand, root);
            return NO_DATA;
        }
        case EXPR_IF: {
            DbExpression* branches = e->rhs();
            if (!branches) return ACTIVE;
            return dataOf(branches->lhs(), root) | dataOf(branches->rhs(), root);
        }
        case INT_VAL:
            return NO_DATA;
        default:
            return ACTIVE;
    }
}

void Walk::noteCandidates(DbStatement* s) {
    if (s->variant() != VAR_DECL_STMT || !function) return;
    for (DbExpression* cell = s->expr(0); cell && cell->variant() == EXPR_LIST; cell = cell->rhs()) {
        DbExpression* d = cell->lhs();
        DbExpression* declarator = d && d->variant() == ASSIGN_OP ? d->lhs() : d;
        DbSymbol* sym = declaredSymbol(declarator);
        if (!sym || sym->variant() != VARIABLE_SYMB || sym->atFileLevel() || isPdbFlag(sym, SYM_INACTIVE))
            continue;
        DbType* t = sym->type();
        DbType* top = t ? t->getTrueType(0, TYPE_FOLLOW_TYPEDEFS, nullptr) : nullptr;
        DbType* inner = nullptr;
        bool plain = false;
        // One pointer level over active floating data: a pointer to pointers
        // or an array of pointers keeps its type.
        if (!top || top->variant() != T_POINTER || levelsOver(t, &inner) != 1 ||
            !pointsToFloating(t, &plain) || plain)
            continue;
        if (localIndex.emplace(sym->identity(), locals.size()).second) {
            locals.emplace_back();
            locals.back().symbol = sym;
        }
    }
}

void Walk::noteMembers(DbStatement* s) {
    auto note = [&](DbSymbol* f) {
        if (f && f->variant() == MEMBER_FUNC_SYMB) ownMembers.insert(f->identity());
    };
    if (s->variant() == FUNC_HEDR_STMT) note(s->symbol());
    if (s->variant() != VAR_DECL_STMT) return;
    for (DbExpression* cell = s->expr(0); cell && cell->variant() == EXPR_LIST; cell = cell->rhs()) {
        DbExpression* d = cell->lhs();
        while (d && (d->variant() == DEREF_OP || d->variant() == ASSIGN_OP)) d = d->lhs();
        if (d && d->variant() == FUNCTION_REF) note(d->symbol());
    }
}

void Walk::give(DbExpression* source, DbType* target, bool targetPlain, const std::string& what) {
    given.push_back({current, source, target, targetPlain, what});
}

// The members a list initializes of the structure or union behind t
// (typedef names and tags seen through; a union's first); false when t is
// none. A tag symbol may be typeless: its members then follow it in the
// file, naming it as owner.
bool listMembers(DbType* t, std::vector<DbSymbol*>* out) {
    for (int guard = 0; t && guard < 16; guard++) {
        DbType* u = t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr);
        if (!u) return false;
        if (u->variant() == T_STRUCT || u->variant() == T_UNION) {
            for (DbSymbol* f = u->firstField(); f; f = f->nextField()) {
                out->push_back(f);
                if (u->variant() == T_UNION) break;
            }
            return true;
        }
        if (u->variant() == T_DESCRIPT) {
            t = u->baseType();
            continue;
        }
        if (u->variant() != T_DERIVED_TYPE || !u->typeName()) return false;
        DbSymbol* tag = u->typeName();
        if (tag->type() && tag->type() != u) {
            t = tag->type();
            continue;
        }
        if (tag->variant() != STRUCT_SYMB && tag->variant() != UNION_SYMB) return false;
        for (DbSymbol* f = tag->nextInFile(); f; f = f->nextInFile()) {
            if (f->variant() != FIELD_SYMB || !f->owner() || f->owner()->identity() != tag->identity())
                continue;
            out->push_back(f);
            if (tag->variant() == UNION_SYMB) break;
        }
        return true;
    }
    return false;
}

// An initializer list given to an object of type target, element by
// element (a structure's members in order: the database holds designated
// initializers in that order too). An element whose type is not known is
// given to NULL.
void Walk::giveList(DbExpression* list, DbType* target, const std::string& what) {
    DbType* u = target ? target->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    bool array = u && u->variant() == T_ARRAY;
    std::vector<DbSymbol*> members;
    bool record = !array && listMembers(target, &members);
    size_t next = 0;
    DbExpression* elements = list->lhs();
    for (DbExpression* cell = elements; cell; cell = cell->variant() == EXPR_LIST ? cell->rhs() : nullptr) {
        DbExpression* el = cell->variant() == EXPR_LIST ? cell->lhs() : cell;
        DbSymbol* field = record && next < members.size() ? members[next++] : nullptr;
        DbType* elType = array ? u->baseType() : field ? field->type() : nullptr;
        // A scalar in braces.
        if (!array && !record && cell == elements) elType = target;
        std::string name = field && field->identifier() ? what + "." + field->identifier()
            : elType                                    ? what
                                                        : "an element of the initializer list of " + what;
        if (el && unparenthesized(el)->variant() == INIT_LIST)
            giveList(unparenthesized(el), elType, name);
        else if (el)
            give(el, elType, false, name);
    }
}

void Walk::assign(DbExpression* target, DbExpression* source) {
    target = unparenthesized(target);
    if (!target || !source) return;
    DbSymbol* s = target->variant() == VAR_REF ? target->symbol() : nullptr;
    if (Local* l = localOf(s)) {
        l->flows.push_back({current, source});
        return;
    }
    std::string what = s && s->identifier() ? s->identifier() : "the object assigned";
    if (target->variant() == RECORD_REF || target->variant() == POINTST_OP) {
        DbExpression* m = target->rhs();
        if (m && m->symbol() && m->symbol()->identifier())
            what = std::string("the member ") + m->symbol()->identifier();
    }
    give(source, s ? s->type() : typeOf(target), s && isPdbFlag(s, SYM_INACTIVE), what);
}

// A reference bound to a local pointer writes it where tavo does not look.
void Walk::aliased(DbType* target, DbExpression* source) {
    DbExpression* x = unparenthesized(source);
    if (!Type::isReferenceType(target) || !x || x->variant() != VAR_REF) return;
    if (Local* l = localOf(x->symbol())) l->escapes = true;
}

void Walk::declare(DbExpression* declarator, DbExpression* init) {
    DbSymbol* s = declaredSymbol(declarator);
    if (!s || !init) return;
    if (Local* l = localOf(s)) {
        l->flows.push_back({current, init});
        return;
    }
    aliased(s->type(), init);
    DbExpression* x = unparenthesized(init);
    std::string name = named(s);
    if (x && x->variant() == INIT_LIST)
        giveList(x, s->type(), name);
    else
        give(init, s->type(), isPdbFlag(s, SYM_INACTIVE), name);
}

void Walk::call(DbExpression* e) {
    DbSymbol* f = e->symbol();
    DbFunctionSymb* fs = isDbFunctionSymb(f);
    const char* name = f && f->identifier() ? f->identifier() : nullptr;
    // A library function takes plain data: its pointer arguments to active
    // data are the call's own check. A member function of the program's
    // own classes is translated as a function is.
    bool own = f && f->variant() == MEMBER_FUNC_SYMB ? ownMembers.count(f->identity()) != 0
                                                     : name && isProgramFunction(f);
    if (!fs || !name || !own) return;
    int n = fs->paramListLength();
    int i = 0;
    for (DbExpression* cell = e->lhs(); cell;
         cell = cell->variant() == EXPR_LIST ? cell->rhs() : nullptr, i++) {
        DbExpression* arg = cell->variant() == EXPR_LIST ? cell->lhs() : cell;
        DbSymbol* p = i < n ? fs->param(i) : nullptr;
        if (!p || (p->identifier() && std::strcmp(p->identifier(), "...") == 0)) break;
        if (!arg) continue;
        aliased(p->type(), arg);
        give(arg, p->type(), false, "argument " + std::to_string(i + 1) + " of " + name);
    }
}

void Walk::expr(DbExpression* e) {
    if (!e) return;
    switch (e->variant()) {
        case ASSIGN_OP:
            assign(e->lhs(), e->rhs());
            break;
        case ADDR_OP: {
            DbExpression* x = unparenthesized(e->lhs());
            if (x && x->variant() == VAR_REF)
                if (Local* l = localOf(x->symbol())) l->escapes = true;
            break;
        }
        case FUNCTION_CALL:
            call(e);
            break;
        case CAST_EXP:
            if (e->lhs() && e->rhs()) casts.push_back({current, e});
            break;
        case FUNC_PNTR:
            // A call through a pointer: the function's parameters are not
            // known here, and those of a translated one take active data.
            {
                int i = 1;
                for (DbExpression* cell = e->rhs(); cell;
                     cell = cell->variant() == EXPR_LIST ? cell->rhs() : nullptr, i++)
                    if (DbExpression* arg = cell->variant() == EXPR_LIST ? cell->lhs() : cell)
                        give(arg, nullptr, false,
                             "argument " + std::to_string(i) + " of a call through a pointer");
            }
            break;
        default:
            break;
    }
    expr(e->lhs());
    expr(e->rhs());
}

// The function of a statement's body, or NULL at file level.
DbStatement* enclosingFunction(DbStatement* s) {
    for (int guard = 0; s && guard < 100000; guard++, s = s->controlParent())
        if (s->variant() == FUNC_HEDR_STMT) return s;
    return nullptr;
}

void Walk::run() {
    DbStatement* global = file->firstStmt();
    DbStatement* first = global ? global->nextInFile() : nullptr;
    // A system header's code is the library's.
    auto each = [&](auto&& visit) {
        int system = 0;
        for (DbStatement* s = first; s; s = s->nextInFile()) {
            if (int step = IncludeHandler::systemIncludeStep(s)) {
                system = system + step > 0 ? system + step : 0;
                continue;
            }
            if (system > 0) continue;
            current = s;
            function = enclosingFunction(s->controlParent());
            visit(s);
        }
    };
    each([&](DbStatement* s) {
        noteCandidates(s);
        noteMembers(s);
    });
    each([&](DbStatement* s) {
        if (s->variant() == FUNC_HEDR_STMT) return;
        if (s->variant() == VAR_DECL_STMT) {
            for (DbExpression* cell = s->expr(0); cell && cell->variant() == EXPR_LIST; cell = cell->rhs()) {
                DbExpression* d = cell->lhs();
                if (d && d->variant() == ASSIGN_OP) {
                    declare(d->lhs(), d->rhs());
                    expr(d->rhs());
                }
            }
            return;
        }
        if (s->variant() == C_RETURN_STMT && function && s->expr(0)) {
            DbSymbol* f = function->symbol();
            DbType* ft = f ? f->type() : nullptr;
            DbType* u = ft ? ft->getTrueType(0, TYPE_FOLLOW_TYPEDEFS, nullptr) : nullptr;
            // A function's symbol may carry its result type itself.
            if (u && u->variant() == T_FUNCTION) ft = u->baseType();
            give(s->expr(0), ft, false, "the result of " + named(f));
        }
        for (int i = 0; i < 3; i++) expr(s->expr(i));
    });
    check();
}

void Walk::check() {
    // What each local takes, until nothing changes: a local given another
    // takes what that one takes.
    for (bool changed = true; changed;) {
        changed = false;
        for (Local& l : locals) {
            int data = l.data;
            for (Flow& f : l.flows) {
                DbSymbol* root = nullptr;
                int d = dataOf(f.source, &root);
                if ((d & PLAIN) && !l.root) l.root = root;
                data |= d;
            }
            if (data != l.data) {
                l.data = data;
                changed = true;
            }
        }
    }
    for (Local& l : locals) {
        if (!(l.data & PLAIN)) continue;
        Flow* plainAt = nullptr;
        Flow* activeAt = nullptr;
        DbSymbol* root = nullptr;
        for (Flow& f : l.flows) {
            DbSymbol* r = nullptr;
            int d = dataOf(f.source, &r);
            if ((d & PLAIN) && !plainAt) {
                plainAt = &f;
                root = r;
            }
            if ((d & ACTIVE) && !activeAt) activeAt = &f;
        }
        if (l.data & ACTIVE)
            refuse(
                plainAt->stmt,
                "the pointer " + named(l.symbol) + " is given plain data here (" + plainWhy(root) +
                    ") and active floating-point data at " + sourcePlace(activeAt->stmt) +
                    ": one pointer of the translation points to plain values or to active ones, not to both");
        if (l.escapes)
            refuse(plainAt->stmt,
                   "the pointer " + named(l.symbol) + " is given plain data here (" + plainWhy(root) +
                       ") and its address is taken, through which it may be given active data: tavo cannot "
                       "tell what it points to");
        // Every use reads plain values, as the data's own name does.
        setPdbFlag(l.symbol, SYM_INACTIVE);
    }
    // A cast turns no active value into a plain number, nor the reverse:
    // the translation would read the one type's objects as the other's.
    // The operand is taken below its own casts ((coef_t *)(void *)x); a
    // void * or character pointer of unknown data passes, as it does
    // where the data are active.
    for (Flow& c : casts) {
        bool plain = false;
        if (!pointsToFloating(typeOf(c.source), &plain)) continue;
        DbExpression* from = unparenthesized(c.source->lhs());
        while (from && from->variant() == CAST_EXP && from->lhs() && from->rhs())
            from = unparenthesized(from->lhs());
        DbSymbol* root = nullptr;
        int d = dataOf(from, &root);
        if (plain && (d & ACTIVE))
            refuse(
                c.stmt,
                "a cast of a pointer to active floating-point data to a pointer to plain floating-point data "
                "(of an inactive type name): the translation would read active values as plain numbers; "
                "copy the values into plain data");
        if (!plain && (d & PLAIN))
            refuse(
                c.stmt,
                "a cast of a pointer to plain floating-point data (" + plainWhy(root) +
                    ") to a pointer to active floating-point data: the translation would read plain numbers "
                    "as active values; drop the cast: a local pointer given the data points to plain values");
    }
    for (Given& g : given) {
        bool plain = false;
        if (!g.target) {
            DbSymbol* root = nullptr;
            if (dataOf(g.source, &root) & PLAIN)
                refuse(g.stmt,
                       g.what + " is given plain data here (" + plainWhy(root) +
                           "), where tavo cannot tell that plain data are taken");
            continue;
        }
        if (!pointsToFloating(g.target, &plain)) continue;
        plain = plain || g.targetPlain;
        DbSymbol* root = nullptr;
        int d = dataOf(g.source, &root);
        if (!plain && (d & PLAIN))
            refuse(g.stmt,
                   g.what + " points to active floating-point data, and is given plain data here (" +
                       plainWhy(root) +
                       "): the translation would read plain numbers as active values; give it an active "
                       "copy, or declare what it points to with an inactive type name (INACTIVE_TYPES)");
        if (plain && (d & ACTIVE))
            refuse(g.stmt,
                   g.what +
                       " points to plain floating-point data, and is given active data here: the "
                       "translation would read active values as plain numbers");
    }
}

} // namespace

void markInactivePointers(DbFile* file) {
    if (!file) return;
    Walk(file).run();
}

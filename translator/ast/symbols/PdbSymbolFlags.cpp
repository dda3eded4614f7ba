/*
 * Answers questions about database symbols by combining a side table of flag records, the sets of
 * the running SymbolState and the database's own variants and types. Queries go through
 * findPdbSymbolFlags and leave the table as it is, while setters go through getAddPdbSymbolFlags,
 * which may insert. Each access asks for the running state afresh, so a record pointer belongs to
 * the run in which it was obtained. The functions at the end create symbols and walk expression
 * trees without using the table.
 */
#include "translator/ast/symbols/PdbSymbolFlags.h"

#include <cstring>
#include <unordered_map>

#include "lib/Messages.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "pdb/classes/dbtables.h"
#include "translator/ast/symbols/SymbolState.h"
#include "pdb/db/variants.h"

namespace {

// Keyed by the symbol record: the wrapper of a record may be replaced, the
// record stays.
std::unordered_map<const void*, PdbSymbolFlags>& flagTable() { return SymbolState::ofRun().flags; }

} // namespace

PdbSymbolFlags* findPdbSymbolFlags(DbSymbol* s) {
    if (!s) return nullptr;
    auto it = flagTable().find(s->identity());
    return it == flagTable().end() ? nullptr : &it->second;
}

PdbSymbolFlags* getAddPdbSymbolFlags(DbSymbol* s) {
    if (!s) return nullptr;
    // operator[] value-initializes a missing record, and unordered_map keeps element addresses
    // through a rehash, so the pointer stays good when other symbols get records later.
    return &flagTable()[s->identity()];
}

int isPdbFlag(DbSymbol* s, int mask) {
    PdbSymbolFlags* f = findPdbSymbolFlags(s);
    // The result is the masked bits, not 0 or 1: flags 5 with mask 4 gives 4, so test it for
    // nonzero.
    return f ? (f->flags & mask) : 0;
}

// A mask of -1 has every bit set and lets the whole word through.
int getPdbFlags(DbSymbol* s) { return isPdbFlag(s, -1); }

void setPdbFlag(DbSymbol* s, int mask) {
    if (PdbSymbolFlags* f = getAddPdbSymbolFlags(s)) f->flags |= mask;
}

void clearPdbFlag(DbSymbol* s, int mask) {
    if (PdbSymbolFlags* f = findPdbSymbolFlags(s)) f->flags &= ~mask;
}

int isPdbFloatParam(DbSymbol* s, int i) {
    PdbSymbolFlags* f = findPdbSymbolFlags(s);
    // The sign test must come before the cast, since a negative i would become a huge size_t.
    if (!f || i < 0 || static_cast<size_t>(i) >= f->params.size()) return 0;
    return f->params[i] & PdbSymbolFlags::PARAM_FLOATING ? 1 : 0;
}

void PdbSymbolFlags::markFloatParam(int i, bool single) {
    size_t k = static_cast<size_t>(i);
    // Grows only as far as needed: marking parameter 3 in an empty vector makes four bytes, with 0
    // to 2 left unmarked.
    if (k >= params.size()) params.resize(k + 1, 0);
    params[k] |= PARAM_FLOATING;
    // Bits are only added, so a later call with single false does not take back an earlier
    // PARAM_SINGLE.
    if (single) params[k] |= PARAM_SINGLE;
}

void setPdbFloatParam(DbSymbol* s, int i, int single) {
    if (i < 0) return;
    if (PdbSymbolFlags* f = getAddPdbSymbolFlags(s)) f->markFloatParam(i, single != 0);
}

void PdbSymbolFlags::markPlainParam(int i) {
    size_t k = static_cast<size_t>(i);
    if (k >= params.size()) params.resize(k + 1, 0);
    params[k] |= PARAM_PLAIN;
}

void setPdbPlainParam(DbSymbol* s, int i) {
    if (i < 0) return;
    if (PdbSymbolFlags* f = getAddPdbSymbolFlags(s)) f->markPlainParam(i);
}

int isPdbPlainParam(DbSymbol* s, int i) {
    PdbSymbolFlags* f = findPdbSymbolFlags(s);
    if (!f || i < 0 || static_cast<size_t>(i) >= f->params.size()) return 0;
    return f->params[i] & PdbSymbolFlags::PARAM_PLAIN ? 1 : 0;
}

int isPdbSingleFloatParam(DbSymbol* s, int i) {
    PdbSymbolFlags* f = findPdbSymbolFlags(s);
    if (!f || i < 0 || static_cast<size_t>(i) >= f->params.size()) return 0;
    return f->params[i] & PdbSymbolFlags::PARAM_SINGLE ? 1 : 0;
}

int isSystemHeaderSymbol(DbSymbol* s) { return isSystemHeaderStatement(s ? s->declaredInStmt() : nullptr); }

int isSystemHeaderStatement(DbStatement* d) {
    const auto& system = SymbolState::ofRun().systemStatements;
    // Climbs from the statement itself through its control parents, so a declaration nested in a
    // noted statement counts too; a NULL d skips the loop and gives 0.
    for (DbStatement* b = d; b; b = b->controlParent())
        if (system.count(b->identity())) return 1;
    return 0;
}

bool isProgramFunction(DbSymbol* s) {
    const char* name = s != nullptr ? s->identifier() : nullptr;
    if (name == nullptr) return false;
    const SymbolState& state = SymbolState::ofRun();
    // The order decides: a library symbol is refused even when its name is in programFunctions,
    // and a static one is accepted by its record before the name, which other units share, is
    // consulted.
    if (!state.libraryFunctions.empty() && state.libraryFunctions.count(s->identity())) return false;
    if (!state.staticFunctions.empty() && state.staticFunctions.count(s->identity())) return true;
    return !state.programFunctions.empty() && state.programFunctions.count(name) > 0;
}

const char* getPdbSymbolIdentifier(DbSymbol* s) { return s ? s->identifier() : nullptr; }

void setPdbSymbolIdentifier(DbSymbol* s, const char* name) {
    if (s) s->setIdentifier(name);
}

DbSymbol* memberFunctionClass(DbSymbol* s) {
    if (!s || s->variant() != MEMBER_FUNC_SYMB) return nullptr;
    return s->memberClass();
}

DbSymbol* enumOf(DbSymbol* s) {
    // Enumerators and structure members share FIELD_SYMB, so only the owner's variant tells them
    // apart.
    DbFieldSymb* f = s && s->variant() == FIELD_SYMB ? isDbFieldSymb(s) : nullptr;
    DbSymbol* owner = f ? f->owner() : nullptr;
    return owner && owner->variant() == ENUM_SYMB ? owner : nullptr;
}

const char* symbolKindWord(DbSymbol* s) {
    // Reads the variant at once, so s must not be NULL here.
    switch (s->variant()) {
        case VARIABLE_SYMB:
            return "variable";
        case TYPENAME_SYMB:
            return "type name";
        case FIELD_SYMB:
            return enumOf(s) != nullptr ? "enumerator" : "member";
        case STRUCT_SYMB:
        case UNION_SYMB:
        case CLASS_SYMB:
        case ENUM_SYMB:
            return "type";
        case FUNCTION_SYMB:
        case PROCEDURE_SYMB:
        case PROGRAM_SYMB:
        case MEMBER_FUNC_SYMB:
            return "function";
        default:
            return "name";
    }
}

int isConstMemberFunction(DbSymbol* s) {
    return memberFunctionClass(s) && (s->functionBits() & SYMB_FUNC_CONST) ? 1 : 0;
}

int isConstructorOrDestructor(DbSymbol* s) {
    return memberFunctionClass(s) && s->type() && s->type()->variant() == T_DEFAULT ? 1 : 0;
}

DbSymbol* buildSymbol(const OXRString& name, int kind, int typeCode) {
    return buildSymbol(name, kind, DbTypeAtomic(typeCode));
}

DbSymbol* buildSymbol(const OXRString& name, int kind, DbType* type) {
    return new DbSymbol(kind, static_cast<const char*>(name), type, static_cast<DbStatement*>(nullptr));
}

// Follows first operands down. For "abc"[i], the PNTR_ARR_REF leads to the STRING_VAL, where
// PDB_VAR_NONE returns NULL and PDB_VAR_FATAL goes on to the operand check below.
DbExpression* findPdbVar(DbExpression* e, PdbVarStop stop) {
    while (e) {
        switch (e->variant()) {
            case VAR_REF:
            case ARRAY_REF:
                return e;
            case PNTR_ARR_REF:
            case DEREF_OP:
            case FUNC_PNTR:
                e = e->lhs();
                continue;
            case FUNCTION_CALL:
            case STRING_VAL:
                if (stop == PDB_VAR_NONE) return nullptr;
                break;
            default:
                break;
        }
        // Without PDB_VAR_FATAL a missing first operand makes e NULL, which ends the loop and
        // returns NULL.
        if (!e->lhs() && stop == PDB_VAR_FATAL) fatal("findVar!: %d", e->variant());
        e = e->lhs();
    }
    return nullptr;
}

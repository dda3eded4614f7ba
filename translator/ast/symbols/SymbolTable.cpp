#include "translator/ast/symbols/SymbolTable.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbtables.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"

namespace {

// Symbols whose identifier was given its prefix, and symbols that never get
// one: prefixing is not idempotent, so each symbol is renamed at most once.
std::unordered_set<const void*>& renamed() { return SymbolState::ofRun().renamed; }

std::unordered_set<const void*>& exempt() { return SymbolState::ofRun().exempt; }

bool isFunctionKind(int kind) {
    return kind == PROGRAM_SYMB || kind == PROCEDURE_SYMB || kind == FUNCTION_SYMB ||
        kind == MEMBER_FUNC_SYMB;
}

bool isTypeKind(int kind) {
    return kind == TYPENAME_SYMB || kind == STRUCT_SYMB || kind == CLASS_SYMB || kind == UNION_SYMB;
}

// Per file, the last symbol of its thread that was walked. A file's symbols
// are only ever appended to its thread, so a walk resumes after that one and
// each symbol is looked at once per run, however many units are written.
std::unordered_map<const void*, DbSymbol*>& walked() { return SymbolState::ofRun().walked; }

// Whether a walk of the file would find no symbol to look at: every one
// was walked, or it has none (lastSymbol the identity of its last symbol).
bool walkedToEnd(const void* file, const void* lastSymbol) {
    auto it = walked().find(file);
    DbSymbol* last = it != walked().end() ? it->second : nullptr;
    return last ? last->identity() == lastSymbol : lastSymbol == nullptr;
}

// The file is selected on return (its tables installed), walked or not.
void prefixFileSymbols(DbFile* file) {
    DbSymbol* first = file->firstSymbol();
    DbSymbol*& last = walked()[file->identity()];
    if (last && last->identity() == file->lastSymbolIdentity()) return;
    for (DbSymbol* s = last ? last->nextInFile() : first; s; s = s->nextInFile()) {
        SymbolTable::prefixSymbol(s);
        last = s;
    }
}

} // namespace

SymbolTable& SymbolTable::globals() { return SymbolState::ofRun().globals; }

DbSymbol* SymbolTable::get(const OXRString& name) {
    Object* o = find(&name, 0);
    return o ? static_cast<SymbolEntry*>(o)->symbol : nullptr;
}

void SymbolTable::addSymbol(DbSymbol* s) {
    if (!s) return;
    add(new SymbolEntry(getPdbSymbolIdentifier(s), s));
}

DbSymbol* SymbolTable::getAdd(const OXRString& name, DbType* type) {
    if (DbSymbol* s = get(name)) return s;
    return buildSymbol(name, FUNCTION_SYMB, type ? type : getSimpleType(T_VOID));
}

OXRString SymbolTable::prefixedName(DbSymbol* s) {
    std::string written;
    return writtenName(s, written) ? OXRString(written.c_str()) : OXRString(getPdbSymbolIdentifier(s));
}

bool SymbolTable::writtenName(DbSymbol* s, std::string& out) {
    const char* id = getPdbSymbolIdentifier(s);
    if (!id || !*id || strcmp(id, "DERIV_TYPE") == 0) return false;
    StateManager& sm = runview::options();
    int kind = s->variant();
    // A constructor or destructor bears its class's name, whatever the class
    // is called in the output.
    if (sm.isOption(OPT_CPLUSPLUS) && isConstructorOrDestructor(s)) {
        DbSymbol* c = memberFunctionClass(s);
        const void* r = c->identity();
        std::string cls = renamed().count(r) || exempt().count(r) ? std::string(c->identifier())
                                                                  : std::string(prefixedName(c));
        out = id[0] == '~' ? "~" + cls : cls;
        return true;
    }
    if (!isPdbFlag(s, SYM_PREFIX)) return false;
    const char* prefix = nullptr;
    if (kind == VARIABLE_SYMB)
        prefix = sm.getVarPrefix();
    else if (isFunctionKind(kind))
        prefix = sm.getPrefix();
    // Enum tags and enumerators take the type prefix.
    else if (isTypeKind(kind) || kind == ENUM_SYMB || enumOf(s))
        prefix = sm.getTypePrefix();
    else
        return false;
    out = prefix + std::string(id);
    return true;
}

int SymbolTable::prefixSymbol(DbSymbol* s) {
    if (!s) return 0;
    // Most symbols (the system headers') have no other name: asked first,
    // it spares them the two lookups.
    std::string name;
    if (!writtenName(s, name)) return 0;
    const void* r = s->identity();
    if (renamed().count(r) || exempt().count(r)) return 0;
    const char* id = getPdbSymbolIdentifier(s);
    if (!id || name == id) return 0;
    setPdbSymbolIdentifier(s, name.c_str());
    renamed().insert(r);
    return 1;
}

void SymbolTable::noPrefix(DbSymbol* s) {
    if (s) exempt().insert(s->identity());
}

void SymbolTable::prefixSymbols(DbFile* file) {
    DbClassesState& c = DbClassesState::ofRun();
    if (!file || !file->identity()) return;
    // Every file of the project first: symbols the translator made while
    // another file was current (init and final functions, for instance) get
    // their prefix before any unit that names them is written. The given
    // file last, so that it is current afterwards.
    // A file with no symbol past its last walk is not selected at all:
    // selecting every file for every unit made each unit cost in proportion
    // to the number of files.
    if (c.CurrentProject) {
        int n = c.CurrentProject->numberOfFiles();
        for (int i = 0; i < n; i++) {
            const void* r = c.CurrentProject->fileIdentity(i);
            if (r == file->identity() ||
                (r != nullptr && walkedToEnd(r, c.CurrentProject->lastSymbolIdentity(i))))
                continue;
            DbFile* f = c.CurrentProject->file(i);
            if (f && f->identity() != file->identity()) prefixFileSymbols(f);
        }
    }
    prefixFileSymbols(file);
}

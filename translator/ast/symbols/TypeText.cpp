/*
 * Turns database types, statements and expressions into C text, adding to the template unparser
 * what its text lacks. A type is first made active if asked; records and descriptors are then
 * spelled out here, a descriptor recursing into its base, and other types go through the unparser,
 * which may need a tag keyword or the function pointer form added. The unparser works in one
 * shared buffer, so each use resets it first and copies the result out before the next.
 */
#include "translator/ast/symbols/TypeText.h"

#include <cstring>

#include "pdb/classes/dbclasses.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/Node.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"

namespace {

// The template set is loaded on first use; later calls only reset the
// shared buffer.
void ensureUnparser() {
    static bool loaded = false;
    if (!loaded) {
        Init_Unparser();
        loaded = true;
    }
}

DbSymbol* derivedName(DbType* t) { return t && t->variant() == T_DERIVED_TYPE ? t->typeName() : nullptr; }

} // namespace

std::string typeText(DbType* t, int activeForm, int funcPtrForm) {
    std::string out;
    if (!t) return out;
    if (activeForm) {
        // Descriptors over a floating type go too: long double must become
        // the active type, not "long DERIV_TYPE".
        t = processPdbType(t);
        // Cleared because t is already converted: the recursion for a descriptor's base must not
        // convert again.
        activeForm = 0;
    }
    if (t->variant() == T_STRUCT || t->variant() == T_UNION) {
        out = t->variant() == T_STRUCT ? "struct " : "union ";
        DbSymbol* tag = structTag(t);
        if (tag && tag->identifier()) out += tag->identifier();
        return out;
    }
    if (t->variant() == T_DESCRIPT) {
        // Table order, not source order, decides the output: const and unsigned over int give
        // "unsigned const " before the base text.
        static const struct {
            int bit;
            const char* word;
        } words[] = {{DECL_SPEC_TYPEDEF, "typedef "},  {DECL_SPEC_UNSIGNED, "unsigned "},
                     {DECL_SPEC_SIGNED, "signed "},    {DECL_SPEC_LONG, "long "},
                     {DECL_SPEC_SHORT, "short "},      {DECL_SPEC_REGISTER, "register "},
                     {DECL_SPEC_CONST, "const "},      {DECL_SPEC_AUTO, "auto "},
                     {DECL_SPEC_VOLATILE, "volatile "}};
        int bits = t->modifiers();
        for (const auto& w : words)
            if (bits & w.bit) out += w.word;
        out += typeText(t->baseType(), activeForm, 0);
        return out;
    }
    ensureUnparser();
    Reset_Unparser2(1000);
    const char* p = t->unparsedText();
    // Copied at once, since the nested typeText call for a return type resets the same buffer.
    std::string text = p ? p : "";
    // C needs the keyword before a tag, while C++ accepts the bare name. The active type is left
    // out because DERIV_TYPE is a typedef, so "struct DERIV_TYPE" would not name it.
    if (!runview::options().isOption(OPT_CPLUSPLUS)) {
        DbType* fund = getPdbFundType(t, 0);
        DbSymbol* name = derivedName(fund);
        if (name && !Type::isActiveType(fund)) {
            const char* keyword = nullptr;
            switch (name->variant()) {
                case STRUCT_SYMB:
                    keyword = "struct";
                    break;
                case UNION_SYMB:
                    keyword = "union";
                    break;
                case ENUM_SYMB:
                    keyword = "enum";
                    break;
                case TYPENAME_SYMB:
                    break;
                default:
                    internalError("derived type named by a symbol of an unknown kind");
            }
            if (keyword) {
                std::string k = keyword;
                // Looks for the keyword at the start or between blanks, so that a qualifier in
                // front of it does not cause a second one.
                bool present = text.compare(0, k.size() + 1, k + " ") == 0 ||
                    text.find(" " + k + " ") != std::string::npos;
                if (!present) out += k + " ";
            }
        }
    }
    if (funcPtrForm && isPdbFuncPtrType(t)) {
        // The text of the whole type reads "void * *" for void *(*)(void *):
        // a return type with a '*' of its own is written from the function's
        // return type (without the keyword found above for a tag).
        DbType* fn = t->variant() == T_POINTER ? t->baseType() : nullptr;
        std::string ret = fn && fn->variant() == T_FUNCTION ? typeText(fn->baseType(), 0, 0) : std::string();
        // For void *(*)(void *), ret is "void * " and the result "void * (*)() ". Cutting the
        // whole text at its first '*' would lose the pointer in the return type; without one, as
        // in "int *", the cut leaves "int ".
        if (ret.find('*') != std::string::npos)
            out = ret;
        else
            out += text.substr(0, text.find('*'));
        out += "(*)()";
    } else {
        out += text;
    }
    out += " ";
    return out;
}

void unparseType(std::string* buf, DbType* t, int activeForm, int funcPtrForm) {
    buf->append(typeText(t, activeForm, funcPtrForm));
}

std::string unparseStmt(DbStatement* s) {
    if (!s) return std::string();
    ensureUnparser();
    Reset_Unparser2(10000);
    const char* p = s->unparsedText();
    return p ? p : "";
}

void unparseConst(std::string* buf, DbExpression* e) {
    if (!e) return;
    ensureUnparser();
    Reset_Unparser2(200);
    const char* p = e->unparsedText();
    if (p) buf->append(p);
}

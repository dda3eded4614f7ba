#include "translator/ast/Declaration.h"

#include "pdb/classes/dbclasses.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/FeatureMacros.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/symbols/TypeText.h"
#include "translator/ast/unparse/Unparser.h"

void DeclSpec::unparse(std::string* buf, UnparseState&) {
    if (!buf) internalError("a specifier is written only into a text");
    if (Unparser::ofRun().nLevel != 0) {
        if (attributes & DECL_SPEC_PUBLIC)
            buf->append("public: ");
        else if (attributes & DECL_SPEC_PRIVATE)
            buf->append("private: ");
        else if (attributes & DECL_SPEC_PROTECTED)
            buf->append("protected: ");
    }
    if (attributes & DECL_SPEC_EXTERN) buf->append("extern ");
    if (attributes & DECL_SPEC_STATIC) buf->append("static ");
    if (attributes & DECL_SPEC_INLINE) buf->append("inline ");
    if (attributes & DECL_SPEC_FRIEND) buf->append("friend ");
    if (!type) return;
    int active = isActive();
    std::string text = typeText(getPdbFundType(type, 1), active, 0);
    // typedef stays first (gcc warns of a typedef after a qualifier).
    if (active && constPointee) text.insert(text.compare(0, 8, "typedef ") == 0 ? 8 : 0, "const ");
    buf->append(text);
}

std::string Declaration::unparsedText() {
    std::string text;
    UnparseState us;
    unparse(&text, us);
    return text;
}

std::string Declaration::specText(UnparseState& us) {
    if (isNull()) return "(Null Declaration)";
    // An inactive declaration keeps its floating type.
    if (isInactive() && !pSpec->isNull()) pSpec->setInactive();
    std::string text;
    pSpec->unparse(&text, us);
    return text;
}

void Declaration::unparse(std::string* buf, UnparseState& us) {
    Unparser::outSpace(buf, "%s", specText(us).c_str());
}

// A static object of a header of the user's is written into the unit
// itself, where the compiler warns of one the unit does not use (it does
// not in a header, and the translation may have dropped its const).
static void markUnusedFromHeader(std::string* buf, Declaration& d, DeclaratorList& declarators) {
    if (!d.isFlag(NODE_FROM_HEADER) || d.pSpec->isNull() || !(d.pSpec->attributes & DECL_SPEC_STATIC) ||
        declarators.isNull() || declarators.getDecl(0) == nullptr)
        return;
    Unparser::outAppend(buf, "#if defined(__GNUC__)\n__attribute__((__unused__))\n#endif\n");
}

void VarDeclaration::unparse(std::string* buf, UnparseState& us) {
    markUnusedFromHeader(buf, *this, *pDeclarators);
    std::string text;
    Declarator* first = pDeclarators->getDecl(0);
    if (first && first->getSymbol() && first->getName() == "...") {
        text = " ...";
    } else {
        // A member, a declared function's result or a parameter of a pointer
        // to function never passes the augmentation of variables: its const
        // pointee is found here.
        markConstPointee();
        text = specText(us);
        text += ' ';
        int saved = us.setFlags(UNPARSE_DECLARATOR_LIST);
        pDeclarators->unparse(&text, us);
        us.restoreFlags(saved);
    }
    Unparser::outSeplnAppend(buf, "%s", text.c_str());
}

std::string RegularDeclaration::typeNameText(UnparseState& us) {
    markConstPointee();
    std::string text = specText(us);
    int saved = us.setFlags(UNPARSE_DECLARATOR_LIST);
    pDeclarators->unparse(&text, us);
    us.restoreFlags(saved);
    return text;
}

void CompoundTypeDeclaration::unparse(std::string* buf, UnparseState& us) {
    markUnusedFromHeader(buf, *this, *pDeclarators);
    Declaration::unparse(buf, us);
    int inClass = us.setFlags(UNPARSE_IN_CLASS);
    // A type defined without members keeps its braces: without them it
    // would only be declared.
    if (!pMembers->isNull()) pMembers->unparse(buf, us);
    us.restoreFlags(inClass);
    std::string text;
    int saved = us.setFlags(UNPARSE_DECLARATOR_LIST);
    pDeclarators->unparse(&text, us);
    us.restoreFlags(saved);
    Unparser::outSeplnAppend(buf, "%s", text.c_str());
}

void EnumDeclaration::unparse(std::string* buf, UnparseState&) { Unparser::outPdbStmt(buf, pdbStmt); }

void ExternLanguageDeclaration::unparse(std::string* buf, UnparseState& us) {
    Unparser::outln(buf, "extern \"%s\"", static_cast<const char*>(languageName));
    pBody->unparse(buf, us);
}

void CommentDeclaration::unparse(std::string* buf, UnparseState&) {
    Unparser::outln(buf, "%s", static_cast<const char*>(comment));
}

void StringDeclaration::unparse(std::string* buf, UnparseState&) {
    // In a parameter list (written on one line) the text is one parameter
    // and, like the others, is followed by the list's separator.
    if (Unparser::ofRun().lnMode == 0) {
        Unparser::outSeplnAppend(buf, "%s", static_cast<const char*>(text));
        return;
    }
    // The unit's own definition of a name the generated header defines
    // (M_PI, HUGE_VAL in a unit without math.h) replaces the header's, as
    // the original's has no other: undefined first, it draws no warning.
    // The code is written with the macros replaced, so no value changes.
    const auto* header = Unparser::ofRun().headerMacros;
    std::string name =
        header != nullptr ? FeatureMacros::definedName(static_cast<const char*>(text)) : std::string();
    if (!name.empty() && header->count(name)) Unparser::outln(buf, "#undef %s", name.c_str());
    Unparser::outln(buf, "%s", static_cast<const char*>(text));
    const char* line = text;
    if (!buf && pdbStmt && line && line[0] == '#')
        noteDefinePlaces(Unparser::ofRun().definePlaces, line, sourcePlace(pdbStmt));
}

void IncludeDeclaration::unparse(std::string* buf, UnparseState&) {
    if (includeLine.length() == 0) return;
    Unparser::outln(buf, "%s", static_cast<const char*>(includeLine));
    if (buf) return;
    // The header's own directives are in force past the line as well.
    for (Declaration* d = &pDecls->first(); !d->isNull(); d = &pDecls->next(*d)) {
        if (d->isA() != ISA_STRING_DECLARATION || d->isDecl() || !d->pdbStmt) continue;
        noteIncludedDirectives(Unparser::ofRun().definePlaces, static_cast<const char*>(includeLine),
                               static_cast<const char*>(static_cast<StringDeclaration*>(d)->text),
                               sourcePlace(d->pdbStmt));
    }
}

// cursor_dump: every cursor of a file as the parser's C interface gives it,
// one line each, with what c2pdb asks of it (kind, spelling, location,
// extent, types, the declaration it names), then the file's tokens and the
// parse's diagnostics. Built once over the shared library and once over
// c2pdb's own layer; the two outputs are compared on every input of the
// suites (scripts/same-cursors) and on the fixtures of c2pdb_cindex_oracle.
// A question c2pdb starts asking of the interface belongs in the dump too,
// so that the comparison covers the layer's answer to it.
//
//   cursor_dump [-C] FILE
#include <clang-c/Index.h>

#include <stdio.h>
#include <string.h>

#include <string>

static std::string str(CXString s) {
    const char* c = clang_getCString(s);
    std::string r = c ? c : "";
    clang_disposeString(s);
    return r;
}

static std::string where(CXSourceLocation loc) {
    CXFile f = nullptr;
    unsigned line = 0, col = 0, off = 0;
    clang_getSpellingLocation(loc, &f, &line, &col, &off);
    unsigned pl = 0, pc = 0;
    CXString pf;
    clang_getPresumedLocation(loc, &pf, &pl, &pc);
    return std::to_string(line) + ":" + std::to_string(col) + "@" + std::to_string(off) +
        (f ? "" : "(nofile)") + "[" + str(pf) + ":" + std::to_string(pl) + ":" + std::to_string(pc) + "]" +
        (clang_Location_isInSystemHeader(loc) ? "S" : "");
}

// The parts of a type two levels down: the shared library fails on some
// deeper parts of the C++ library's dependent types.
static std::string type_text(CXType t, int depth = 0) {
    std::string s = std::to_string(t.kind) + "'" + str(clang_getTypeSpelling(t)) + "'";
    if (t.kind == CXType_Invalid || depth == 2) return s;
    if (clang_isConstQualifiedType(t)) s += "c";
    if (clang_isVolatileQualifiedType(t)) s += "v";
    CXType p = clang_getPointeeType(t);
    if (p.kind != CXType_Invalid) s += " ptr(" + type_text(p, depth + 1) + ")";
    CXType e = clang_getArrayElementType(t);
    if (e.kind != CXType_Invalid)
        s += " elem(" + type_text(e, depth + 1) + ")[" + std::to_string(clang_getArraySize(t)) + "]";
    CXType r = clang_getResultType(t);
    if (r.kind != CXType_Invalid) {
        s += " fn(" + type_text(r, depth + 1) + ";";
        int n = clang_getNumArgTypes(t);
        for (int i = 0; i < n; i++) s += type_text(clang_getArgType(t, (unsigned)i), depth + 1) + ",";
        s += std::to_string(n) + (clang_isFunctionTypeVariadic(t) ? "..." : "") + ")";
    }
    std::string tn = str(clang_getTypedefName(t));
    if (!tn.empty()) s += " typedef(" + tn + ")";
    CXType nt = clang_Type_getNamedType(t);
    if (nt.kind != CXType_Invalid) s += " named(" + std::to_string(nt.kind) + ")";
    CXCursor d = clang_getTypeDeclaration(t);
    if (!clang_Cursor_isNull(d)) s += " decl(" + std::to_string(clang_getCursorKind(d)) + ")";
    return s;
}

static void dump(CXCursor c, int depth) {
    CXCursorKind k = clang_getCursorKind(c);
    std::string line(depth, ' ');
    line +=
        std::to_string(k) + " '" + str(clang_getCursorSpelling(c)) + "' " + where(clang_getCursorLocation(c));
    CXSourceRange r = clang_getCursorExtent(c);
    line += " ext=" + where(clang_getRangeStart(r)) + "-" + where(clang_getRangeEnd(r));
    CXType t = clang_getCursorType(c);
    line += " type=" + type_text(t);
    if (t.kind != CXType_Invalid) line += " canon=" + type_text(clang_getCanonicalType(t));
    CXCursor ref = clang_getCursorReferenced(c);
    if (!clang_Cursor_isNull(ref) && !clang_equalCursors(ref, c))
        line +=
            " ref=" + std::to_string(clang_getCursorKind(ref)) + "@" + where(clang_getCursorLocation(ref));
    if (clang_isDeclaration(k)) {
        line += " def=" + std::to_string(clang_isCursorDefinition(c));
        CXCursor def = clang_getCursorDefinition(c);
        if (!clang_Cursor_isNull(def)) line += "@" + where(clang_getCursorLocation(def));
        CXCursor can = clang_getCanonicalCursor(c);
        line += " canon@" + where(clang_getCursorLocation(can));
        CXCursor sp = clang_getCursorSemanticParent(c);
        line += " parent=" + std::to_string(clang_getCursorKind(sp));
        line += " inv=" + std::to_string(clang_isInvalidDeclaration(c));
        line += " sc=" + std::to_string(clang_Cursor_getStorageClass(c));
        line += " anon=" + std::to_string(clang_Cursor_isAnonymous(c));
        line += " args=" + std::to_string(clang_Cursor_getNumArguments(c));
        line += " tls=" + std::to_string(clang_getCursorTLSKind(c));
        line += " acc=" + std::to_string(clang_getCXXAccessSpecifier(c));
        if (k == CXCursor_FieldDecl)
            line += " bits=" + std::to_string(clang_getFieldDeclBitWidth(c)) +
                " off=" + std::to_string(clang_Cursor_getOffsetOfField(c));
        if (k == CXCursor_EnumConstantDecl)
            line += " val=" + std::to_string(clang_getEnumConstantDeclValue(c));
        if (k == CXCursor_EnumDecl) line += " int=" + type_text(clang_getEnumDeclIntegerType(c));
        if (k == CXCursor_TypedefDecl || k == CXCursor_TypeAliasDecl)
            line += " under=" + type_text(clang_getTypedefDeclUnderlyingType(c));
        if (k == CXCursor_StructDecl || k == CXCursor_UnionDecl)
            line += " align=" + std::to_string(clang_Type_getAlignOf(t));
        if (k == CXCursor_CXXMethod || k == CXCursor_Constructor)
            line += " m=" + std::to_string(clang_CXXMethod_isVirtual(c)) +
                std::to_string(clang_CXXMethod_isStatic(c)) + std::to_string(clang_CXXMethod_isConst(c)) +
                std::to_string(clang_CXXMethod_isDefaulted(c)) +
                std::to_string(clang_CXXConstructor_isCopyConstructor(c)) +
                std::to_string(clang_CXXConstructor_isMoveConstructor(c));
    }
    if (k == CXCursor_IntegerLiteral || k == CXCursor_CharacterLiteral) {
        CXEvalResult ev = clang_Cursor_Evaluate(c);
        if (ev == nullptr)
            line += " eval=none";
        else {
            line += " eval=" + std::to_string(clang_EvalResult_getAsLongLong(ev)) + "/" +
                std::to_string(clang_EvalResult_getAsUnsigned(ev));
            clang_EvalResult_dispose(ev);
        }
    }
    if (k == CXCursor_CallExpr) line += " args=" + std::to_string(clang_Cursor_getNumArguments(c));
    puts(line.c_str());
    struct Depth {
        int depth;
    } d = {depth + 1};
    clang_visitChildren(
        c,
        [](CXCursor child, CXCursor, CXClientData data) {
            dump(child, static_cast<Depth*>(data)->depth);
            return CXChildVisit_Continue;
        },
        &d);
}

int main(int argc, char** argv) {
    bool cxx = argc == 3 && strcmp(argv[1], "-C") == 0;
    if (argc != (cxx ? 3 : 2)) {
        fprintf(stderr, "usage: cursor_dump [-C] FILE\n");
        return 2;
    }
    const char* file = argv[argc - 1];
    // c2pdb's arguments (main.cpp), without its prelude file.
    const char* c_args[] = {"-x", "c", "-std=gnu11", "-ferror-limit=0"};
    const char* cxx_args[] = {"-x", "c++", "-std=gnu++17", "-ferror-limit=0", "-Wno-writable-strings"};
    CXIndex index = clang_createIndex(0, 0);
    CXTranslationUnit tu = nullptr;
    if (clang_parseTranslationUnit2(index, file, cxx ? cxx_args : c_args, cxx ? 5 : 4, nullptr, 0,
                                    CXTranslationUnit_KeepGoing, &tu) != CXError_Success) {
        fprintf(stderr, "cursor_dump: cannot parse %s\n", file);
        return 1;
    }
    dump(clang_getTranslationUnitCursor(tu), 0);

    CXFile f = clang_getFile(tu, file);
    size_t size = 0;
    clang_getFileContents(tu, f, &size);
    CXSourceRange whole = clang_getRange(clang_getLocationForOffset(tu, f, 0),
                                         clang_getLocationForOffset(tu, f, (unsigned)size));
    CXToken* toks = nullptr;
    unsigned n = 0;
    clang_tokenize(tu, whole, &toks, &n);
    printf("tokens %u\n", n);
    for (unsigned i = 0; i < n; i++) {
        CXSourceRange e = clang_getTokenExtent(tu, toks[i]);
        printf("%d '%s' %s-%s\n", (int)clang_getTokenKind(toks[i]),
               str(clang_getTokenSpelling(tu, toks[i])).c_str(),
               where(clang_getTokenLocation(tu, toks[i])).c_str(), where(clang_getRangeEnd(e)).c_str());
    }
    clang_disposeTokens(tu, toks, n);

    for (unsigned i = 0, nd = clang_getNumDiagnostics(tu); i < nd; i++) {
        CXDiagnostic d = clang_getDiagnostic(tu, i);
        printf("diag %d %s %s\n", (int)clang_getDiagnosticSeverity(d),
               where(clang_getDiagnosticLocation(d)).c_str(), str(clang_getDiagnosticSpelling(d)).c_str());
        clang_disposeDiagnostic(d);
    }
    clang_disposeTranslationUnit(tu);
    clang_disposeIndex(index);
    return 0;
}

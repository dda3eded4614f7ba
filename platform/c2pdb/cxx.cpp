// c2pdb: what the C++ mode (cxx2pdb) adds: linkage blocks, classes and
// their members, constructors, references and the refusals of what the
// database cannot hold in C++ terms.
#include "Parser.h"

namespace c2pdb {

// The language of a linkage specification, extern "C" { ... } or
// extern "C" decl: "C" or "C++"; empty for any other cursor. libclang
// shows these as unexposed declarations: they are told by their tokens.
std::string Parser::linkage_of(CXCursor c)
{
    CXCursorKind k = clang_getCursorKind(c);
    if (k != CXCursor_UnexposedDecl && k != CXCursor_LinkageSpec)
        return "";
    std::pair<const Token *, const Token *> span = token_span(c);
    if (span.second - span.first < 2 || span.first[0].text != "extern")
        return "";
    const std::string &lang = span.first[1].text;
    if (lang == "\"C\"")
        return "C";
    if (lang == "\"C++\"")
        return "C++";
    return "";
}

// The top-level declarations to convert, with the C declarations inside
// the extern "C" blocks of system headers in their place, kept as in C;
// namespaces, templates, extern "C++" blocks and classes of system headers
// are left out.
void Parser::system_linkage(CXCursor c, std::vector<CXCursor> &decls)
{
    if (!cxx_ || !is_system(c)) {
        decls.push_back(c);
        return;
    }
    std::string lang = linkage_of(c);
    if (lang == "C") {
        for (CXCursor d : children(c))
            system_linkage(d, decls);
        return;
    }
    if (!lang.empty())
        return;
    switch (clang_getCursorKind(c)) {
    case CXCursor_Namespace:
    case CXCursor_NamespaceAlias:
    case CXCursor_ClassTemplate:
    case CXCursor_ClassTemplatePartialSpecialization:
    case CXCursor_FunctionTemplate:
    case CXCursor_ClassDecl:
    case CXCursor_UsingDirective:
    case CXCursor_UsingDeclaration:
    case CXCursor_TypeAliasDecl:
    case CXCursor_TypeAliasTemplateDecl:
    case CXCursor_CXXMethod:
    case CXCursor_Constructor:
    case CXCursor_Destructor:
    case CXCursor_ConversionFunction:
    case CXCursor_UnexposedDecl:
        return;
    default:
        decls.push_back(c);
    }
}

} // namespace c2pdb

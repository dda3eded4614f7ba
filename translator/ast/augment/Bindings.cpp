#include "translator/ast/augment/Bindings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "lib/Messages.h"
#include "oxr/Module.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/TreeState.h"
#include "translator/driver/RunView.h"
#include "translator/ast/Program.h"

namespace {

const char* const keys[] = {"typename", "decltype", "scope", "type", "default", "shape"};

// The words of text between runs of the separator characters, in order.
std::vector<std::string> words(const std::string& text, const char* separators) {
    std::vector<std::string> out;
    size_t start = 0;
    while ((start = text.find_first_not_of(separators, start)) != std::string::npos) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end;
    }
    return out;
}

// The key=value words of a binding value; a later word replaces an earlier
// value of its key, an absent key reads empty.
std::map<std::string, std::string> parseSpec(const char* spec) {
    std::map<std::string, std::string> values;
    std::string text = spec ? spec : "";
    for (const std::string& word : words(text, " \t")) {
        size_t eq = word.find('=');
        bool known = false;
        if (eq != std::string::npos)
            for (const char* k : keys) known = known || (strlen(k) == eq && word.compare(0, eq, k) == 0);
        if (!known) fatal("Module error!  incorrect type format: %s", text.c_str());
        values[word.substr(0, eq)] = word.substr(eq + 1);
    }
    for (const char* k : keys) values.emplace(k, "");
    return values;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A default is pasted into a #define of the header or an assignment.
void checkDefault(const char* name, const std::string& text) {
    if (!text.empty() && !isCConstant(text.c_str()))
        fatal("Module error: the default of %s, \"%s\", is not a C constant", name, text.c_str());
}

void checkIdentifier(const char* what, const char* name) {
    if (!isCIdentifier(name)) fatal("Module error: the %s \"%s\" is not a C identifier", what, name);
}

TypeSpec* findType(OXRDList& typeSpecs, const char* name) {
    OXRDListIterator it(typeSpecs);
    while (it) {
        TypeSpec* t = static_cast<TypeSpec*>(it++);
        if (*t == name) return t;
    }
    return nullptr;
}

std::string format(const char* f, const std::string& a) {
    std::string s = f;
    size_t p;
    std::string out;
    size_t from = 0;
    while ((p = s.find("%s", from)) != std::string::npos) {
        out += s.substr(from, p - from) + a;
        from = p + 2;
    }
    return out + s.substr(from);
}

} // namespace

bool isCIdentifier(const char* text) {
    if (!text || !*text || isdigit(static_cast<unsigned char>(*text))) return false;
    for (const char* p = text; *p; ++p)
        if (!isalnum(static_cast<unsigned char>(*p)) && *p != '_') return false;
    return true;
}

namespace {

// Moves p past an integer or floating constant (suffixes included);
// false when there is none at p.
bool skipNumber(const char*& p) {
    const char* s = p;
    bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    if (hex) s += 2;
    auto digit = [hex](char c) {
        return hex ? isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
    };
    bool digits = false, point = false, exponent = false;
    for (; digit(*s); ++s) digits = true;
    if (*s == '.') {
        point = true;
        for (++s; digit(*s); ++s) digits = true;
    }
    if (!digits) return false;
    if (hex ? (*s == 'p' || *s == 'P') : (*s == 'e' || *s == 'E')) {
        exponent = true;
        ++s;
        if (*s == '+' || *s == '-') ++s;
        if (!isdigit(static_cast<unsigned char>(*s))) return false;
        while (isdigit(static_cast<unsigned char>(*s))) ++s;
    }
    if (hex && point && !exponent) return false;
    if (point || exponent) {
        if (*s && strchr("fFlL", *s)) ++s;
    } else {
        bool isUnsigned = *s == 'u' || *s == 'U';
        if (isUnsigned) ++s;
        if (*s == 'l' || *s == 'L') s += s[1] == s[0] ? 2 : 1;
        if (!isUnsigned && (*s == 'u' || *s == 'U')) ++s;
    }
    p = s;
    return true;
}

// Moves p past a character constant or string literal opened by quote
// (after an optional encoding prefix); false when there is none at p.
bool skipQuoted(const char*& p, char quote) {
    const char* s = p;
    if (s[0] == 'u' && s[1] == '8' && quote == '"')
        s += 2;
    else if (*s == 'L' || *s == 'u' || *s == 'U')
        ++s;
    if (*s != quote) return false;
    const char* first = ++s;
    for (; *s != quote; ++s) {
        if (*s == '\0' || *s == '\n' || *s == '\r') return false;
        if (*s == '\\' && *++s == '\0') return false;
    }
    if (quote == '\'' && s == first) return false;
    p = s + 1;
    return true;
}

} // namespace

bool isCConstant(const char* text) {
    if (!text || !*text) return false;
    const char* p = text;
    if (*p == '-') ++p;
    if (skipNumber(p) || (p == text && skipQuoted(p, '\''))) return *p == '\0';
    if (p != text || !skipQuoted(p, '"')) return false;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0') return true;
        if (!skipQuoted(p, '"')) return false;
    }
}

TypeSpec::TypeSpec(const char* name, const char* spec) : OXRString(name) {
    std::map<std::string, std::string> v = parseSpec(spec);
    const std::string& scope = v["scope"];
    if (!contains(scope, "local") && !contains(scope, "function") && !contains(scope, "global"))
        fatal("Module error: unknown AD_TYPE_%s binding scope value: %s", name, scope.c_str());
    const std::string& type = v["type"];
    if (contains(type, "integer"))
        cType = "int ";
    else if (contains(type, "float"))
        cType = "double ";
    else if (contains(type, "active"))
        cType = "DERIV_TYPE ";
    else if (contains(type, "void"))
        cType = "void ";
    else
        fatal("Module error: unknown AD_TYPE_%s binding type value: %s", name, type.c_str());
    const std::string& shape = v["shape"];
    if (contains(shape, "array")) {
        std::string suffix;
        size_t start = shape.find(',');
        while (start != std::string::npos) {
            size_t end = shape.find(',', start + 1);
            std::string dim =
                shape.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
            // A dimension is pasted between brackets of a declaration.
            if (dim.empty() || dim.find_first_of("[];{}\n\r") != std::string::npos)
                fatal("Module error: unknown AD_TYPE_%s binding shape value: %s", name, shape.c_str());
            suffix = "[" + dim + "]" + suffix;
            ++dimensions;
            start = end;
        }
        arraySuffix = suffix.c_str();
    } else if (contains(shape, "pointer")) {
        pointerMark = "*";
    } else if (!contains(shape, "scalar")) {
        fatal("Module error: unknown AD_TYPE_%s binding shape value: %s", name, shape.c_str());
    }
}

OXR_DeclSpec::OXR_DeclSpec(const char* name, const char* spec, OXRDList& typeSpecs)
    : OXRString(name), typeSpec(nullptr), kind(DECL_KIND_DERIV) {
    std::map<std::string, std::string> v = parseSpec(spec);
    const std::string& decltype_ = v["decltype"];
    if (contains(decltype_, "var"))
        kind = DECL_KIND_VAR;
    else if (contains(decltype_, "const"))
        kind = DECL_KIND_CONST;
    else if (contains(decltype_, "deriv"))
        kind = DECL_KIND_DERIV;
    else
        fatal("Module error: unknown declaration type: %s", decltype_.c_str());
    typeSpec = findType(typeSpecs, v["typename"].c_str());
    if (!typeSpec) fatal("Module error: typename \"%s\" undeclared", v["typename"].c_str());
    defaultValue = v["default"].c_str();
}

namespace {

// What the returned bindings say, read and checked: all that the writing
// of the pieces needs besides the run's options.
struct ReadBindings {
    OXRList fields{LIST_OWNS_ELEMENTS}; // OXR_DeclSpec: the derivative type's fields
    OXRList vars{LIST_OWNS_ELEMENTS}; // OXR_DeclSpec: globals of the main unit
    OXRList consts{LIST_OWNS_ELEMENTS}; // OXR_DeclSpec: constants of the header
    std::string headerName, initFunc, finalFunc;
    std::string initArgs; // "arg0,arg1...", the init function's arguments
    std::string initParams; // their declarations, comma-separated
};

// AD_INIT_FUNC_ARGS: comma-separated type names, parameters argK of those
// types.
void readInitArgs(const char* value, OXRDList& typeSpecs, ReadBindings& b) {
    b.initArgs.clear();
    b.initParams.clear();
    int k = 0;
    for (const std::string& typeName : words(value, ",")) {
        TypeSpec* t = findType(typeSpecs, typeName.c_str());
        if (!t) fatal("Module error! type name not defined: %s", typeName.c_str());
        std::string arg = "arg" + std::to_string(k++);
        std::string param = std::string(t->cType) + " " + static_cast<const char*>(t->pointerMark) + arg +
            static_cast<const char*>(t->arraySuffix);
        b.initArgs += (b.initArgs.empty() ? "" : ",") + arg;
        b.initParams += (b.initParams.empty() ? "" : ",") + param;
    }
}

void checkDefaults(const OXRList& decls) {
    OXRListIterator it(decls);
    while (it) {
        OXR_DeclSpec* d = static_cast<OXR_DeclSpec*>(it++);
        checkDefault(*d, static_cast<const char*>(d->defaultValue));
    }
}

// The returned bindings in file order; the types are appended to typeSpecs.
// Ends the run at the first binding in error.
void readBindings(OXRList& returned, OXRDList& typeSpecs, ReadBindings& b) {
    OXRListIterator it(returned);
    while (it) {
        StringPair* p = static_cast<StringPair*>(it++);
        const char* name = *p;
        const char* value = p->getValue();
        if (*p == AD_OXR_VERSION || *p == AD_DERIV_ORDER || *p == AD_PREFIX || *p == AD_GENERATE_MPI)
            continue;
        auto rest = [&](const char* prefix) -> const char* {
            return strncmp(name, prefix, strlen(prefix)) == 0 ? name + strlen(prefix) : nullptr;
        };
        const char* r;
        if ((r = rest("AD_TYPE_"))) {
            if (!*r) fatal("Module error: a type binding without a type name: %s", name);
            typeSpecs.add(new TypeSpec(r, value));
        } else if ((r = rest("AD_DERIV_"))) {
            checkIdentifier("derivative field", r);
            b.fields.add(new OXR_DeclSpec(r, (std::string("decltype=deriv ") + value).c_str(), typeSpecs));
        } else if ((r = rest("AD_VAR_"))) {
            checkIdentifier("global variable", r);
            b.vars.add(new OXR_DeclSpec(r, (std::string("decltype=var ") + value).c_str(), typeSpecs));
        } else if ((r = rest("AD_CONST_"))) {
            checkIdentifier("constant", r);
            b.consts.add(new OXR_DeclSpec(r, (std::string("decltype=const ") + value).c_str(), typeSpecs));
        } else if (rest(AD_HEADER)) {
            b.headerName = value;
            if (b.headerName.find_first_of("\"\\\n\r") != std::string::npos)
                fatal("Module error: the header name \"%s\" cannot be included", value);
        } else if (rest(AD_INIT_FUNC_ARGS)) {
            readInitArgs(value, typeSpecs, b);
        } else if (rest(AD_INIT_FUNC)) {
            b.initFunc = value;
            if (!b.initFunc.empty()) checkIdentifier("init function", value);
        } else if (rest(AD_FINAL_FUNC)) {
            b.finalFunc = value;
            if (!b.finalFunc.empty()) checkIdentifier("final function", value);
        }
    }
    // The constants' defaults first: the header names them before the
    // globals.
    checkDefaults(b.consts);
    checkDefaults(b.vars);
}

void writeConstants(const OXRList& consts, std::vector<std::string>& h) {
    OXRListIterator ci(consts);
    while (ci) {
        OXR_DeclSpec* c = static_cast<OXR_DeclSpec*>(ci++);
        std::string n = static_cast<const char*>(*c);
        std::string d = static_cast<const char*>(c->defaultValue);
        if (!d.empty())
            h.push_back("#if !defined(" + n + ") \n#define " + n + " " + d + "\n#endif\n");
        else
            h.push_back("#if !defined(" + n + ") \n#error Please define the following name: " + n +
                        "\n#endif");
    }
}

// The fields' declarations, one line each, for the body of a struct.
std::string fieldLines(const OXRList& fields) {
    std::string s;
    OXRListIterator fi(fields);
    while (fi) {
        OXR_DeclSpec* f = static_cast<OXR_DeclSpec*>(fi++);
        TypeSpec* t = f->typeSpec;
        s += std::string("\t") + static_cast<const char*>(t->cType) + " " +
            static_cast<const char*>(t->pointerMark) + static_cast<const char*>(*f) +
            static_cast<const char*>(t->arraySuffix) + ";\n";
    }
    return s;
}

// One accessor macro per field: `many` for fields of more than one
// dimension, else `one`, each with the field's name for every %s.
void writeFieldMacros(const OXRList& fields, const char* many, const char* one, std::vector<std::string>& h) {
    OXRListIterator fi(fields);
    while (fi) {
        OXR_DeclSpec* f = static_cast<OXR_DeclSpec*>(fi++);
        h.push_back(format(f->typeSpec->dimensions > 1 ? many : one, static_cast<const char*>(*f)));
    }
}

// The derivative type, its accessors and the initializer of active
// constants, for the map model of the run.
void writeDerivType(const OXRList& fields, const HeaderOptions& options, HeaderPieces& out) {
    std::vector<std::string>& h = out.header;
    // Every accessor expands to one parenthesized expression, and takes its
    // argument in parentheses: generated code applies ++, -- and & to
    // them, and passes them *p (DERIV_val(*a)-- steps the value, not a).
    if (options.assoc) {
        // Written with their ';': each statement is a line of its own, and
        // the macros expand to a call. The keys go to the map as integers:
        // generated code asks for the derivative of a variable before its
        // first assignment, and compilers take a pointer to it passed to a
        // function that is not inlined (at -O0) for a read of it.
        out.initStmts.push_back("AD_INIT_MAP();");
        out.finalStmts.push_back("AD_CLEANUP_MAP();");
        h.push_back(
            "#define AD_INIT_MAP() ad_map_init(sizeof(DERIV_OBJ_TYPE),0,0,0)\n"
            "#define AD_CLEANUP_MAP() ad_map_cleanup()\n"
            "#define AD_GET_DERIV_OBJ(x) ((DERIV_OBJ_TYPE*)ad_map_get_at((uintptr_t)&(x)))\n"
            "#define AD_FREE_DERIV_OBJ(x) ad_map_free_at((uintptr_t)(x))\n"
            "#define AD_FREE_DERIV_OBJS(p,n) ad_map_free_range_at((uintptr_t)(p),n)\n"
            "#define AD_MAP_CALLOC(n,size) ad_map_calloc(n,size)\n"
            "#include \"run-map.h\"\n"
            "typedef double DERIV_TYPE;\ntypedef struct {\n" +
            fieldLines(fields) + "} DERIV_OBJ_TYPE;\n");
        h.push_back("#define DERIV_val(a) (a)\n");
        writeFieldMacros(fields, "#define DERIV_%s(a) ((void*)AD_GET_DERIV_OBJ(a)->%s)\n",
                         "#define DERIV_%s(a) (AD_GET_DERIV_OBJ(a)->%s)\n", h);
        h.push_back("#define _FLOAT_INITIALIZER_(x) (x)\n");
        return;
    }
    h.push_back(
        "#define AD_INIT_MAP()\n#define AD_CLEANUP_MAP()\n"
        "#define AD_GET_DERIV_OBJ(x) ((void*)(&(x).value+1))\n#define AD_FREE_DERIV_OBJ(x)\n"
        "#define AD_FREE_DERIV_OBJS(p,n)\n"
        "typedef struct {\n\tdouble value;\n" +
        fieldLines(fields) + "} DERIV_TYPE;\n");
    h.push_back("#define DERIV_val(a) ((a).value)\n");
    writeFieldMacros(fields, "#define DERIV_%s(a) ((void*)(a).%s)\n", "#define DERIV_%s(a) ((a).%s)\n", h);
    // Every field written with the braces of its dimensions, so that
    // -Wmissing-braces and -Wmissing-field-initializers stay quiet.
    std::string init = "#define _FLOAT_INITIALIZER_(x) { x";
    OXRListIterator fi(fields);
    while (fi) {
        const char* dims = static_cast<const char*>(static_cast<OXR_DeclSpec*>(fi++)->typeSpec->arraySuffix);
        size_t depth = std::count(dims, dims + std::strlen(dims), '[');
        init += ", " + std::string(depth, '{') + " 0 " + std::string(depth, '}');
    }
    h.push_back(init + " }\n");
}

// The globals: defined once, in the main unit, and set to their defaults
// by the init function; every unit that includes the header only declares
// them.
void writeGlobals(const OXRList& vars, HeaderPieces& out) {
    OXRListIterator vi(vars);
    while (vi) {
        OXR_DeclSpec* v = static_cast<OXR_DeclSpec*>(vi++);
        TypeSpec* t = v->typeSpec;
        std::string n = static_cast<const char*>(*v);
        std::string line = std::string(t->cType) + " " + static_cast<const char*>(t->pointerMark) + n +
            static_cast<const char*>(t->arraySuffix) + ";\n";
        out.mainDecls.push_back(line);
        out.header.push_back("extern " + line);
        std::string d = static_cast<const char*>(v->defaultValue);
        if (!d.empty()) out.initStmts.push_back(n + " = " + d + ";\n");
    }
}

// The pieces of what was read, in the order they are handed over.
void writePieces(const ReadBindings& b, const HeaderOptions& options, HeaderPieces& out) {
    std::vector<std::string>& h = out.header;
    h.push_back("#if !defined(AD_DERIV_H)\n#define AD_DERIV_H\n");
    h.push_back("typedef double InactiveDouble;\ntypedef float InactiveFloat;\n");
    writeConstants(b.consts, h);
    writeDerivType(b.fields, options, out);
    // The wrapper of a library function used as a value is defined in every
    // unit that uses it, and is one function of the program, as the library
    // function is: pointers to it compare equal whatever unit took them.
    // Under -t a library function that a unit declares itself is defined
    // there as a call of the library's, which the program's own definition
    // in another unit replaces at the link.
    h.push_back(
        "#if defined(__cplusplus)\n#define AD_ONE_DEFINITION inline\n"
        "#elif defined(__GNUC__)\n#define AD_ONE_DEFINITION __attribute__((weak))\n"
        "#else\n#define AD_ONE_DEFINITION\n#endif\n"
        "#if defined(__GNUC__)\n#define AD_WEAK_DEFINITION __attribute__((weak))\n"
        "#else\n#define AD_WEAK_DEFINITION\n#endif\n");

    // The declaration of AD_Init states the parameters its definition gets.
    bool params = !b.initFunc.empty() && !b.initParams.empty() && options.specialFuncs;
    std::string initDecl = "void " + options.prefix + "AD_Init(";
    if (options.mpi)
        initDecl += std::string("int*,char***") + (params ? "," + b.initParams : "");
    else if (params)
        initDecl += b.initParams;
    h.push_back(initDecl + ");");
    h.push_back("void " + options.prefix + "AD_Final();");
    if (!b.headerName.empty()) h.push_back("#include \"" + b.headerName + ".h\"\n");
    // Converted intrinsic calls use the macros of this header, also in
    // units that never include math.h.
    if (options.intrinsics) h.push_back("#include \"pdfunlib.h\"\n");
    if (!b.initFunc.empty()) {
        out.initStmts.push_back(b.initFunc + (options.mpi ? "(pargc,pargv);\n" : "(" + b.initArgs + ");\n"));
        if (!b.initParams.empty()) out.initParams.push_back(b.initParams);
    }
    if (!b.finalFunc.empty()) out.finalStmts.push_back(b.finalFunc + "();\n");
    writeGlobals(b.vars, out);
    h.push_back("#define nullFunc(x) 0\n");
    if (options.garbageCollection) h.push_back("#define GC_calloc(m,n) GC_malloc((m)*(n))\n");
    h.push_back("#endif\n");
}

} // namespace

void Bindings::build(OXRList& returned, OXRDList& typeSpecs, const HeaderOptions& options,
                     HeaderPieces& out) {
    ReadBindings read;
    readBindings(returned, typeSpecs, read);
    writePieces(read, options, out);
}

HeaderOptions Bindings::runOptions() {
    StateManager& sm = runview::options();
    HeaderOptions o;
    o.assoc = sm.getMapModel() == MAP_MODEL_ASSOC;
    o.mpi = sm.isOption(OPT_MPI);
    o.garbageCollection = sm.isOption(OPT_GARBAGE_COLLECTION);
    o.specialFuncs = !sm.isOption(OPT_NO_SPECIAL_FUNCS);
    o.intrinsics = StateManager::getIntrinsicNames().getCount() > 0;
    o.prefix = sm.getPrefix();
    return o;
}

void Bindings::apply(Program& program, const HeaderPieces& pieces) {
    for (const std::string& t : pieces.header) program.addToHeader(OXRString(t.c_str()));
    for (const std::string& t : pieces.initStmts)
        Program::addRuntimeInit(*new StringDeclaration(OXRString(t.c_str())));
    for (const std::string& t : pieces.initParams)
        Program::addInitFuncParam(*new StringDeclaration(OXRString(t.c_str())));
    for (const std::string& t : pieces.finalStmts)
        Program::addRuntimeFinal(*new StringDeclaration(OXRString(t.c_str())));
    for (const std::string& t : pieces.mainDecls)
        program.appendMainDeclaration(*new StringDeclaration(OXRString(t.c_str())));
}

bool Bindings::ran() { return TreeState::ofRun().bindingsMade; }

void Bindings::run(Program& program, OXRList& returned) {
    bool& done = TreeState::ofRun().bindingsMade;
    if (done) return;
    done = true;
    HeaderPieces pieces;
    build(returned, program.typeSpecs, runOptions(), pieces);
    apply(program, pieces);
}

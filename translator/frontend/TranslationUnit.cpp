#include "translator/frontend/TranslationUnit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/Messages.h"
#include "lib/NewFile.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/VisitState.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "pdb/db/variants.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/augment/AugmentState.h"
#include "translator/driver/Driver.h"
#include "translator/driver/OutputFiles.h"
#include "translator/frontend/Program.h"
#include "translator/frontend/ShellCommand.h"

TranslationUnit TranslationUnit::nil;

TranslationUnit::TranslationUnit()
    : DeclarationList(0), program(&Program::nil), pinitFunc(nullptr), pfinalFunc(nullptr), name("") {}

TranslationUnit::TranslationUnit(Program& program, OXRString name)
    : DeclarationList(0), program(&program), pinitFunc(nullptr), pfinalFunc(nullptr), name(name) {
    separator = ';';
}

void TranslationUnit::canonicalize() {
    g_validCount++;
    CanonicalState cs(*this);
    DeclarationList::canonicalize(cs);
    cs.placeFunctionValues();
}

void TranslationUnit::augment() {
    g_validCount++;
    AugmentState as(this);
    DeclarationList::augment(as);
}

// The unit whose init and final functions are AD_Init and AD_Final. Under
// -t there is none: each unit of a program may be translated in a run of
// its own, and a run without -t writes the program's AD_Init and AD_Final,
// so a unit's own init and final functions are named after it wherever it
// is translated, and the program's must call them.
static TranslationUnit& initMainUnit() {
    if (g_tavo.stateManager.isOption(OPT_NO_SPECIAL_FUNCS)) return TranslationUnit::nil;
    return Program::getMainUnit();
}

OXRString TranslationUnit::initFuncName() const {
    if (&initMainUnit() == this) return OXRString("AD_Init");
    return OXRString("AD_Init_") + encodeName(name) + "_";
}

OXRString TranslationUnit::finalFuncName() const {
    if (&initMainUnit() == this) return OXRString("AD_Final");
    return OXRString("AD_Final_") + encodeName(name) + "_";
}

FuncDefinition& TranslationUnit::specialFunction(int init) {
    FuncDefinition*& slot = init ? pinitFunc : pfinalFunc;
    if (slot != nullptr) return *slot;
    OXRString fname = init ? initFuncName() : finalFuncName();
    FuncDefinition& f = FuncDefinition::buildFuncDef(fname);
    f.setFlag(NODE_NO_AUGMENT);
    addDeclAfter(f, nullptr);
    slot = &f;
    bool mpi = g_tavo.stateManager.isOption(OPT_MPI);
    if (init && mpi) {
        f.addParam(*new StringDeclaration(OXRString("int* pargc")));
        f.addParam(*new StringDeclaration(OXRString("char*** pargv")));
    }
    TranslationUnit& m = initMainUnit();
    if (m.isNull()) {
        if (init)
            msg("\n==> Add the call '%s()' to the main init function!", static_cast<const char*>(fname));
        else
            msg("\n==> Add the call '%s()' to the main cleanup function!", static_cast<const char*>(fname));
    } else if (&m != this) {
        // Under -M every init function takes (pargc, pargv); the main one
        // hands its own on.
        Expression* args = &Expression::nil;
        if (init && mpi) {
            ListExpression* l = new ListExpression(0);
            l->addLastExpr(*new VarExpression(OXRString("pargc"), getSimpleType(T_INT)));
            l->addLastExpr(*new VarExpression(OXRString("pargv"), getSimpleType(T_CHAR)));
            args = l;
        }
        CallExpression* call = new CallExpression(f.decl->getSymbol(), *args);
        ExpressionStatement* stmt = new ExpressionStatement(*call);
        if (init)
            m.addToInitFunc(*stmt);
        else
            m.addToFinalFunc(*stmt);
        // The main unit calls a function of another file: it needs the
        // prototype, written with the name the symbol gets at output.
        std::string proto = std::string("void ") + g_tavo.stateManager.getPrefix() +
            static_cast<const char*>(fname) + (init && mpi ? "(int*,char***);" : "();");
        m.addDeclBefore(*new StringDeclaration(OXRString(proto.c_str())), init ? m.pinitFunc : m.pfinalFunc);
    }
    return f;
}

void TranslationUnit::addToInitFunc(Declaration& stmt) {
    specialFunction(1).addStatement(stmt, Declaration::nil);
}

void TranslationUnit::addToFinalFunc(Declaration& stmt) {
    specialFunction(0).addStatement(stmt, Declaration::nil);
}

void TranslationUnit::addInitFuncParam(Declaration& param) {
    if (pinitFunc == nullptr) internalError("addInitFuncParam before the init function exists");
    pinitFunc->addParam(param);
}

void TranslationUnit::unparse(DbFile* file) {
    g_validCount++;
    SymbolTable::prefixSymbols(file);
    std::string out = isHeader()
        ? std::string(name)
        : std::string(OutputFiles::outputName(
              g_tavo.stateManager.getStringControlValue(CONTROL_VALUE_FILENAME_TRANS), name));
    if (!isHeader() && g_tavo.verbosity == 2) msgString(" %s .", out.c_str());

    // Written under a staging name beside the output; the driver moves it
    // into place when the whole run has succeeded.
    std::string part = g_tavo.outputs.stage(out);
    UnparseState us;
    us.setFlags(UNPARSE_NO_BRACES);
    Unparser::init(OXRString(part.c_str()), OXRString(isHeader() ? "" : OutputFiles::headerName()),
                   out.c_str());
    DeclarationList::unparse(nullptr, us);
    Unparser::close();

    if (isHeader()) return;
    if (g_tavo.runLevel == RUN_FULL) postprocess(out, part);
    if (!g_tavo.stateManager.isOption(OPT_KEEP_INTERMEDIATE)) removeIntermediateFiles();
}

void TranslationUnit::postprocess(const std::string& output, const std::string& part) {
    std::string bin = std::string(g_tavo.home) + "/bin";
    // The post-processed text is an output of its own under -r, else a
    // temporary file.
    std::string raw = part + ".raw";
    if (g_tavo.stateManager.isOption(OPT_KEEP_RAW))
        raw = g_tavo.outputs.stage(output + ".raw");
    else
        g_tavo.tempFiles.add(raw);
    std::string folded = part + ".fold";
    g_tavo.tempFiles.add(folded);
    if (g_tavo.verbosity == 2) msgString(".");
    std::string cmd = std::string(g_tavo.perlCommand) + " " + shellWord(bin + "/postprocess.pl") +
        " -array " + fileWord(part) + " " + fileWord(raw);
    if (runShellCommand(cmd) != 0) fatal("Post-processing of %s failed (postprocess.pl).", output.c_str());
    if (g_tavo.verbosity == 2) msgString(".");
    std::string level = "-";
    level += static_cast<const char*>(g_tavo.stateManager.getExceptionReportingLevel());
    // The shell's redirection would follow a link planted under the name:
    // the file is made new first.
    FILE* made = createNewFile(folded.c_str());
    if (!made || closeNewFile(made) != 0)
        fatal("Cannot write file: %s (%s).", folded.c_str(), strerror(errno));
    cmd = shellWord(bin + "/run-fold-c") + " -c " + shellWord(level) + " " + fileWord(raw) + " >" +
        shellWord(folded);
    if (runShellCommand(cmd) != 0) fatal("Post-processing of %s failed (run-fold-c).", output.c_str());
    if (rename(folded.c_str(), part.c_str()) != 0)
        fatal("Cannot write file: %s (%s).", output.c_str(), strerror(errno));
    if (!g_tavo.stateManager.isOption(OPT_KEEP_RAW)) removeFile(raw);
}

void TranslationUnit::removeIntermediateFiles() {
    std::string base = static_cast<const char*>(name);
    for (const char* suffix : {"_1.c", "_2.c", "_2.proj", "_2.dep"}) removeFile(base + suffix);
}

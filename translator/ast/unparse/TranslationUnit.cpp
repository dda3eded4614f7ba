#include "translator/ast/TranslationUnit.h"

#include <fstream>
#include <sstream>
#include <string>

#include "lib/Messages.h"
#include "translator/ast/VisitState.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/unparse/OutputFile.h"
#include "translator/ast/unparse/SelfMacroCheck.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/RunView.h"

void TranslationUnit::unparse(DbFile* file) {
    SymbolState::ofRun().validCount++;
    SymbolTable::prefixSymbols(file);
    OutputFile output(static_cast<const char*>(name), isHeader());
    if (!isHeader() && runview::verbosity() == 2) msgString(" %s .", output.name().c_str());
    output.open(&featureMacros);
    UnparseState us;
    us.setFlags(UNPARSE_NO_BRACES);
    DeclarationList::unparse(nullptr, us);
    output.close();
    // The text as the compiler will read it: a macro of the user's that
    // names itself is judged on what the output names past its #define.
    if (!isHeader()) {
        std::ifstream in(output.staged(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        checkSelfMacros(text.str(), Unparser::ofRun().definePlaces);
    }
}

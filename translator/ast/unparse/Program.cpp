/*
 * Writes the generated header first, when there is one and it is not switched off, then the units
 * in order, which can see the header's macros through the run-wide Unparser state.
 */
#include "translator/ast/Program.h"

#include "pdb/unparse/unparse.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/unparse/HeaderNameCheck.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/HeaderNames.h"
#include "translator/driver/OutputFiles.h"
#include "translator/driver/RunView.h"

void Program::unparse(const SelectFile& select) {
    Init_Unparser();
    Unparser::ofRun().sep = ';';
    HeaderNames names;
    if (TreeState::ofRun().header != nullptr && !runview::options().isOption(OPT_NO_HEADER)) {
        select(0);
        TreeState::ofRun().header->unparse(nullptr);
        // Before any unit is written (each takes its preprocessed source
        // along): a name of the program that the header already has.
        std::string staged = runview::outputs().stagedName(OutputFiles::headerName());
        // An empty staged name or a failed read skips the name check, and the units are still
        // written.
        if (!staged.empty() && names.read(staged)) {
            for (int i = 0; i < units.getCount(); i++)
                checkHeaderNames(names, select(i), static_cast<const char*>(getUnit(i).name));
            Unparser::ofRun().headerMacros = &names.macros;
        }
    }
    for (int i = 0; i < units.getCount(); i++) getUnit(i).unparse(select(i));
    // The pointer leads into the local names, so it would dangle after return.
    Unparser::ofRun().headerMacros = nullptr;
}

#include "translator/ast/Program.h"

#include "pdb/unparse/unparse.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/RunView.h"

void Program::unparse(const SelectFile& select) {
    Init_Unparser();
    Unparser::sep = ';';
    if (TreeState::ofRun().header != nullptr && !runview::options().isOption(OPT_NO_HEADER)) {
        select(0);
        TreeState::ofRun().header->unparse(nullptr);
    }
    for (int i = 0; i < units.getCount(); i++) getUnit(i).unparse(select(i));
}

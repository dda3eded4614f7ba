#include "translator/ast/TreeState.h"

#include "translator/ast/unparse/Unparser.h"

// Made with the tree state, the run's writer is the running one until the
// tree state goes (RunNesting), as when the state held it by value.
Unparser* TreeState::newWriter() { return new Unparser(); }

void TreeState::WriterDelete::operator()(Unparser* w) const { delete w; }

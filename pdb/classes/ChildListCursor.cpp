/*
 * Steps from a statement to the next one in its parent's child list, keeping the list cell so that
 * a walk in order searches the list once.
 */
#include "pdb/classes/ChildListCursor.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/lowlevel/stmtlist.h"

DbStatement* ChildListCursor::next(DbStatement* s) {
    bfnd* b = s->record();
    bfnd* p = b->control_parent;
    // The global statement's parent word holds its file record.
    if (p == nullptr || b->variant == GLOBAL_SCOPE_STMT) return nullptr;
    // The kept cell serves only the same record under the same parent.
    if (cell == nullptr || cell->stmt != b || parent != p) {
        cell = lookForBifInBlobList(p->child_list1, b);
        parent = p;
        if (cell == nullptr) return s->nextInChildList();
    }
    cell = cell->next;
    return cell != nullptr ? BfndMapping(cell->stmt) : nullptr;
}

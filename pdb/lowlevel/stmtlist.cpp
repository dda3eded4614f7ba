// Statement lists and tree surgery over the current file.
#include <assert.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/db/db.h"
#include "pdb/db/project.h"
#include "pdb/lowlevel/lowlevel_shared.h"
#include "pdb/lowlevel/stmtlist.h"

using namespace pdb_lowlevel;

namespace {

// The cell comes back unlinked and the callers place it. NULL means that allocation failed, and
// they check for it before touching a list.
blob* new_cell(bfnd* s) {
    blob* b = (blob*)newNode(BLOB_NODE_KIND);
    if (b == NULL) return NULL;
    b->stmt = s;
    b->next = NULL;
    return b;
}

// Walks the whole chain, so each append costs time in proportion to the list's length. An empty
// list has no last cell and gives NULL.
blob* last_cell(blob* list) {
    if (list == NULL) return NULL;
    while (list->next != NULL) list = list->next;
    return list;
}

// An expression, symbol or type record taken for a statement: linking it
// would write statement fields over another record's.
bool is_other_record(const bfnd* s) {
    // The kind of record is derived from the variant alone, so the variant must be readable even
    // when the handle is not a statement.
    int kind = variant_node_kind(s->variant);
    return kind == LOW_LEVEL_NODE || kind == SYMBOL_NODE || kind == TYPE_NODE;
}

// A statement linked under itself would make its tree a cycle.
void check_link(const bfnd* s, const bfnd* parent) {
    // Both checks are plain asserts and vanish when NDEBUG is defined. They catch programming
    // errors and are not a way to report bad input.
    assert(s != parent && "a statement linked under itself");
    assert(!is_other_record(s) && !is_other_record(parent) && "a statement handle of another record");
}

// Does not take s out of a list it already sits in, so a statement being moved must be unlinked
// first or two lists will hold it. The thread is not touched either.
int append_to(blob** head, bfnd* s, bfnd* parent) {
    check_link(s, parent);
    blob* b = new_cell(s);
    // Leaving here keeps the list and s->control_parent as they were, because the parent is set
    // after the cell is in place.
    if (b == NULL) return 0;
    if (*head == NULL)
        *head = b;
    else
        last_cell(*head)->next = b;
    s->control_parent = parent;
    return 1;
}

int push_front(blob** head, bfnd* s, bfnd* parent) {
    check_link(s, parent);
    blob* b = new_cell(s);
    if (b == NULL) return 0;
    // The new cell must take over the old head before the head is replaced, or the rest of the
    // list would be lost.
    b->next = *head;
    *head = b;
    s->control_parent = parent;
    return 1;
}

// Places s directly behind after: [a, b] with x behind a becomes [a, x, b]. When after is not in a
// non-empty list, the failure text is reported and nothing changes.
int insert_after(blob** head, bfnd* s, bfnd* after, bfnd* parent, const char* failure) {
    check_link(s, parent);
    // With an empty list there is nothing to search, so after is ignored and s becomes the sole
    // member.
    if (*head == NULL) return push_front(head, s, parent);
    blob* at = lookForBifInBlobList(*head, after);
    if (at == NULL) {
        Message(failure, 0);
        return 0;
    }
    blob* b = new_cell(s);
    if (b == NULL) return 0;
    b->next = at->next;
    at->next = b;
    s->control_parent = parent;
    return 1;
}

// Cuts out the first cell that holds s and hands it to the caller. The cell's own next pointer
// still leads into the old list, and s->control_parent is left as it was.
blob* unlink_from(blob** head, bfnd* s) {
    // p points at the link that leads to the cell, which is the head or some next field, so
    // removing the first cell needs no special case.
    for (blob** p = head; *p != NULL; p = &(*p)->next) {
        if ((*p)->stmt == s) {
            blob* b = *p;
            *p = b->next;
            return b;
        }
    }
    return NULL;
}

// A cell cut out of a list and needed by nobody goes at once, unless the
// reader made it in a file's cell block (which goes with its file).
void drop_cell(blob* b) {
    if (b == NULL) return;
    DbState& db = DbState::ofRun();
    // The current file is tested on its own before the project's files, so its cells are
    // recognised even when no project is set.
    if (db.pointer_on_file_proj != NULL && in_file_storage(db.pointer_on_file_proj, b)) return;
    if (db.cur_proj != NULL)
        for (blob* fc = db.cur_proj->file_list; fc != NULL; fc = fc->next)
            if (in_file_storage(cell_file(fc), b)) return;
    // No file's cell block holds the cell, so it was allocated singly and can be released singly.
    free(b);
}

int compare_pointers(const void* a, const void* b) {
    // The pointers are compared as integers because they need not belong to one array. The order
    // has no meaning beyond being consistent between the sort and the search.
    uintptr_t x = (uintptr_t) * (bfnd* const*)a;
    uintptr_t y = (uintptr_t) * (bfnd* const*)b;
    return x < y ? -1 : x > y;
}

// The statements of a thread stretch as a sorted set, so that "does the
// parent lie inside the stretch" costs a binary search, not a walk.
struct Section {
    // Allocated by section_of and released by whoever asked for the section. It stays NULL for an
    // empty stretch.
    bfnd** items;
    size_t count;
};

// Collects first through last, both included. If last is not met, the walk goes on to the end of
// the thread.
Section section_of(bfnd* first, bfnd* last) {
    Section sec = {NULL, 0};
    size_t cap = 0;
    for (bfnd* s = first; s != NULL; s = s->thread) {
        if (sec.count == cap) {
            // Capacity runs 16, 32, 64 and so on, so a stretch of 40 statements needs three
            // allocations.
            cap = cap == 0 ? 16 : cap * 2;
            sec.items = (bfnd**)must_realloc(sec.items, cap, sizeof(bfnd*));
        }
        sec.items[sec.count++] = s;
        if (s == last) break;
    }
    // The search in in_section relies on this order. With no items the array is NULL, and with one
    // it is already sorted.
    if (sec.count > 1) qsort(sec.items, sec.count, sizeof(bfnd*), compare_pointers);
    return sec;
}

int in_section(const Section& sec, bfnd* x) {
    // A statement without a parent therefore counts as lying outside the stretch, which makes it
    // top-level.
    if (x == NULL || sec.count == 0) return 0;
    // The array holds pointers, so the key passed is the address of x and not x itself.
    return bsearch(&x, sec.items, sec.count, sizeof(bfnd*), compare_pointers) != NULL;
}

// A top-level statement of a stretch: its parent lies outside it.
int is_top_level(const Section& sec, bfnd* s) {
    // In the stretch "for a endfor", where a and endfor have the for as parent, just the for is
    // top-level. Its children travel with it through its own child lists. The global scope counts
    // as top-level whatever its parent field holds.
    return s->variant == GLOBAL_SCOPE_STMT || !in_section(sec, s->control_parent);
}

// For these variants a CONTINUE_STMT directly under the loop is treated as its end, so
// computeControlParent places new statements outside the loop.
int is_loop_closed_by_continue(int variant) {
    switch (variant) {
        case STMT_106:
        case FOR_STMT:
        case WHILE_STMT:
        case CDOALL_STMT:
        case STMT_125:
        case STMT_126:
        case STMT_127:
            return 1;
        default:
            return 0;
    }
}

// Keeps the file record's tail right when a thread edit moves it.
void retail(bfnd* old_last, bfnd* new_last) {
    file_obj* f = DbState::ofRun().pointer_on_file_proj;
    // Acts just when the file really ended at old_last. Edits in the middle of the thread leave
    // the tail alone.
    if (f != NULL && f->last_bfnd == old_last && new_last != NULL) f->last_bfnd = new_last;
}

// Links the top-level statements of list..last into the chosen child list
// of parent, in thread order: the first at the front (or behind after),
// each later one behind the one linked before it.
int link_top_level(bfnd* list, bfnd* last, bfnd* parent, int which, int at_end, bfnd* after) {
    // The set holds addresses, so it stays valid while the loop below rewrites parent fields.
    Section sec = section_of(list, last);
    int ok = 1;
    for (bfnd* s = list; s != NULL; s = s->thread) {
        if (is_top_level(sec, s)) {
            int r;
            // Front or end is decided for the first top-level statement alone. From then on after
            // is set and the insert branch is taken.
            if (after == NULL && at_end)
                r = which == 2 ? appendBfndToList2(s, parent) : appendBfndToList1(s, parent);
            else if (after == NULL)
                r = which == 2 ? firstBfndInList2(s, parent) : firstBfndInList1(s, parent);
            else
                r = which == 2 ? insertBfndInList2(s, after, parent) : insertBfndInList1(s, after, parent);
            if (!r) ok = 0;
            // Keeps the order: x, y put in front of [a, b] gives [x, y, a, b]. Pushing each one to
            // the front would give [y, x, a, b].
            after = s;
        }
        if (s == last) break;
    }
    free(sec.items);
    return ok;
}

} // namespace

// computeControlParent uses this to decide between "inside where" and "beside where". A variant
// missing here gets its followers linked as siblings, not children.
int is_block_opening(int variant) {
    switch (variant) {
        case GLOBAL_SCOPE_STMT:
        case PROG_HEDR_STMT:
        case PROC_HEDR_STMT:
        case BASIC_BLOCK_STMT:
        case IF_STMT:
        case STMT_106:
        case FOR_STMT:
        case WHILE_LOOP_STMT:
        case WHILE_STMT:
        case CDOALL_STMT:
        case STMT_125:
        case STMT_126:
        case STMT_127:
        case FUNC_HEDR_STMT:
        case ELSEIF_STMT:
        case ENUM_STMT:
        case CLASS_STMT:
        case UNION_STMT:
        case STRUCT_STMT:
        case SWITCH_STMT:
        case COLLECTION_STMT:
        case TECLASS_STMT:
        case WHERE_BLOCK_STMT:
        case PROS_HEDR_STMT:
            return 1;
        default:
            return 0;
    }
}

// ---------------------------------------------------------------------------
// Blob-list queries

int blobListLength(blob* list) {
    int n = 0;
    for (; list != NULL; list = list->next) n++;
    return n;
}

// An index past the end gives NULL, and so does a cell that holds no statement.
bfnd* childfInBlobList(blob* list, int i) {
    if (i < 0) return NULL;
    for (; list != NULL; list = list->next, i--)
        if (i == 0) return list->stmt;
    return NULL;
}

blob* lookForBifInBlobList(blob* list, bfnd* s) {
    for (; list != NULL; list = list->next)
        if (list->stmt == s) return list;
    return NULL;
}

// Counts through both child lists at every depth. For the list [for, b], where the for holds [a,
// endfor], the result is 4. A cell without a statement still counts as one.
int numberOfBifsInBlobList(blob* list) {
    int n = 0;
    for (; list != NULL; list = list->next) {
        n++;
        if (list->stmt != NULL)
            n += numberOfBifsInBlobList(list->stmt->child_list1) +
                numberOfBifsInBlobList(list->stmt->child_list2);
    }
    return n;
}

int findBifInList1(bfnd* parent, bfnd* s) {
    return parent != NULL && lookForBifInBlobList(parent->child_list1, s) != NULL;
}

int findBifInList2(bfnd* parent, bfnd* s) {
    return parent != NULL && lookForBifInBlobList(parent->child_list2, s) != NULL;
}

// Looks at direct children alone and does not descend. A selector other than 0, 1 or 2 finds
// nothing.
int findBif(bfnd* parent, bfnd* s, int which) {
    switch (which) {
        case 0:
            return findBifInList1(parent, s) || findBifInList2(parent, s);
        case 1:
            return findBifInList1(parent, s);
        case 2:
            return findBifInList2(parent, s);
        default:
            return 0;
    }
}

blob* lastBlobInBlobList1(bfnd* s) { return s != NULL ? last_cell(s->child_list1) : NULL; }

blob* lastBlobInBlobList2(bfnd* s) { return s != NULL ? last_cell(s->child_list2) : NULL; }

bfnd* lastBifInBlobList1(bfnd* s) {
    blob* b = lastBlobInBlobList1(s);
    return b != NULL ? b->stmt : NULL;
}

bfnd* lastBifInBlobList2(bfnd* s) {
    blob* b = lastBlobInBlobList2(s);
    return b != NULL ? b->stmt : NULL;
}

bfnd* lastBifInBlobList(bfnd* s) {
    if (s == NULL) return NULL;
    // A non-zero list_choice selects the second child list; appendBfndToList follows the same
    // rule.
    return s->list_choice ? lastBifInBlobList2(s) : lastBifInBlobList1(s);
}

blob* lastBlobInBlobList(bfnd* s) {
    if (s == NULL) return NULL;
    return s->list_choice ? lastBlobInBlobList2(s) : lastBlobInBlobList1(s);
}

// Joins the chains without copying cells. The caller must keep the returned head, since an empty
// list is answered with tail itself.
blob* appendBlob(blob* list, blob* tail) {
    if (list == NULL) return tail;
    last_cell(list)->next = tail;
    return list;
}

// The answer tells where the cell was: s itself if it came first, otherwise the statement of the
// cell before it, and NULL if s was not found. With references [p, q, s], removing s gives q and
// removing p gives p.
bfnd* deleteBfndFromBlobAndLabel(bfnd* s, Label* r) {
    if (r == NULL) return NULL;
    blob* prev = NULL;
    for (blob* b = r->ref_list; b != NULL; prev = b, b = b->next) {
        if (b->stmt != s) continue;
        if (prev == NULL) {
            // The list is relinked before the cell is dropped, because b->next cannot be read once
            // the cell is freed.
            r->ref_list = b->next;
            drop_cell(b);
            return s;
        }
        prev->next = b->next;
        drop_cell(b);
        return prev->stmt;
    }
    return NULL;
}

// ---------------------------------------------------------------------------
// Linking single statements

int appendBfndToList1(bfnd* s, bfnd* parent) {
    if (s == NULL || parent == NULL) return 0;
    return append_to(&parent->child_list1, s, parent);
}

int appendBfndToList2(bfnd* s, bfnd* parent) {
    if (s == NULL || parent == NULL) return 0;
    return append_to(&parent->child_list2, s, parent);
}

int appendBfndToList(bfnd* parent, bfnd* s) {
    if (s == NULL || parent == NULL) return 0;
    return parent->list_choice ? appendBfndToList2(s, parent) : appendBfndToList1(s, parent);
}

int firstBfndInList1(bfnd* s, bfnd* parent) {
    if (s == NULL || parent == NULL) return 0;
    return push_front(&parent->child_list1, s, parent);
}

int firstBfndInList2(bfnd* s, bfnd* parent) {
    if (s == NULL || parent == NULL) return 0;
    return push_front(&parent->child_list2, s, parent);
}

// after must be given even though an empty list ignores it. To link without a neighbour, use the
// first or append functions.
int insertBfndInList1(bfnd* s, bfnd* after, bfnd* parent) {
    if (s == NULL || after == NULL || parent == NULL) return 0;
    return insert_after(&parent->child_list1, s, after, parent, "insertBfndInList1 failed");
}

int insertBfndInList2(bfnd* s, bfnd* after, bfnd* parent) {
    if (s == NULL || after == NULL || parent == NULL) return 0;
    return insert_after(&parent->child_list2, s, after, parent, "insertBfndInList2 failed");
}

// Tries the first list, then the second, and removes one cell at most. The thread and
// s->control_parent stay unchanged, so the caller has to deal with both.
blob* deleteBfndFrom(bfnd* parent, bfnd* s) {
    if (parent == NULL || s == NULL) return NULL;
    blob* b = unlink_from(&parent->child_list1, s);
    if (b == NULL) b = unlink_from(&parent->child_list2, s);
    return b;
}

// ---------------------------------------------------------------------------
// Thread and section helpers

bfnd* getLastNodeList(bfnd* s) {
    if (s == NULL) return NULL;
    while (s->thread != NULL) s = s->thread;
    return s;
}

// Membership here means position in the thread, with last included. A NULL last searches to the
// end of the thread.
int isItInSection(bfnd* first, bfnd* last, bfnd* x) {
    if (first == NULL || x == NULL) return 0;
    for (bfnd* s = first; s != NULL; s = s->thread) {
        if (s == x) return 1;
        if (s == last) break;
    }
    return 0;
}

// The thread has forward links only, so a predecessor is found by walking from some statement
// ahead of s. Starting behind s gives NULL.
static bfnd* find_before_from(bfnd* start, bfnd* s) {
    for (bfnd* p = start; p != NULL; p = p->thread)
        if (p->thread == s) return p;
    return NULL;
}

bfnd* getNodeBefore(bfnd* s) {
    DbState& db = DbState::ofRun();
    if (s == NULL) return NULL;
    // In pre-order a parent comes before its children, so the walk can start there and not at the
    // file's head. In "g for a endfor b endg" with b under g, it runs from g to endfor.
    bfnd* parent = parent_stmt(s);
    bfnd* start = parent;
    if (start == NULL) start = db.pointer_on_file_proj != NULL ? db.pointer_on_file_proj->first_bfnd : NULL;
    bfnd* found = find_before_from(start, s);
    // Second try for a statement that does not follow its recorded parent in the thread; starting
    // one level higher may still reach it.
    if (found == NULL && parent != NULL) {
        bfnd* grand = parent_stmt(parent);
        if (grand != NULL) found = find_before_from(grand, s);
    }
    if (found == NULL && db.debug) Message("Node Before not found ", 0);
    return found;
}

// Re-parents the top-level statements and leaves the nested ones with the parents they have inside
// the stretch. Child lists are not changed here.
void updateControlParent(bfnd* first, bfnd* last, bfnd* parent) {
    if (first == NULL) return;
    Section sec = section_of(first, last);
    for (bfnd* s = first; s != NULL; s = s->thread) {
        if (is_top_level(sec, s) && s->variant != GLOBAL_SCOPE_STMT) s->control_parent = parent;
        if (s == last) break;
    }
    free(sec.items);
}

// Follows last children to find where the statement's sub-tree ends in the thread. A statement
// without children is its own last node.
bfnd* getLastNodeOfStmt(bfnd* s) {
    if (s == NULL) return NULL;
    int fortran = Check_Lang_Fortran(DbState::ofRun().cur_proj);
    for (;;) {
        // The second list comes after the first in the thread, so it decides the end whenever it
        // has members.
        blob* list = s->child_list2 != NULL ? s->child_list2 : s->child_list1;
        blob* last = last_cell(list);
        if (last == NULL || last->stmt == NULL) return s;
        // For a Fortran project the search stops one level down, at the last child, even if that
        // child has children of its own. Otherwise it goes on to the deepest last child.
        if (fortran) return last->stmt;
        s = last->stmt;
    }
}

// Steps to the last child first and then asks getLastNodeOfStmt. For Fortran this reaches one
// level deeper: with s holding [loop] and loop holding [end], the answer is end where
// getLastNodeOfStmt(s) gives loop. For other languages both agree.
bfnd* getLastNodeOfStmtNoControlEnd(bfnd* s) {
    if (s == NULL) return NULL;
    blob* list = s->child_list2 != NULL ? s->child_list2 : s->child_list1;
    blob* last = last_cell(list);
    if (last == NULL || last->stmt == NULL) return s;
    return getLastNodeOfStmt(last->stmt);
}

// Finds the parent for a statement placed right behind where in the thread. In "g for a endfor
// endg", behind for or a it is the for, and behind endfor it is g.
bfnd* computeControlParent(bfnd* where) {
    if (where == NULL) {
        dbFail("where not defined in computeControlParent: abort()");
    }
    // Tested before the parent is required, so a block with nothing around it is still a valid
    // place.
    if (is_block_opening(where->variant)) return where;
    bfnd* parent = parent_stmt(where);
    if (parent == NULL) {
        dbFail("No Control Parent in computeControlParent: abort()");
    }
    if (where->variant == CONTROL_END_STMT) {
        // Statements go behind the closed block; the global block has
        // nothing around it, so they stay in it.
        bfnd* outer = parent_stmt(parent);
        return outer != NULL ? outer : parent;
    }
    // Such a continue closes its loop just as a control end does, so what follows belongs to the
    // block around the loop.
    if (where->variant == CONTINUE_STMT && is_loop_closed_by_continue(parent->variant)) {
        bfnd* outer = parent_stmt(parent);
        return outer != NULL ? outer : parent;
    }
    return parent;
}

// Translates a nested position into the direct child of parent that contains it. If a lies in a
// for under g, asking for a in g gives the for. NULL means where is not below parent, which
// includes where being parent itself.
bfnd* getWhereToInsertInBfnd(bfnd* where, bfnd* parent) {
    if (where == NULL || parent == NULL) return NULL;
    if (findBif(parent, where, 0)) return where;
    blob* lists[2] = {parent->child_list1, parent->child_list2};
    for (int l = 0; l < 2; l++) {
        for (blob* b = lists[l]; b != NULL; b = b->next)
            if (b->stmt != NULL && getWhereToInsertInBfnd(where, b->stmt) != NULL) return b->stmt;
    }
    return NULL;
}

// ---------------------------------------------------------------------------
// Moving lists of statements

int insertBfndListIn(bfnd* list, bfnd* where, bfnd* parent) {
    if (list == NULL) return 0;
    if (where == NULL) {
        dbFail("where not defined in insertBfndListIn: abort()");
    }
    // A caller that gives no parent gets the one implied by the position in the thread.
    if (parent == NULL) parent = computeControlParent(where);
    check_link(list, parent);
    // Joining the list behind its own first statement would close the thread into a ring.
    assert(list != where && "a statement list inserted after itself");

    int which = 1;
    bfnd* after = NULL;
    bfnd* wp = parent_stmt(where);
    // With then-part [a, end1] and else-part [b, end2], inserting x behind end1 gives the
    // else-part [x, b, end2], matching the thread order. This overrides a parent passed by the
    // caller.
    if (where->variant == CONTROL_END_STMT && wp != NULL && wp->variant == IF_STMT &&
        wp->child_list2 != NULL && !findBifInList2(wp, where)) {
        // The end of a then-part: the list opens the else-part.
        parent = wp;
        which = 2;
    } else {
        // NULL here, as when where is the parent itself, puts the list at the front of the first
        // child list, which agrees with a place right behind the parent in the thread.
        after = getWhereToInsertInBfnd(where, parent);
        if (after != NULL && findBifInList2(parent, after)) which = 2;
    }

    // Must be found while the list is still a separate chain. After the splice below, the walk
    // would run on to the end of the file.
    bfnd* last = getLastNodeList(list);
    link_top_level(list, last, parent, which, 0, after);
    updateControlParent(list, last, parent);

    // The old successor of where is saved into the list's tail before where is pointed at the
    // list.
    last->thread = where->thread;
    where->thread = list;
    retail(where, last);
    return 1;
}

// Works by inserting behind the thread predecessor of before. With a NULL parent, the parent is
// thus derived from that predecessor: in front of the first statement of a loop, it is the loop.
int insertBfndBeforeIn(bfnd* list, bfnd* before, bfnd* parent) {
    if (list == NULL || before == NULL) {
        dbFail("NULL bif node in biftoinsert\n");
    }
    if (before->variant == GLOBAL_SCOPE_STMT) {
        dbFail("Cannot insert before global\n");
    }
    return insertBfndListIn(list, getNodeBefore(before), parent);
}

// Shared body of the four functions below. It links child lists and sets parents but does not join
// the list to the file's thread. The whole chain from list onward is taken, so the list must
// already be cut off behind its last statement.
static int move_list_into(bfnd* list, bfnd* parent, int which, int at_end) {
    if (list == NULL || parent == NULL) return 0;
    check_link(list, parent);
    bfnd* last = getLastNodeList(list);
    link_top_level(list, last, parent, which, at_end, NULL);
    updateControlParent(list, last, parent);
    return 1;
}

int insertBfndListInList1(bfnd* list, bfnd* parent) { return move_list_into(list, parent, 1, 0); }

int firstInBfndList2(bfnd* list, bfnd* parent) { return move_list_into(list, parent, 2, 0); }

int appendBfndListToList1(bfnd* list, bfnd* parent) { return move_list_into(list, parent, 1, 1); }

int appendBfndListToList2(bfnd* list, bfnd* parent) { return move_list_into(list, parent, 2, 1); }

// Detaches first through last and returns first as a separate list that insertBfndListIn can take.
// last must be reachable from first along the thread. If last is NULL, nothing is cut.
bfnd* extractBifSectionBetween(bfnd* first, bfnd* last) {
    DbState& db = DbState::ofRun();
    if (first == NULL || last == NULL) return first;
    // Found before the parents are cut, while first still knows where it is.
    bfnd* prev = getNodeBefore(first);
    Section sec = section_of(first, last);
    for (bfnd* s = first; s != NULL; s = s->thread) {
        // Just the top-level statements lose their cell and parent. Nested ones keep both, so each
        // sub-tree stays whole while it is moved.
        if (s->variant != GLOBAL_SCOPE_STMT && !in_section(sec, s->control_parent)) {
            drop_cell(deleteBfndFrom(s->control_parent, s));
            s->control_parent = NULL;
        }
        if (s == last) break;
    }
    free(sec.items);
    if (prev != NULL) {
        // Closes the gap in the file's thread. This has to read last->thread before it is cleared
        // below.
        prev->thread = last->thread;
        retail(last, prev);
    } else if (db.pointer_on_file_proj != NULL && db.pointer_on_file_proj->first_bfnd == first) {
        // The file's thread must not go on through the detached stretch.
        db.pointer_on_file_proj->first_bfnd = last->thread;
        if (db.pointer_on_file_proj->last_bfnd == last) db.pointer_on_file_proj->last_bfnd = NULL;
    }
    // Ends the detached chain at last, so that a later getLastNodeList(first) stops there and does
    // not take in the rest of the file.
    last->thread = NULL;
    return first;
}

// Takes s alone out of its child list and the thread and answers its predecessor. The record of s
// is not freed. To remove a statement together with its sub-tree, cut the stretch with
// extractBifSectionBetween.
bfnd* deleteBfnd(bfnd* s) {
    if (s == NULL) return NULL;
    bfnd* prev = getNodeBefore(s);
    drop_cell(deleteBfndFrom(parent_stmt(s), s));
    if (prev != NULL) {
        prev->thread = s->thread;
        retail(s, prev);
    }
    return prev;
}

// ---------------------------------------------------------------------------
// Fixed-form line breaking

static int is_comment_start(char c) { return c != ' ' && c != '\n' && !(c >= '0' && c <= '9'); }

char* filter(char* text) {
    if (text == NULL) return NULL;
    size_t n = strlen(text);
    // Empty text is handed back as it is: no copy is made and no allocation level is opened.
    if (n == 0) return text;
    make_a_malloc_stack();
    // Each break adds 7 characters per 66 and needs a line of 72, so twice
    // the text always holds the result and its terminator.
    char* out = (char*)mymalloc(2 * n);
    // The zero fill also provides the terminator, so none is written at the end.
    memset(out, 0, 2 * n);
    // The pending line is written straight into the result; line_start
    // marks where it began, so text after the last line end can be dropped
    // however long the line is.
    size_t o = 0, line_start = 0;
    int column = 0;
    // The first character of a line settles whether it is a comment. A blank or a digit begins an
    // ordinary line, and a comment line is copied at full length.
    int comment = is_comment_start(text[0]);
    for (size_t i = 0; i < n; i++) {
        char c = text[i];
        if (c == '\n') {
            out[o++] = '\n';
            line_start = o;
            column = 0;
            comment = i + 1 < n ? is_comment_start(text[i + 1]) : 0;
            continue;
        }
        out[o++] = c;
        // column counts from 0, so 71 is the 72nd character, which has just been written.
        if (column == 71 && !comment) {
            // Seven characters are copied: the line end, five blanks and the plus sign.
            memcpy(out + o, "\n     +", 7);
            o += 7;
            line_start = o;
            // The prefix fills columns 1 to 6, leaving 66 for text. A line of 100 characters is
            // split into 72 and 28.
            column = 6;
        } else {
            column++;
        }
    }
    memset(out + line_start, 0, o - line_start);
    return out;
}

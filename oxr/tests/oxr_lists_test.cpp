/*
 * Checks the singly and doubly linked object lists, their iterators and the element cell, using
 * small Probe objects whose live counter shows whether a list deleted, kept or copied what it
 * held. Tests build a list, apply operations and compare the text from ids(), where a stored NULL
 * prints as "-", with the expected order. For the doubly linked list, checkLinks also walks the
 * cells to compare back links, ends and count. An element taken out by find with 1 as its second
 * argument, or by a detach, belongs to the test, which must delete it.
 */
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <csignal>
#include <functional>
#include <vector>

#include "oxr/OXRDList.h"
#include "lib/OXRList.h"
#include "lib/OXRString.h"
#include "lib/tests/probe.h"

// Storage for the static counter. Tests compare it with a value taken at their own start, so
// objects left alive by an earlier test do not disturb them.
int Probe::live = 0;

namespace {

// Identity-only object: never found by a search (the root's isEquiv).
struct Plain : Object {
    int isA() const override { return 251; }
};

// Fills a list with Probes of the given ids.
template <class L>
void fill(L& l, std::vector<int> v) {
    // The Probes are allocated here and not kept anywhere else, so the list must own its elements
    // or they leak.
    for (int i : v) l.add(new Probe(i));
}

// Checks the links of a doubly linked list against its count.
void checkLinks(const OXRDList& l) {
    int n = 0;
    // Trails one cell behind e. It is NULL at the head, and after the loop it is the last cell, or
    // NULL for an empty list, so one comparison with getTail covers both cases.
    DoubleElement* prev = nullptr;
    for (DoubleElement* e = l.getHead(); e; e = e->getNext(), n++) {
        EXPECT_EQ(e->getPrev(), prev);
        prev = e;
    }
    EXPECT_EQ(prev, l.getTail());
    EXPECT_EQ(n, l.getCount());
    EXPECT_EQ(l.getHead() == nullptr, l.getCount() == 0);
}

} // namespace

TEST(ObjectRoot, RootEquivalenceMatchesNothingNotEvenItself) {
    Plain a;
    EXPECT_EQ(a.isEquiv(&a), 0);
    // The object lives on the stack, so the list must hold it as a reference. The search then
    // fails even for the very same address, because find goes by isEquiv and not by pointer.
    OXRList refs(LIST_OF_REFERENCES);
    refs.add(&a);
    EXPECT_EQ(refs.find(&a, 0), nullptr);
}

TEST(ObjectRoot, StringProbeFindsKeyedRecordsOfTheSameCode) {
    OXRList l(LIST_OWNS_ELEMENTS);
    // A Probe in front makes the string search pass an element of another kind before it reaches
    // the keyed records.
    l.add(new Probe(1));
    l.add(new StringPair("k", "v"));
    l.add(new StringNum("n", 4));
    OXRString k("k"), n("n"), none("x");
    ASSERT_NE(l.find(&k, 0), nullptr);
    // The second argument 0 leaves the element in the list, which is why the same key can be
    // looked up twice.
    EXPECT_EQ(static_cast<StringPair*>(l.find(&k, 0))->getValue(), "v");
    EXPECT_EQ(static_cast<StringNum*>(l.find(&n, 0))->getValue(), 4);
    EXPECT_EQ(l.find(&none, 0), nullptr);
}

TEST(ObjectRootDeath, AbstractOperationsAbort) {
    Plain p;
    // EXPECT_EXIT runs the statement in a child process, so the abort does not end the test
    // program. The empty pattern accepts any text on standard error.
    EXPECT_EXIT(endsRun([&] { p.copy(); }), ::testing::KilledBySignal(SIGABRT), "");
    OXRList l;
    OXRList m;
    EXPECT_EXIT(endsRun([&] { l.isEquiv(&m); }), ::testing::KilledBySignal(SIGABRT), "");
    ContainerIterator base;
    EXPECT_EXIT(endsRun([&] { (void)base++; }), ::testing::KilledBySignal(SIGABRT), "");
}

TEST(OXRList, AddDetachFindAndNull) {
    OXRList l;
    fill(l, {1, 2, 3});
    l.addHead(new Probe(0));
    l.add(nullptr); // stored like any pointer
    EXPECT_EQ(ids(l), "0,1,2,3,-");
    EXPECT_EQ(l.getCount(), 5);

    Probe key(3);
    // With 1 the cell is unlinked and the element handed over. The key is a separate Probe that
    // matches by id, so it stays usable after the found one is deleted.
    Object* three = l.find(&key, 1);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(ids(l), "0,1,2,-");
    delete three;
    Probe zero(0);
    delete l.find(&zero, 1);
    EXPECT_EQ(ids(l), "1,2,-");
    // A NULL key finds nothing, although a NULL element is stored in the list at this point.
    EXPECT_EQ(l.find(nullptr, 1), nullptr);

    Object* h = l.detachHead();
    EXPECT_EQ(static_cast<Probe*>(h)->id, 1);
    delete h;
    delete l.detachHead();
    // NULL from detachHead is ambiguous: here it is the stored element, and the count drops from 1
    // to 0. The later call returns NULL because the list is empty, and the count must stay 0.
    EXPECT_EQ(l.detachHead(), nullptr); // the NULL element
    EXPECT_EQ(l.getCount(), 0);
    EXPECT_EQ(l.getHead(), nullptr);
    EXPECT_EQ(l.getTail(), nullptr);
    EXPECT_EQ(l.detachHead(), nullptr);
    EXPECT_EQ(l.getCount(), 0);
}

TEST(OXRList, RemovingTheTailKeepsAppendingRight) {
    OXRList l;
    fill(l, {1, 2});
    Probe two(2);
    // Taking out the last cell has to move the tail back to 1. Otherwise the next add would link 3
    // behind a cell that is gone.
    delete l.find(&two, 1);
    l.add(new Probe(3));
    EXPECT_EQ(ids(l), "1,3");
    Probe one(1), three(3);
    delete l.find(&one, 1);
    // This removes the only cell left, so head and tail must both become NULL for the next add to
    // start a new chain.
    delete l.find(&three, 1);
    EXPECT_EQ(l.getHead(), nullptr);
    EXPECT_EQ(l.getTail(), nullptr);
    l.add(new Probe(4));
    EXPECT_EQ(ids(l), "4");
}

TEST(OXRList, CopyAndAppendWithNullAndSelf) {
    int before = Probe::live;
    {
        OXRList refs(LIST_OF_REFERENCES);
        Probe a(1), b(2);
        refs.add(&a);
        refs.add(nullptr);
        refs.add(&b);
        // The copy of a reference list owns its elements: it holds new Probes for 1 and 2 and
        // keeps the NULL between them, so deleting it leaves a and b alone.
        OXRList* c = static_cast<OXRList*>(refs.copy());
        EXPECT_EQ(c->isNoDelete(), 0);
        EXPECT_EQ(ids(*c), "1,-,2");
        EXPECT_NE(c->getHead()->getData(), &a);
        c->append(*c); // ends, doubling the list
        EXPECT_EQ(ids(*c), "1,-,2,1,-,2");
        delete c;
        OXRList empty;
        OXRList ec(empty);
        EXPECT_EQ(ec.getHead(), nullptr);
        EXPECT_EQ(ec.getTail(), nullptr);
    }
    EXPECT_EQ(Probe::live, before);
}

TEST(OXRList, OwnershipOnFlush) {
    int before = Probe::live;
    Probe* kept = new Probe(9);
    {
        OXRList refs(LIST_OF_REFERENCES);
        refs.add(kept);
        refs.flush();
        EXPECT_EQ(refs.getCount(), 0);
        OXRList owning(LIST_OWNS_ELEMENTS);
        fill(owning, {1, 2});
        // Three more than at the start: kept, which the flush of refs did not delete, and the two
        // Probes in owning. Leaving the block deletes those two, so one remains.
        EXPECT_EQ(Probe::live, before + 3);
    }
    EXPECT_EQ(Probe::live, before + 1);
    delete kept;
}

TEST(OXRList, IteratorAtEndAndReset) {
    OXRList l;
    fill(l, {1});
    OXRListIterator it(l);
    EXPECT_EQ(static_cast<Probe*>(static_cast<Object*>(it))->id, 1);
    // The postfix step returns the element it stood on and then moves on. At the end it keeps
    // returning NULL until reset puts it back at the head.
    EXPECT_NE(it++, nullptr);
    EXPECT_FALSE(static_cast<int>(it));
    EXPECT_EQ(it++, nullptr);
    EXPECT_EQ(it++, nullptr);
    it.reset();
    EXPECT_TRUE(static_cast<int>(it));
}

TEST(ElementCell, SetDataWithTheSameElementKeepsIt) {
    int before = Probe::live;
    Element e(new Probe(1));
    Object* d = e.getData();
    // Storing the pointer already held must not delete it first, or the cell would be left with a
    // dead element.
    e.setData(d);
    EXPECT_EQ(Probe::live, before + 1);
    EXPECT_EQ(static_cast<Probe*>(e.getData())->id, 1);
    e.setData(new Probe(2));
    // The new Probe adds one and the replaced one is deleted, so the balance is unchanged.
    EXPECT_EQ(Probe::live, before + 1);
}

// The insertion matrix of the doubly linked list, on [1,2,3] with 9 new.
TEST(OXRDList, InsertMoveCopyMatrix) {
    // One row of the matrix. The source list starts as 4,5,6 in each row, so srcWant tells a move,
    // which empties it, from a copy, which leaves it as it was.
    struct Case {
        const char* name;
        std::vector<int> start;
        std::function<void(OXRDList&, OXRDList& src, Object* anchor)> op;
        int anchor; // id of the anchor, 0 for NULL
        const char* want;
        const char* srcWant;
    };
    auto ins = [](OXRDList& l, OXRDList&, Object* a) { l.insert(new Probe(9), a); };
    auto insA = [](OXRDList& l, OXRDList&, Object* a) { l.insertAfter(new Probe(9), a); };
    auto mv = [](OXRDList& l, OXRDList& s, Object* a) { l.moveList(s, a); };
    auto mvA = [](OXRDList& l, OXRDList& s, Object* a) { l.moveListAfter(s, a); };
    auto cp = [](OXRDList& l, OXRDList& s, Object* a) { l.copyList(s, a); };
    auto cpA = [](OXRDList& l, OXRDList& s, Object* a) { l.copyListAfter(s, a); };
    // With a NULL or absent anchor the "before" forms work at the head and the "After" forms at
    // the tail. For example, inserting 9 at anchor 7 in 1,2,3 gives 9,1,2,3, while insertAfter
    // with NULL gives 1,2,3,9.
    std::vector<Case> cases = {
        {"insert", {1, 2, 3}, ins, 2, "1,9,2,3", "4,5,6"},
        {"insertAfter", {1, 2, 3}, insA, 2, "1,2,9,3", "4,5,6"},
        {"insert null anchor", {1, 2, 3}, ins, 0, "9,1,2,3", "4,5,6"},
        {"insert absent anchor", {1, 2, 3}, ins, 7, "9,1,2,3", "4,5,6"},
        {"insertAfter null anchor", {1, 2, 3}, insA, 0, "1,2,3,9", "4,5,6"},
        {"insert into empty", {}, ins, 0, "9", "4,5,6"},
        {"insert before head", {1, 2, 3}, ins, 1, "9,1,2,3", "4,5,6"},
        {"insertAfter tail", {1, 2, 3}, insA, 3, "1,2,3,9", "4,5,6"},
        {"moveList", {1, 2, 3}, mv, 2, "1,4,5,6,2,3", ""},
        {"moveListAfter", {1, 2, 3}, mvA, 2, "1,2,4,5,6,3", ""},
        {"moveList null", {1, 2, 3}, mv, 0, "4,5,6,1,2,3", ""},
        {"moveListAfter null", {1, 2, 3}, mvA, 0, "1,2,3,4,5,6", ""},
        {"moveList to empty", {}, mv, 0, "4,5,6", ""},
        {"moveListAfter tail", {1, 2, 3}, mvA, 3, "1,2,3,4,5,6", ""},
        {"copyList", {1, 2, 3}, cp, 2, "1,4,5,6,2,3", "4,5,6"},
        {"copyListAfter", {1, 2, 3}, cpA, 2, "1,2,4,5,6,3", "4,5,6"},
        {"copyList null", {1, 2, 3}, cp, 0, "4,5,6,1,2,3", "4,5,6"},
        {"copyListAfter null", {1, 2, 3}, cpA, 0, "1,2,3,4,5,6", "4,5,6"},
        {"copyList to empty", {}, cp, 0, "4,5,6", "4,5,6"},
    };
    int before = Probe::live;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OXRDList l, src;
        fill(l, c.start);
        fill(src, {4, 5, 6});
        // Only a search key: it is equal by id to an element of l but is never in the list itself.
        // An id of 0 passes NULL instead.
        Probe anchor(c.anchor);
        c.op(l, src, c.anchor ? &anchor : nullptr);
        EXPECT_EQ(ids(l), c.want);
        EXPECT_EQ(ids(src), c.srcWant);
        checkLinks(l);
        checkLinks(src);
    }
    // Both lists own their elements, so a moved element that was deleted twice or not at all would
    // upset this balance.
    EXPECT_EQ(Probe::live, before);
}

TEST(OXRDList, CopiesAreNewObjectsEvenForIdentityElements) {
    OXRDList l, src(1);
    fill(l, {1, 2});
    Probe p(5);
    src.add(&p);
    l.copyListAfter(src, l.get(0));
    EXPECT_EQ(ids(l), "1,5,2");
    // The element that lands in l is a copy, since l will delete it while p stays on the stack and
    // in src.
    EXPECT_NE(l.get(1), &p);
    EXPECT_EQ(src.getCount(), 1);
}

TEST(OXRDList, FindRemoveKeepsHeadAndTail) {
    OXRDList l;
    fill(l, {1, 2, 3});
    Probe k1(1), k2(2), k3(3);
    Object* b = l.find(&k2, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<Probe*>(b)->id, 2);
    delete b;
    EXPECT_EQ(ids(l), "1,3");
    delete l.find(&k3, 1);
    // After the tail 3 is taken out, the single cell left must serve as both head and tail.
    EXPECT_EQ(l.getHead(), l.getTail());
    checkLinks(l);
    EXPECT_EQ(l.find(&k3, 1), nullptr);
    delete l.find(&k1, 1);
    EXPECT_EQ(l.getHead(), nullptr);
    EXPECT_EQ(l.getTail(), nullptr);
    EXPECT_EQ(l.getCount(), 0);
}

TEST(OXRDList, NeighboursIndexAndDetach) {
    OXRDList l;
    fill(l, {1, 2, 3});
    Probe k1(1), k2(2), k3(3), k9(9);
    EXPECT_EQ(l.prev(&k1), nullptr);
    EXPECT_EQ(l.next(&k3), nullptr);
    EXPECT_EQ(static_cast<Probe*>(l.prev(&k2))->id, 1);
    EXPECT_EQ(static_cast<Probe*>(l.next(&k2))->id, 3);
    // An absent key gives NULL, just as asking past either end does, so a caller cannot tell the
    // two apart from the result.
    EXPECT_EQ(l.next(&k9), nullptr);
    EXPECT_EQ(l.get(0), l.getHead()->getData());
    EXPECT_EQ(l[2], l.getTail()->getData());
    // Valid indexes run from 0 to count - 1, here 0 to 2. Both get and the index operator answer
    // NULL outside that range.
    EXPECT_EQ(l.get(3), nullptr);
    EXPECT_EQ(l[-1], nullptr);
    delete l.detachTail();
    delete l.detachHead();
    EXPECT_EQ(ids(l), "2");
    checkLinks(l);
    delete l.detachTail();
    EXPECT_EQ(l.detachTail(), nullptr);
    EXPECT_EQ(l.detachHead(), nullptr);
    EXPECT_EQ(l.getCount(), 0);
}

TEST(OXRDList, NullElements) {
    int before = Probe::live;
    {
        OXRDList l;
        l.add(nullptr);
        // add, insert and insertAfter ignore a NULL element, while addHead below stores it.
        l.insert(nullptr, nullptr);
        l.insertAfter(nullptr, nullptr);
        EXPECT_EQ(l.getCount(), 0);
        fill(l, {1});
        l.addHead(nullptr); // stored
        EXPECT_EQ(ids(l), "-,1");

        // Copying skips nothing but never copies NULL.
        OXRDList c(l);
        EXPECT_EQ(ids(c), "-,1");
        OXRDList dst;
        // append and copyList leave the NULL out, unlike the copy constructor above, so only 1
        // arrives each time.
        dst.append(l);
        EXPECT_EQ(ids(dst), "1");
        dst.copyList(l, nullptr);
        EXPECT_EQ(ids(dst), "1,1");

        // A NULL cell moves like the others and the source ends empty.
        OXRDList m;
        fill(m, {7});
        m.moveListAfter(l, nullptr);
        EXPECT_EQ(ids(m), "7,-,1");
        EXPECT_EQ(l.getCount(), 0);
        checkLinks(m);
    }
    EXPECT_EQ(Probe::live, before);
}

TEST(OXRDList, SelfAppendCopyAndMove) {
    OXRDList l;
    fill(l, {1, 2});
    // The source grows while it is being read, so the copying has to stop at the original end: two
    // elements become four, not an endless list.
    l.append(l);
    EXPECT_EQ(ids(l), "1,2,1,2");
    OXRDList m;
    fill(m, {1, 2});
    m.copyListAfter(m, nullptr);
    EXPECT_EQ(ids(m), "1,2,1,2");
    // Moving a list into itself changes nothing. Treating it as an ordinary source would empty it.
    m.moveList(m, nullptr);
    EXPECT_EQ(ids(m), "1,2,1,2");
    checkLinks(m);
}

TEST(OXRDList, IteratorSurvivesRemovalOfFetchedElement) {
    OXRDList l;
    fill(l, {1, 2, 3, 4});
    OXRDListIterator it(l);
    while (it) {
        // The iterator has already moved on when it returns the element. After 2 is fetched it
        // stands on 3, so unlinking the cell of 2 does not disturb the walk.
        Object* o = it++;
        if (static_cast<Probe*>(o)->id % 2 == 0) delete l.find(o, 1);
    }
    EXPECT_EQ(ids(l), "1,3");
    EXPECT_EQ(it++, nullptr);
}

// A walk keeps the cells it passed and places around them without a search,
// at the ends too.
TEST(OXRDList, CellOperationsAtTheCellsAWalkKept) {
    OXRDList l;
    fill(l, {1, 2, 3});
    std::vector<DoubleElement*> cells;
    OXRDListIterator it(l);
    while (it) {
        // The cell has to be taken before the step, because afterwards the iterator stands on the
        // next one.
        cells.push_back(it.cell());
        EXPECT_EQ(cells.back()->getData(), it++);
    }
    EXPECT_EQ(it.cell(), nullptr);
    // Starting from 1,2,3 the calls give 10,1,2,3, then 30 after 3, 11 after 10 and 21 before 2.
    // The new cell is returned, so 11 can be placed next to it without a search.
    DoubleElement* e10 = l.insertBeforeCell(new Probe(10), cells[0]);
    l.insertAfterCell(new Probe(30), cells[2]);
    l.insertAfterCell(new Probe(11), e10);
    l.insertBeforeCell(new Probe(21), cells[1]);
    EXPECT_EQ(l.insertAfterCell(nullptr, cells[1]), nullptr);
    EXPECT_EQ(ids(l), "10,11,1,21,2,3,30");
    checkLinks(l);
    // removeCell returns the element and passes it to the caller. The kept pointer cells[1] must
    // not be used after this.
    Object* two = l.removeCell(cells[1]);
    EXPECT_EQ(static_cast<Probe*>(two)->id, 2);
    delete two;
    delete l.removeCell(l.getHead());
    delete l.removeCell(l.getTail());
    EXPECT_EQ(ids(l), "11,1,21,3");
    checkLinks(l);
}

TEST(OXRDList, ReferenceListFlushKeepsElements) {
    int before = Probe::live;
    Probe a(1);
    {
        OXRDList refs(LIST_OF_REFERENCES);
        refs.add(&a);
        refs.flush();
        EXPECT_EQ(refs.getHead(), nullptr);
        // Adding the element again leaves the destructor a filled reference list to handle, so
        // destruction is checked as well as flush.
        refs.add(&a);
    }
    EXPECT_EQ(Probe::live, before + 1);
    OXRDList owning;
    fill(owning, {1, 2});
    owning.flush();
    EXPECT_EQ(Probe::live, before + 1);
}

#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <climits>
#include <cmath>
#include <csignal>
#include <unistd.h>

#include "lib/Array.h"
#include "lib/HashTable.h"
#include "lib/OXRString.h"
#include "lib/tests/probe.h"

int Probe::live = 0;

namespace {
// fatal writes to standard output; death tests match standard error.
void stdoutToStderr() {
    fflush(stdout);
    dup2(2, 1);
}
} // namespace

TEST(Array, GrowthRoundsToTheIncrement) {
    Array a(20, 5, 0);
    for (int i = 0; i < 20; i++) a.add(new Probe(i));
    EXPECT_EQ(a.getCapacity(), 20);
    a.add(new Probe(20));
    EXPECT_EQ(a.getCapacity(), 25);
    EXPECT_EQ(a.getCount(), 21);

    Array b(20, 5, 0);
    b.addAt(new Probe(1), 24);
    EXPECT_EQ(b.getCapacity(), 30);

    Array c(2, 2, 0);
    c.addAt(new Probe(7), 3);
    EXPECT_EQ(c.getCapacity(), 6);
    EXPECT_EQ(c.at(0), nullptr);
    EXPECT_EQ(c.at(2), nullptr);
    EXPECT_EQ(c.getCount(), 1);
    EXPECT_EQ(ids(c), "7");
    EXPECT_EQ(c.at(-1), nullptr);
    EXPECT_EQ(c[6], nullptr);
}

TEST(ArrayDeath, FixedSizeArrayEndsTheRunWhenFull) {
    EXPECT_EXIT(endsRun([&] {
                    stdoutToStderr();
                    Array a(2, 0, 0);
                    a.add(new Probe(1));
                    a.add(new Probe(2));
                    a.add(new Probe(3));
                }),
                ::testing::ExitedWithCode(1), "^Error: Attempting to expand a fixed size array.\n$");
}

TEST(Array, FindDetachAndTheFreeSlotHint) {
    Array a(4, 0, 0);
    for (int i = 1; i <= 3; i++) a.add(new Probe(i));
    Probe k2(2), k9(9);
    EXPECT_EQ(a.find(&k2, 0), a.at(1));
    EXPECT_EQ(a.getCount(), 3);
    Object* two = a.find(&k2, 1);
    ASSERT_NE(two, nullptr);
    delete two;
    EXPECT_EQ(a.getCount(), 2);
    a.add(new Probe(5)); // reuses slot 1
    EXPECT_EQ(ids(a), "1,5,3");
    a.add(new Probe(6));
    // A miss keeps the hint: the slot freed by detach stays usable.
    delete a.detach(0);
    EXPECT_EQ(a.find(&k9, 0), nullptr);
    a.add(new Probe(8)); // fits although the array is full-sized and fixed
    EXPECT_EQ(ids(a), "8,5,3,6");
    EXPECT_EQ(a.detach(9), nullptr);
}

TEST(Array, OwnershipRules) {
    int before = Probe::live;
    {
        Array a(2, 2, 0);
        Probe* p = new Probe(1);
        a.addAt(p, 0);
        a.addAt(p, 0); // replacing an element with itself keeps it
        EXPECT_EQ(Probe::live, before + 1);
        EXPECT_EQ(a.getCount(), 1);
        a.addAt(new Probe(2), 0); // the old one is deleted
        EXPECT_EQ(Probe::live, before + 1);
        Object* survivor = a.at(0);
        a.flush(0); // elements survive
        EXPECT_EQ(a.getCount(), 0);
        EXPECT_EQ(Probe::live, before + 1);
        delete survivor;
    }
    EXPECT_EQ(Probe::live, before);

    Probe kept(3);
    Probe* added = new Probe(4);
    {
        Array refs(1, 1, 1);
        refs.add(&kept);
        refs.addAt(added, 0); // noDelete: kept stays alive
    }
    EXPECT_EQ(kept.id, 3);
    EXPECT_EQ(added->id, 4);
    delete added;
}

// NULL is an empty slot: the count stays the number of elements stored.
TEST(Array, NullKeepsTheCountRight) {
    int before = Probe::live;
    Array a(2, 0, 0);
    a.add(nullptr);
    EXPECT_EQ(a.getCount(), 0);
    a.add(new Probe(1));
    a.add(new Probe(2)); // both fit: the NULL took no slot
    EXPECT_EQ(ids(a), "1,2");
    a.addAt(nullptr, 0); // empties the slot and deletes its element
    EXPECT_EQ(a.getCount(), 1);
    EXPECT_EQ(a.at(0), nullptr);
    EXPECT_EQ(Probe::live, before + 1);
    a.addAt(nullptr, 0);
    EXPECT_EQ(a.getCount(), 1);
    a.addAt(new Probe(3), 0);
    EXPECT_EQ(a.getCount(), 2);
    EXPECT_EQ(ids(a), "3,2");
}

TEST(Array, DeepCopyKeepsSlots) {
    Array a(3, 1, 1);
    Probe p(1), q(2);
    a.addAt(&p, 2);
    a.addAt(&q, 0);
    Array* c = static_cast<Array*>(a.copy());
    EXPECT_EQ(c->getCapacity(), 3);
    EXPECT_EQ(c->getIncrement(), 1);
    EXPECT_EQ(ids(*c), "2,1");
    EXPECT_EQ(c->at(1), nullptr);
    EXPECT_NE(c->at(2), &p);
    delete c;
    ArrayIterator it(a);
    EXPECT_EQ(it.getIndex(), 0);
    it++;
    EXPECT_EQ(it.getIndex(), 2);
    it++;
    EXPECT_EQ(it++, nullptr);
    it.reset();
    EXPECT_EQ(it.getIndex(), 0);
}

TEST(HashTable, IterationOrderAndDuplicates) {
    HashTable t(101);
    ContainerIterator* e = t.initIterator();
    EXPECT_FALSE(static_cast<int>(*e));
    EXPECT_EQ((*e)++, nullptr);
    delete e;

    // "b" and "a" hash to 211 and 210: buckets 9 and 8.
    t.add(new OXRString("b"));
    t.add(new OXRString("a"));
    t.add(new OXRString("a")); // not merged
    EXPECT_EQ(t.getCount(), 3);
    std::string seen;
    HashTableIterator it(t);
    while (it) seen += static_cast<const char*>(*static_cast<OXRString*>(it++));
    EXPECT_EQ(seen, "aab");

    OXRString probe("a");
    Object* found = t.find(&probe, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, &probe);
    delete t.find(&probe, 1);
    EXPECT_EQ(t.getCount(), 2);
    OXRString none("zz");
    EXPECT_EQ(t.find(&none, 0), nullptr);
    t.flush();
    EXPECT_EQ(t.getCount(), 0);
    EXPECT_EQ(t.find(&probe, 0), nullptr);
}

TEST(HashTable, OneBucketKeepsInsertionOrder) {
    HashTable t(1);
    for (int i : {3, 1, 2}) t.add(new Probe(i));
    EXPECT_EQ(ids(t), "3,1,2");
}

// Negative hash values (high bytes, negative numbers) stay in range and are
// found again.
TEST(HashTable, NegativeHashValuesStayInRange) {
    HashTable t(7);
    std::string high(300, '\x80');
    t.add(new OXRString(high.c_str()));
    OXRString hs(high.c_str());
    EXPECT_NE(t.find(&hs, 0), nullptr);
    for (int h : {-1, -7, -8, INT_MIN, 6, 7}) EXPECT_TRUE(t.bucketOf(h) >= 0 && t.bucketOf(h) < 7) << h;
    EXPECT_EQ(t.bucketOf(-1), 6);
}

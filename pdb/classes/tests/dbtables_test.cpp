// Wrapper tables: one wrapper per record, growth, switching between files,
// removal, and records of different files that share an id.
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <stdlib.h>
#include <set>
#include <vector>

#include "pdb/classes/dbclasses.h"

namespace {

template <class R>
R* record(int id) {
    R* r = (R*)calloc(1, sizeof(R));
    r->id = id;
    return r;
}

TEST(DbTables, MappingGivesOneWrapperAndGrowsByThousands) {
    SwitchToFile(3);
    EXPECT_EQ(BfndMapping(nullptr), nullptr);
    EXPECT_EQ(DbClassesState::ofRun().allocatedForbfndTableClass, 0);

    bfnd* s = record<bfnd>(2500);
    EXPECT_EQ(GetMappingInTableForBfnd(s), nullptr);
    EXPECT_EQ(DbClassesState::ofRun().allocatedForbfndTableClass, 0); // a lookup never grows
    DbStatement* w = BfndMapping(s);
    EXPECT_EQ(BfndMapping(s), w);
    EXPECT_EQ(w->record(), s);
    EXPECT_EQ(DbClassesState::ofRun().allocatedForbfndTableClass, 3000);
    for (int i = 0; i < 2500; i++) ASSERT_EQ(DbClassesState::ofRun().bfndTableClass[i].ptr, nullptr) << i;

    // A wrapper made from the record replaces the registered one.
    DbStatement* again = new DbStatement(s);
    EXPECT_EQ(BfndMapping(s), again);
    delete w; // the replaced wrapper is its maker's, and leaves the entry alone
    EXPECT_EQ(BfndMapping(s), again);

    llnd* e = record<llnd>(5);
    symb* y = record<symb>(5);
    data_type* t = record<data_type>(5);
    Label* l = record<Label>(5);
    EXPECT_EQ(LlndMapping(e), LlndMapping(e));
    EXPECT_EQ(SymbMapping(y), SymbMapping(y));
    EXPECT_EQ(TypeMapping(t), TypeMapping(t));
    EXPECT_EQ(LabelMapping(l), LabelMapping(l));
    EXPECT_EQ(LabelMapping(l)->record(), l);
}

TEST(DbTables, SwitchingRestoresEachFilesTablesAndKeepsSameIdsApart) {
    bfnd* s2 = record<bfnd>(7);
    bfnd* s1 = record<bfnd>(7);
    SwitchToFile(2);
    DbStatement* w2 = BfndMapping(s2);
    int attrData = 0;
    w2->addAttribute(4, &attrData, 4);
    SwitchToFile(1);
    EXPECT_EQ(DbClassesState::ofRun().currentFileNumber, 1);
    DbStatement* w1 = BfndMapping(s1);
    EXPECT_NE(w1, w2);
    EXPECT_EQ(w1->numberOfAttributes(), 0);
    SwitchToFile(2);
    EXPECT_EQ(GetMappingInTableForBfnd(s2), w2);
    EXPECT_EQ(BfndMapping(s1), w1);
    EXPECT_EQ(w2->attributeValue(0), &attrData);
    EXPECT_EQ(w1->attributeValue(0), nullptr);
    SwitchToFile(2); // no change
    EXPECT_EQ(BfndMapping(s2), w2);

    // The file tables do not switch.
    file_obj* f = (file_obj*)calloc(1, sizeof(file_obj));
    DbFile* fw = (DbFile*)&attrData; // any registered pointer
    SetMappingInTableForFile(f, fw);
    SwitchToFile(999);
    EXPECT_EQ(GetMappingInTableForFile(f), fw);
    SwitchToFile(0);
    EXPECT_EQ(GetMappingInTableForFile(f), fw);
    RemoveFromTableFile(fw);
    EXPECT_EQ(GetMappingInTableForFile(f), nullptr);
    free(f);
}

TEST(DbTables, RemovalClearsOnlyTheWrappersOwnEntry) {
    SwitchToFile(4);
    llnd* e = record<llnd>(3);
    DbExpression* old = new DbExpression(e);
    DbExpression* newer = new DbExpression(e);
    EXPECT_EQ(LlndMapping(e), newer);
    // Removing the older wrapper of the record clears the record's entry.
    delete old;
    EXPECT_EQ(GetMappingInTableForLlnd(e), nullptr);

    // An expression of another file with the same id keeps its wrapper.
    llnd* other = record<llnd>(3);
    DbExpression* wo = LlndMapping(other);
    llnd* same_id = record<llnd>(3);
    DbExpression* we = LlndMapping(same_id);
    delete we;
    free(same_id);
    EXPECT_EQ(LlndMapping(other), wo);
    delete newer;
    free(e);

    // A statement wrapper that is not registered leaves the table as it was.
    bfnd* s = record<bfnd>(9);
    DbStatement* ws = BfndMapping(s);
    DbStatement* stray = new DbStatement(s);
    SetMappingInTableForBfnd(s, ws);
    delete stray;
    EXPECT_EQ(GetMappingInTableForBfnd(s), ws);

    // Destroying a wrapper of a file that is not installed leaves no
    // pointer to it in that file's tables.
    symb* y = record<symb>(11);
    DbSymbol* wy = SymbMapping(y);
    SwitchToFile(5);
    delete wy;
    SwitchToFile(4);
    EXPECT_EQ(GetMappingInTableForSymbol(y), nullptr);
    EXPECT_NE(SymbMapping(y), nullptr);
}

// A run nested in another finds none of the outer run's wrappers and
// leaves them as they were.
TEST(DbTables, ARunsWrappersAreItsOwn) {
    DbClassesState outer;
    SwitchToFile(2);
    bfnd* s = record<bfnd>(5);
    DbStatement* w = BfndMapping(s);
    {
        DbClassesState inner;
        EXPECT_EQ(inner.currentFileNumber, 0);
        EXPECT_EQ(GetMappingInTableForBfnd(s), nullptr);
        SetMappingInTableForBfnd(s, nullptr);
        DbStatement* mine = BfndMapping(s);
        EXPECT_NE(mine, w);
        delete mine;
    }
    EXPECT_EQ(outer.currentFileNumber, 2);
    EXPECT_EQ(GetMappingInTableForBfnd(s), w);
    delete w;
    free(s);
}

// Releasing the expression wrappers frees every file's expression tables;
// the records keep their attributes, and the other wrappers stay.
TEST(DbTables, ReleasedExpressionWrappersLeaveRecordsAndAttributes) {
    DbClassesState run;
    SwitchToFile(1);
    llnd* e1 = record<llnd>(2500);
    llnd* shared = record<llnd>(2500); // same id, other file: the side table
    bfnd* s = record<bfnd>(4);
    DbExpression* w1 = LlndMapping(e1);
    int data = 0;
    w1->addAttribute(3, &data, 4);
    DbStatement* ws = BfndMapping(s);
    SwitchToFile(2);
    llnd* e2 = record<llnd>(7);
    LlndMapping(e2);
    SwitchToFile(1);
    LlndMapping(shared);

    ReleaseExpressionWrappers();
    EXPECT_EQ(run.allocatedForllndTableClass, 0);
    EXPECT_EQ(run.tablellnd[2], nullptr);
    for (llnd* e : {e1, shared, e2}) EXPECT_EQ(GetMappingInTableForLlnd(e), nullptr);
    EXPECT_EQ(GetMappingInTableForBfnd(s), ws);
    DbExpression* again = LlndMapping(e1);
    EXPECT_EQ(again->record(), e1);
    EXPECT_EQ(again->attributeValue(0), &data);
    SwitchToFile(2);
    EXPECT_EQ(LlndMapping(e2)->record(), e2);
    EXPECT_EQ(GetMappingInTableForLlnd(e1), again);

    // Releasing them all takes the attributes too; the records stay.
    ReleaseWrappers();
    for (llnd* e : {e1, shared, e2}) EXPECT_EQ(GetMappingInTableForLlnd(e), nullptr);
    EXPECT_EQ(GetMappingInTableForBfnd(s), nullptr);
    EXPECT_EQ(GetMappingInTableForLlndAttribute(e1), nullptr);
    EXPECT_EQ(e1->id, 2500);
    for (void* r : {(void*)e1, (void*)shared, (void*)e2, (void*)s}) free(r);
}

// A lookup that missed spares the wrapper made next for the record a second
// search, and a kind that holds no entry is answered at once: neither may
// outlast a change of the tables in between.
TEST(DbTables, WhatALookupFoundHoldsOnlyUntilTheTablesChange) {
    DbClassesState run;
    SwitchToFile(1);
    int other = 0;
    llnd* z = record<llnd>(4);
    EXPECT_EQ(GetMappingInTableForLlnd(z), nullptr); // no expression yet
    DbExpression* wz = LlndMapping(z);
    llnd* a = record<llnd>(5);
    EXPECT_EQ(GetMappingInTableForLlnd(a), nullptr);
    SetMappingInTableForLlnd(a, &other); // placed after the miss
    DbExpression* wa = new DbExpression(a);
    EXPECT_EQ(GetMappingInTableForLlnd(a), wa);
    EXPECT_EQ(GetMappingInTableForLlnd(z), wz);

    // A record of the same id takes the slot after the miss: the wrapper
    // made next goes beside it.
    llnd* b = record<llnd>(6);
    llnd* c = record<llnd>(6);
    EXPECT_EQ(GetMappingInTableForLlnd(b), nullptr);
    DbExpression* wc = LlndMapping(c);
    DbExpression* wb = LlndMapping(b);
    EXPECT_NE(wb, wc);
    EXPECT_EQ(GetMappingInTableForLlnd(b), wb);
    EXPECT_EQ(GetMappingInTableForLlnd(c), wc);

    // A miss, a switch, then the wrapper: it is found from either file.
    llnd* d = record<llnd>(7);
    EXPECT_EQ(GetMappingInTableForLlnd(d), nullptr);
    SwitchToFile(2);
    DbExpression* wd = new DbExpression(d);
    SwitchToFile(1);
    EXPECT_EQ(GetMappingInTableForLlnd(d), wd);

    // An attribute table holds nothing until the first attribute.
    EXPECT_EQ(wa->numberOfAttributes(), 0);
    int data = 0;
    wb->addAttribute(2, &data, 4);
    EXPECT_EQ(wb->attributeValue(0), &data);
    EXPECT_EQ(wc->numberOfAttributes(), 0);

    ReleaseExpressionWrappers();
    for (llnd* e : {z, a, b, c, d}) EXPECT_EQ(GetMappingInTableForLlnd(e), nullptr);
    EXPECT_EQ(LlndMapping(b)->attributeValue(0), &data);
    ReleaseWrappers();
    for (llnd* e : {z, a, b, c, d}) free(e);
}

// Released expression wrappers' blocks serve the wrappers made next: each
// new one is whole, holds its own record and only that record's attributes,
// and the records of the released ones find nothing.
TEST(DbTables, WrappersMadeAfterAReleaseAreTheirOwn) {
    DbClassesState run;
    SwitchToFile(1);
    int data = 0;
    std::vector<llnd*> old, fresh;
    std::set<DbExpression*> released;
    for (int i = 0; i < 3; i++) {
        old.push_back(record<llnd>(10 + i));
        DbExpression* w = LlndMapping(old.back());
        w->addAttribute(5, &data, 4);
        released.insert(w);
    }
    ReleaseExpressionWrappers();
    for (int i = 0; i < 3; i++) {
        fresh.push_back(record<llnd>(10 + i)); // the same ids, other records
        DbExpression* w = LlndMapping(fresh.back());
#if !defined(__SANITIZE_ADDRESS__) // which gives every block back to the heap
        EXPECT_EQ(released.count(w), 1u);
#endif
        EXPECT_EQ(w->record(), fresh.back());
        EXPECT_EQ(w->numberOfAttributes(), 0);
        EXPECT_EQ(GetMappingInTableForLlnd(fresh.back()), w);
    }
    for (llnd* e : old) EXPECT_EQ(GetMappingInTableForLlnd(e), nullptr);
    EXPECT_EQ(LlndMapping(old[1])->attributeValue(0), &data);
    ReleaseWrappers();
    for (llnd* e : old) free(e);
    for (llnd* e : fresh) free(e);
}

TEST(DbTablesDeathTest, FileNumberOfAThousandEndsTheRun) {
    EXPECT_EXIT(endsRun([&] { SwitchToFile(1000); }), testing::ExitedWithCode(1),
                "^Warning : Too many files\n");
    EXPECT_EXIT(endsRun([&] { SwitchToFile(-1); }), testing::ExitedWithCode(1), "Too many files");
}

} // namespace

// Projects of .dep files opened through DbProject: files, node mapping
// across files, symbol flag records as attribute 0, and open failures.
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <set>

#include "pdb/classes/tests/classes_fixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class Project : public DbFiles {
protected:
    // Builds a project of two files with one function apiece. The project list names x before y
    // and opening reverses it, so index 0 is y.c and index 1 is x.c in the tests that use this
    // helper.
    DbProject* open_xy() {
        std::string list = project_of(
            {{"x.dep", cx_source("x.c", "fx", "a", "b")}, {"y.dep", cx_source("y.c", "fy", "c", "d")}});
        return new DbProject(list.c_str());
    }
};

TEST_F(Project, FilesAreSelectedOnceAndEveryNodeHasOneWrapper) {
    DbProject* p = open_xy();
    EXPECT_EQ(DbClassesState::ofRun().CurrentProject, p);
    ASSERT_EQ(p->numberOfFiles(), 2);

    DbFile* f0 = p->file(0);
    ASSERT_NE(f0, nullptr);
    // Asking again for the same index must return the wrapper made the first time, not a second
    // one for the same record.
    EXPECT_EQ(p->file(0), f0);
    // The list's last name comes first.
    EXPECT_STREQ(f0->record()->filename, "y.c");
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, f0->record());
    // The number is the index plus one: file(0) gives 1 and file(1) gives 2, which leaves 0 free
    // to mean that no file is selected.
    EXPECT_EQ(DbClassesState::ofRun().currentFileNumber, 1);

    DbFile* f1 = p->file(1);
    ASSERT_NE(f1, nullptr);
    EXPECT_NE(f1, f0);
    EXPECT_STREQ(f1->record()->filename, "x.c");
    EXPECT_EQ(DbClassesState::ofRun().currentFileNumber, 2);

    // f1 was selected last, so the walk over f0 starts with the other file installed, and its
    // records must still map to their own wrappers.
    for (DbFile* f : {f0, f1}) {
        // One set of untyped pointers takes all four kinds of wrapper, so an address handed out
        // for two nodes fails an insert even when the nodes differ in kind.
        std::set<void*> seen;
        int n = 0;
        for (DbStatement* s = f->firstStmt(); s != nullptr; s = s->nextInFile(), n++) {
            EXPECT_EQ(BfndMapping(s->record()), s);
            EXPECT_TRUE(seen.insert(s).second);
        }
        EXPECT_EQ(n, 4); // global, header, assignment, control end
        EXPECT_EQ(f->firstStmt()->variant(), GLOBAL_SCOPE_STMT);
        for (DbSymbol* s = f->firstSymbol(); s != nullptr; s = s->nextInFile()) {
            EXPECT_EQ(SymbMapping(s->record()), s);
            EXPECT_EQ(s->type(), TypeMapping(s->record()->type));
            EXPECT_TRUE(seen.insert(s).second);
        }
        // Expressions and types are walked through the records' own thread links. The first
        // mapping may create the wrapper; the second must find it again.
        for (llnd* e = f->record()->first_llnd; e != nullptr; e = e->thread) {
            DbExpression* w = LlndMapping(e);
            EXPECT_EQ(LlndMapping(e), w);
            EXPECT_TRUE(seen.insert(w).second);
        }
        for (data_type* t = f->record()->first_type; t != nullptr; t = t->thread) {
            DbType* w = TypeMapping(t);
            EXPECT_EQ(TypeMapping(t), w);
            EXPECT_TRUE(seen.insert(w).second);
        }
        // The total is 12. A walk that stopped early would pass its inserts above and fail here,
        // because only the statements have a count of their own.
        EXPECT_EQ(seen.size(), 4u + 3u + 3u + 2u); // statements, symbols, expressions, types
        DbStatement* h = f->functions(0);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->variant(), FUNC_HEDR_STMT);
        // The global scope and the header are not children of the header, so of the four
        // statements the assignment and the control end remain.
        EXPECT_EQ(h->childList1Length(), 2);
        DbExpression* assign = h->childList1(0)->expr(0);
        ASSERT_NE(assign, nullptr);
        EXPECT_EQ(assign->lhs()->symbol()->type()->variant(), T_DOUBLE);
        EXPECT_EQ(h->childList1(0)->nextInChildList(), h->childList1(1));
        EXPECT_EQ(h->childList1(1)->nextInChildList(), nullptr);
    }
    EXPECT_STREQ(f0->functions(0)->symbol()->identifier(), "fy");
    EXPECT_STREQ(f1->functions(0)->symbol()->identifier(), "fx");

    // Reading a name selects the file: x was in use just before, and afterwards y's record is the
    // installed one.
    EXPECT_STREQ(p->fileName(0), "y.c");
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, f0->record());

    CaptureStderr();
    EXPECT_EQ(p->file(2), nullptr);
    // A failed selection does not keep the previous file's number; it drops from 2 to 0.
    EXPECT_EQ(DbClassesState::ofRun().currentFileNumber, 0);
    EXPECT_EQ(p->fileName(2), nullptr);
    EXPECT_EQ(f1->functions(1), nullptr);
    EXPECT_EQ(f1->getStruct(0), nullptr);
    p->addFile("z.c");
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("Warning : DbProject::file; File not found\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Warning : DbFile::functions; Function not found\n"), std::string::npos);
    EXPECT_NE(err.find("Warning : DbFile::getStruct; Struct not found\n"), std::string::npos);
    EXPECT_NE(err.find("Warning : Sorry, not implemented yet\n"), std::string::npos);
    EXPECT_EQ(p->numberOfFiles(), 2);
}

// The files' identities and their last symbols are read without selecting
// a file: a caller that only asks whether a file changed switches nothing.
TEST_F(Project, FileIdentitiesAreReadWithoutSelecting) {
    DbProject* p = open_xy();
    DbFile* f0 = p->file(0);
    ASSERT_NE(f0, nullptr);
    EXPECT_EQ(p->fileIdentity(0), f0->identity());
    const void* other = p->fileIdentity(1);
    const void* otherLast = p->lastSymbolIdentity(1);
    // Checked after both reads of file 1: had either selected that file, the record would be x's
    // and the number 2.
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, f0->record());
    EXPECT_EQ(DbClassesState::ofRun().currentFileNumber, 1);
    EXPECT_EQ(p->fileIdentity(2), nullptr);
    EXPECT_EQ(p->lastSymbolIdentity(2), nullptr);
    EXPECT_EQ(p->fileIdentity(-1), nullptr);

    DbFile* f1 = p->file(1);
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->identity(), other);
    // The last symbol is found by walking the chain, so the expected identity does not depend on
    // lastSymbolIdentity itself.
    DbSymbol* last = nullptr;
    for (DbSymbol* s = f1->firstSymbol(); s != nullptr; s = s->nextInFile()) last = s;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->identity(), otherLast);
    EXPECT_EQ(f1->lastSymbolIdentity(), otherLast);
    EXPECT_NE(f0->lastSymbolIdentity(), otherLast);
}

// Records of two files share ids; whichever file is installed, each keeps
// its own wrapper and its own attributes.
TEST_F(Project, NodesOfAnotherFileNeverTakeAnUnrelatedWrapperOrAttributes) {
    DbProject* p = open_xy();
    DbFile* fy = p->file(0);
    symb* c = cx_find("c");
    bfnd* ystmt = fy->functions(0)->record();
    DbFile* fx = p->file(1);
    symb* a = cx_find("a");
    bfnd* xstmt = fx->functions(0)->record();
    // Equal ids are the precondition of this test: the tables are indexed by id, so the two
    // records compete for one slot. With different ids the checks below would pass without testing
    // anything.
    ASSERT_EQ(a->id, c->id);
    ASSERT_EQ(xstmt->id, ystmt->id);

    // x is installed; map y's records first, then x's.
    DbSymbol* wc = SymbMapping(c);
    DbStatement* wys = BfndMapping(ystmt);
    DbSymbol* wa = SymbMapping(a);
    DbStatement* wxs = BfndMapping(xstmt);
    EXPECT_NE(wa, wc);
    EXPECT_NE(wxs, wys);
    EXPECT_EQ(wa->record(), a);
    EXPECT_EQ(wc->record(), c);

    // The front end's flag record is the first attribute of a symbol.
    int flagsA[3] = {1, 0, 0}, flagsC[3] = {2, 0, 0};
    EXPECT_EQ(wa->attributeValue(0), nullptr);
    // 12 is the size in bytes of three 4-byte ints. The attribute holds the array's address, as
    // attributeValue returns flagsA itself, so the array must outlive its use.
    wa->addAttribute(1, flagsA, 12);
    EXPECT_EQ(wc->attributeValue(0), nullptr);
    wc->addAttribute(1, flagsC, 12);
    EXPECT_EQ(wa->attributeValue(0), flagsA);
    EXPECT_EQ(wc->attributeValue(0), flagsC);
    EXPECT_EQ(wa->getAttribute(0)->getAttributeSize(), 12);
    EXPECT_EQ(wa->attributeType(0), 1);

    // x is installed at the start, so the four steps are four real switches, two in each
    // direction. Both files' tables must survive being put away and brought back.
    for (int i : {0, 1, 0, 1}) {
        p->file(i);
        EXPECT_EQ(SymbMapping(a), wa);
        EXPECT_EQ(SymbMapping(c), wc);
        EXPECT_EQ(BfndMapping(xstmt), wxs);
        EXPECT_EQ(BfndMapping(ystmt), wys);
        EXPECT_EQ(SymbMapping(a)->attributeValue(0), flagsA);
        EXPECT_EQ(SymbMapping(c)->attributeValue(0), flagsC);
        EXPECT_EQ(SymbMapping(c)->numberOfAttributes(), 1);
    }

    // Only c was mapped (and given attributes) while another file was
    // installed: the records found in their own file's tables need no
    // entry naming their file, one for each record of a run.
    auto hasHome = [](const void* r) {
        for (const auto& h : DbClassesState::ofRun().homes)
            if (h.count(r) != 0) return true;
        return false;
    };
    EXPECT_TRUE(hasHome(c));
    EXPECT_FALSE(hasHome(a));
    EXPECT_FALSE(hasHome(xstmt));
    // ystmt was also mapped while x was installed, but functions(0) had already given it a wrapper
    // under y, so that mapping found the existing one and needed no entry.
    EXPECT_FALSE(hasHome(ystmt));
}

TEST_F(Project, FileByNameSelectsItOrWarns) {
    DbProject* p = open_xy();
    DbFile* byName = new DbFile("x.c");
    EXPECT_STREQ(byName->record()->filename, "x.c");
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, byName->record());
    // The wrapper made by name is registered for its record, so a later selection by index returns
    // it instead of making another.
    EXPECT_EQ(p->file(1), byName);

    CaptureStderr();
    DbFile missing("nope.c");
    std::string err = GetCapturedStderr();
    // An unknown name still yields an object, but with a null record, so callers have to test
    // record() before using it.
    EXPECT_EQ(missing.record(), nullptr);
    EXPECT_NE(err.find("Warning : File not found in DbFile; added\n"), std::string::npos);

    // A new empty file of the project.
    DbFile* made = new DbFile(1, "new.c");
    ASSERT_NE(made->record(), nullptr);
    // Two files plus the new one: the failed lookup of nope.c added nothing to the project.
    EXPECT_EQ(p->numberOfFiles(), 3);
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, made->record());
}

TEST_F(Project, OpeningFailuresEndTheRun) {
    std::string missing = dir + "/none.proj";
    // Each case runs in a child process, so ending the run there leaves this one's state alone.
    // The closing $ requires the message to be the last output.
    EXPECT_EXIT(endsRun([&] { DbProject(missing.c_str()); }), testing::ExitedWithCode(1),
                missing + "   Warning : Cannot open project\n$");
    EXPECT_EXIT(endsRun([&] { DbProject((const char*)nullptr); }), testing::ExitedWithCode(1),
                "Warning : Cannot open project: no file specified");
    // Here the project file itself can be read, but the .dep it lists does not exist. The
    // constructor already fails, so a missing member is noticed on opening and not when the file
    // is first selected.
    std::string bad = write_text("bad.proj", dir + "/missing.dep\n");
    EXPECT_EXIT(endsRun([&] { DbProject(bad.c_str()); }), testing::ExitedWithCode(1), "Cannot open project");
}

} // namespace

// Attributes of database records: lists, the attribute file and its reader,
// and the expression garbage collection.
#include <gtest/gtest.h>
#include <pthread.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/tests/wrapper_fixture.h"

namespace {

// Each test builds records in memory through the wrappers, hangs attributes on them and checks
// what the wrappers or the file object answer. SetUp leaves one empty current file, f, in which
// the new records land. A test that saves, reads or collects first links its statements into f's
// thread by hand, because they are looked for there. The write and slurp helpers share one scratch
// file on disk with the save and read calls, and TearDown removes it before the base class takes
// the records down.
class Attributes : public WrapperTest {
protected:
    DbFile* file = nullptr;
    std::string path;

    // The file made current through its DbFile, with no types of its own.
    void SetUp() override {
        f = pdb_test_new_file("a.c");
        file = new DbFile(f);
        // The tests depend on this: wrappers are made without naming a file, and their records are
        // expected in f.
        ASSERT_EQ(db.pointer_on_file_proj, f);
        // The process id keeps test processes running at the same time off each other's file.
        path = std::string(TAVO_BINARY_DIR) + "/attributes_test." + std::to_string(getpid()) + ".att";
    }

    void TearDown() override {
        // Many tests never create the file, so a failed removal is ignored.
        remove(path.c_str());
        WrapperTest::TearDown();
    }

    // Returns the whole file, or an empty string if it cannot be opened.
    std::string slurp() {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Replaces the earlier content, so each malformed case stands alone in the file. The text must
    // hold no zero byte, since fputs stops there.
    void write(const std::string& text) {
        FILE* fp = fopen(path.c_str(), "w");
        fputs(text.c_str(), fp);
        fclose(fp);
    }
};

TEST_F(Attributes, ListsKeepTheOrderOfAdditionAndAnswerByPositionAndType) {
    DbSymbol* s = new DbSymbol(VARIABLE_SYMB, "s", (DbType*)nullptr, nullptr);
    EXPECT_EQ(s->attributeValue(0), nullptr);
    EXPECT_EQ(s->numberOfAttributes(), 0);
    int flags[3] = {0, 0, 0};
    s->addAttribute(1, flags, 12);
    // The list keeps the caller's pointer itself, so the data has to outlive the attribute.
    EXPECT_EQ(s->attributeValue(0), flags);
    int a = 7, b = 3, c = 7;
    s->addAttribute(7, &a, 4);
    s->addAttribute(3, &b, 4);
    s->addAttribute(7, &c, 4);
    EXPECT_EQ(s->attributeValue(0), flags);
    EXPECT_EQ(s->numberOfAttributes(), 4);
    EXPECT_EQ(s->numberOfAttributes(7), 2);
    // With a type given, the position counts among attributes of that type only. The types here
    // are 1, 7, 3, 7, so position 1 of type 7 is the fourth attribute overall.
    EXPECT_EQ(s->getAttribute(1, 7)->getAttributeData(), &c);
    EXPECT_EQ(s->attributeValue(0, 3), &b);
    EXPECT_EQ(s->getAttribute(2, 7), nullptr);
    EXPECT_EQ(s->getAttribute(-1, 7), nullptr);
    EXPECT_EQ(s->attributeType(2), 3);
    // Past the end the type is 0, where the attribute itself would be null.
    EXPECT_EQ(s->attributeType(9), 0);
    EXPECT_EQ(s->getAttribute(4), nullptr);

    DbAttribute* first = s->getAttribute(0);
    EXPECT_EQ(first->getTypeNode(), SYMBOL_NODE);
    EXPECT_EQ(first->getDbSymbol(), s);
    EXPECT_EQ(first->getStatement(), nullptr);
    EXPECT_EQ(first->getfileNumber(), DbClassesState::ofRun().currentFileNumber);
    EXPECT_EQ(first->listLenght(), 4);
    EXPECT_EQ(first->getInlist(3)->getAttributeData(), &c);
    EXPECT_EQ(first->getInlist(4), nullptr);
    EXPECT_EQ(first->copy(), nullptr);

    // A position past the end removes nothing. A valid one hands the data pointer back to the
    // caller and moves later attributes down: without flags the list is a, b, c, so position 1 is
    // then b.
    EXPECT_EQ(s->deleteAttribute(5), nullptr);
    EXPECT_EQ(s->numberOfAttributes(), 4);
    EXPECT_EQ(s->deleteAttribute(0), flags);
    EXPECT_EQ(s->attributeValue(0), &a);
    EXPECT_EQ(s->deleteAttribute(1), &b);
    EXPECT_EQ(s->attributeValue(1), &c);

    // An attribute made elsewhere is appended with whatever follows it.
    DbStatement* st = new DbStatement(C_EXP_STMT);
    DbAttribute* x = new DbAttribute(5, nullptr, 0, *st, 0);
    x->setNext(new DbAttribute(6, nullptr, 0, *st, 0));
    s->addAttribute(x);
    s->addAttribute((DbAttribute*)nullptr);
    // The two left, a and c, plus x and its follower make 4; the null attribute adds nothing.
    EXPECT_EQ(s->numberOfAttributes(), 4);
    EXPECT_EQ(s->attributeType(3), 6);
}

TEST_F(Attributes, FileRoundTripReattachesStatementAttributes) {
    DbStatement* s1 = new DbStatement(C_EXP_STMT);
    DbStatement* s2 = new DbStatement(C_EXP_STMT);
    f->first_bfnd = s1->record(); // the statement thread the reader searches
    s1->record()->thread = s2->record();
    DbSymbol* y = new DbSymbol(VARIABLE_SYMB, "y", (DbType*)nullptr, nullptr);
    DbType* t = new DbType(T_INT);
    unsigned char one[1] = {0x41};
    unsigned char two[2] = {0x00, 0xFF};
    s1->addAttribute(3, one, 1);
    s1->addAttribute(4, nullptr, 0);
    s2->addAttribute(5, two, 2);
    y->addAttribute(1, two, 2);
    t->addAttribute(9, one, 1); // types are not part of the file's list

    // Two on s1, one on s2 and one on y. Statements come first in thread order, then symbols, so
    // y's is at position 3.
    EXPECT_EQ(file->numberOfAttributes(), 4);
    EXPECT_EQ(file->attribute(0)->getAttributeType(), 3);
    EXPECT_EQ(file->attribute(3)->getAttributeType(), 1);
    EXPECT_EQ(file->attribute(4), nullptr);
    EXPECT_EQ(file->attribute(-1), nullptr);

    file->saveAttributes(path.c_str());
    char head[200];
    // Each data byte is written as two letters from a to p, low half first: 0x41 gives b for 1 and
    // e for 4, and 0xFF gives pp. An attribute of size 0 has no data line.
    snprintf(head, sizeof head,
             "4\n"
             "ID %d typeNode 0 FileNum 0 TYPE 3 DATASIZE 1\nbe\n"
             "ID %d typeNode 0 FileNum 0 TYPE 4 DATASIZE 0\n"
             "ID %d typeNode 0 FileNum 0 TYPE 5 DATASIZE 2\naapp\n"
             "ID %d typeNode 2 FileNum 0 TYPE 1 DATASIZE 2\naapp\n",
             s1->record()->id, s1->record()->id, s2->record()->id, y->record()->id);
    EXPECT_EQ(slurp(), head);

    // s2 has no registered wrapper when the file is read: its record is
    // read and dropped.
    bfnd* r2 = s2->record();
    // Only the wrapper goes; r2 keeps hold of the record, which stays in the thread.
    delete s2;
    file->readAttributes(path.c_str());
    // Reading adds to what is already there: the two made above, then the two from the file at
    // positions 2 and 3.
    ASSERT_EQ(s1->numberOfAttributes(), 4);
    EXPECT_EQ(s1->attributeType(2), 3);
    EXPECT_EQ(((unsigned char*)s1->attributeValue(2))[0], 0x41);
    EXPECT_EQ(s1->attributeType(3), 4);
    EXPECT_EQ(s1->attributeValue(3), nullptr);
    // This is the attribute added through s2, which outlived that wrapper. The symbol below also
    // keeps a count of 1, as its record in the file is not attached again.
    EXPECT_EQ(BfndMapping(r2)->numberOfAttributes(), 1);
    EXPECT_EQ(y->numberOfAttributes(), 1);

    // The writer variant: header line, then what the writer prints for
    // each attribute (here the collector's mark records only).
    for (DbStatement* w : {s1, BfndMapping(r2)})
        while (w->numberOfAttributes() > 0) {
            // The size 0 attributes give null here, which free accepts.
            void* d = w->deleteAttribute(0);
            if (d != one && d != two) free(d); // a block read from the file is ours
        }
    y->deleteAttribute(0);
    int mark[2] = {2, 1};
    s1->addAttribute(-1008, mark, 8);
    file->saveAttributes(path.c_str(), saveattXXXGarbage);
    EXPECT_NE(slurp().find("TYPE -1008 DATASIZE 8\nValue of the attributes---> 2  1\n"), std::string::npos);

    CaptureStderr();
    file->readAttributes((path + ".none").c_str());
    file->saveAttributes(nullptr);
    EXPECT_NE(GetCapturedStderr().find("Warning : Cannot open input file\n"), std::string::npos);
}

// The reader checks what it reads against the file.
TEST_F(Attributes, MalformedAttributeFilesAreRefused) {
    DbStatement* s = new DbStatement(C_EXP_STMT);
    f->first_bfnd = s->record();
    int id = s->record()->id;
    // A valid header up to the size, naming a statement that exists, so that only the damage in
    // each case can cause the refusal.
    std::string h = "ID " + std::to_string(id) + " typeNode 0 FileNum 0 TYPE 3 DATASIZE ";
    struct Case {
        std::string text;
        // Attributes the statement holds after the read. Records completed before the damage stay
        // attached, hence 1 for the file that promises two and has one.
        int attached;
    } cases[] = {
        {"2000000000\n" + h + "1\nbe\n", 0}, // count beyond the file
        {"1\n" + h + "-4\nbe\n", 0}, // negative size
        {"1\n" + h + "1000000000\nbe\n", 0}, // size beyond the file
        {"1\n" + h + "2\nbe\n", 0}, // data cut short
        {"1\n" + h + "1\nzz\n", 0}, // not data letters
        {"1\n" + std::string(500, 'X') + " 1\n", 0}, // overlong word
        {"1\nID\n", 0}, // header cut short
        {"x\n", 0}, // no count
        {"2\n" + h + "1\nbe\n", 1}, // second record missing
        {"1\n" + h + "1\nbe\n", 1},
    };
    for (const Case& c : cases) {
        while (s->numberOfAttributes() > 0) free(s->deleteAttribute(0));
        write(c.text);
        CaptureStderr();
        file->readAttributes(path.c_str());
        GetCapturedStderr();
        // The text is cut to 60 characters because one case holds a word of 500.
        EXPECT_EQ(s->numberOfAttributes(), c.attached) << c.text.substr(0, 60);
    }
    while (s->numberOfAttributes() > 0) free(s->deleteAttribute(0));
}

TEST_F(Attributes, GarbageCollectionKeepsEveryReachedExpressionAndRenumbers) {
    DbStatement* global = new DbStatement(GLOBAL_SCOPE_STMT);
    f->first_bfnd = global->record();
    DbExpression* head = int_val(0); // head of the chain: never released
    DbExpression* dead1 = int_val(1);
    DbExpression* a = int_val(2);
    DbExpression* b = int_val(3);
    DbExpression* sum = new DbExpression(ADD_OP, a, b, nullptr);
    DbExpression* dead2 = int_val(4);
    DbExpression* fieldInit = int_val(5); // kept only by a field symbol
    DbExpression* constVal = int_val(6); // kept by a constant symbol
    DbExpression* dim = int_val(7);
    DbExpression* dims = new DbExpression(EXPR_LIST, dim, nullptr, nullptr);
    DbExpression* pinned = int_val(8); // kept by its own attribute
    DbExpression* rooted = int_val(9); // kept by a statement attribute
    DbExpression* seqLen = int_val(10); // kept by a sequence type
    global->setExpression(0, *sum);
    // The attribute's data is the expression wrapper itself, with size 0, and nothing else refers
    // to it.
    global->addAttribute(-1009, rooted, 0);
    pinned->addAttribute(-1007);
    int data = 0;
    b->addAttribute(42, &data, 4);

    DbSymbol* field = new DbSymbol(FIELD_SYMB, "fld", (DbType*)nullptr, nullptr);
    // Set on the record directly, so that the field symbol is the only path to this expression.
    field->record()->payload[5].expr = fieldInit->record();
    DbSymbol* cst = new DbSymbol(CONSTANT_SYMB, "k", (DbType*)nullptr, nullptr);
    SYMB_CONST_VALUE(cst->record()) = constVal->record();
    // No pointer to this type is kept: the collector has to find it through the file, and through
    // it dims and then dim.
    new DbType(T_ARRAY, dims, nullptr);
    DbType* seq = new DbType(T_IDL_SEQUENCE);
    seq->record()->payload[1].expr = seqLen->record();
    // Taken before the collection, to recognize the nodes if they are handed out again.
    llnd *freed1 = dead1->record(), *freed2 = dead2->record();

    testing::internal::CaptureStdout();
    int released = file->expressionGarbageCollection(1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "garbage collection in process, please wait (did you had coffee yet?)\n");
    // Thirteen expressions were made and only dead1 and dead2 are reached by nothing.
    EXPECT_EQ(released, 2);

    DbExpression* kept[] = {head, a, b, sum, fieldInit, constVal, dim, dims, pinned, rooted, seqLen};
    int id = 0;
    for (llnd* e = f->first_llnd; e != nullptr; e = e->thread) {
        // Ids run from 1 without gaps after the collection, in the order of the chain.
        EXPECT_EQ(e->id, ++id);
        DbExpression* w = LlndMapping(e);
        // The collector's own marks must be gone again, while the attributes of type 42 and -1007
        // checked below stay.
        EXPECT_EQ(w->numberOfAttributes(-1008), 0);
        EXPECT_NE(std::find(std::begin(kept), std::end(kept), w), std::end(kept));
    }
    EXPECT_EQ(id, 11);
    EXPECT_EQ(f->llnd_count, 11);
    EXPECT_EQ(f->last_llnd, seqLen->record());
    EXPECT_EQ(f->first_llnd, head->record());
    for (DbExpression* w : kept) EXPECT_EQ(LlndMapping(w->record()), w);
    EXPECT_EQ(b->attributeValue(0), &data);
    EXPECT_EQ(pinned->numberOfAttributes(-1007), 1);

    // Recycling reuses a released node, never one still in use.
    llnd* fresh = int_val(99)->record();
    EXPECT_TRUE(fresh == freed1 || fresh == freed2);
    EXPECT_EQ(fieldInit->record()->value.ival, 5);
    EXPECT_EQ(seqLen->record()->value.ival, 10);
    resetFreeListForExpressionNode();
}

TEST_F(Attributes, GarbageCollectionSkipsTheIntOperand) {
    DbStatement* global = new DbStatement(GLOBAL_SCOPE_STMT);
    f->first_bfnd = global->record();
    int_val(0);
    DbExpression* kept = int_val(1);
    DbExpression* top = new DbExpression(EXPR_325);
    // The operand slot holds the number 4242 and no pointer, so a collector that followed it would
    // read a bad address. The other operand is a real expression and must still be followed.
    LLND_SET_OPERAND1_INT(top->record(), 4242);
    top->record()->operand2 = kept->record();
    DbExpression* dead = int_val(2);
    global->setExpression(0, *top);
    (void)dead;

    // Of four expressions only dead is released; the one with value 0 heads the chain and stays.
    EXPECT_EQ(file->expressionGarbageCollection(0, 0), 1);
    EXPECT_EQ(f->llnd_count, 3);
    EXPECT_EQ(LLND_OPERAND1_INT(top->record()), 4242);
    EXPECT_EQ(LlndMapping(kept->record()), kept);
}

TEST_F(Attributes, GarbageCollectionMarksAnExpressionDeeperThanTheStack) {
    // A left-nested sum is as deep as it is long: the marking must not
    // recurse along it. The collection runs on a 1 MiB stack, which a
    // frame per level would overflow.
    DbStatement* global = new DbStatement(GLOBAL_SCOPE_STMT);
    f->first_bfnd = global->record();
    int_val(0);
    DbExpression* sum = int_val(1);
    const int depth = 50000;
    // Each round adds two nodes, a 2 and a sum, and puts the former sum on the left. With the 0
    // and the first 1 that makes 2 + 2 * 50000 nodes to keep.
    for (int i = 0; i < depth; i++) sum = new DbExpression(ADD_OP, sum, int_val(2), nullptr);
    int_val(3); // unreached
    global->setExpression(0, *sum);

    struct Run {
        DbFile* file;
        // Starts at -1, so a collection that never ran cannot pass for the expected 1.
        int released;
    } run = {file, -1};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 1048576 bytes over 50000 levels leaves about 20 bytes a level, too little for a call frame
    // each.
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t t;
    ASSERT_EQ(pthread_create(
                  &t, &attr,
                  [](void* p) -> void* {
                      // The lambda captures nothing, as pthread_create takes a plain function
                      // pointer; the file and the answer travel through Run.
                      Run* r = static_cast<Run*>(p);
                      r->released = r->file->expressionGarbageCollection(0, 0);
                      return nullptr;
                  },
                  &run),
              0);
    // The answer may be read only once the thread has ended.
    pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.released, 1);
    EXPECT_EQ(f->llnd_count, 2 + 2 * depth);
}

} // namespace

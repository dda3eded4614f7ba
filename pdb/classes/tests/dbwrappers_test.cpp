// Statement, expression, symbol, type and label wrappers over records of a
// current file: construction with its fallbacks, accessors, effective types.
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "pdb/classes/ChildListCursor.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/classes/tests/wrapper_fixture.h"

namespace {

// Builds small records by hand or through constructors, then checks what the wrapper methods
// answer about them. The fixture's file is made current before a test body runs, so new records
// have a file to register in and tint and tdouble are ready for use. The helpers stack type layers
// (pointer, descriptor, typedef) that the effective-type tests peel off again. Wrappers made with
// new are not deleted here: the fixture's TearDown finds them in the wrapper tables and releases
// them together with their records. Checks on warnings capture standard error around the calls
// concerned.
class Wrappers : public WrapperTest {
protected:
    void SetUp() override { make_current_file("w.c"); }

    // An indirection of -1 makes a dereference instead of a pointer level, and 0 adds no level;
    // the effective-type tests use both.
    DbType* pointer_to(DbType* base, int indirection = 1) {
        DbPointerType* p = new DbPointerType(base);
        p->setIndirection(indirection);
        return p;
    }

    // The bits are written straight into the record, so a test can pick any combination without
    // going through setModifiers.
    DbType* descriptor(int bits, DbType* base) {
        DbType* d = new DbType(T_DESCRIPT, nullptr, base);
        TYPE_DECL_BITS(d->record()) = bits;
        return d;
    }

    // The aliased type hangs on the name symbol and the derived type is given just that symbol, so
    // resolving the typedef has to pass through it.
    DbType* typedef_of(const char* name, DbType* t) {
        DbSymbol* s = new DbSymbol(TYPENAME_SYMB, name, t, nullptr);
        return new DbType(T_DERIVED_TYPE, s);
    }
};

TEST_F(Wrappers, ConstructorsOfTheWrongKindWarnAndMakeTheFallback) {
    // The constructors themselves warn, so the capture has to start before the first of them.
    CaptureStderr();
    DbStatement s(300);
    DbExpression e(551);
    DbSymbol y(551, "y");
    DbType t(300);
    // An expression variant given to the long statement constructor must fall back just as the
    // unknown number does in the short one.
    DbStatement full(INT_VAL, nullptr, nullptr, nullptr, nullptr, nullptr);
    // These wrappers live on the stack and are gone when TearDown runs, so the two statement
    // records are handed over here to be released with their child lists.
    loose = {s.record(), full.record()};
    std::string err = GetCapturedStderr();
    EXPECT_EQ(full.variant(), BASIC_BLOCK_STMT);
    EXPECT_EQ(s.variant(), BASIC_BLOCK_STMT);
    EXPECT_EQ(e.variant(), EXPR_LIST);
    EXPECT_EQ(y.variant(), VARIABLE_SYMB);
    EXPECT_STREQ(y.identifier(), "y");
    EXPECT_EQ(y.type(), tint); // the file's int type
    EXPECT_EQ(t.variant(), T_INT);
    for (const char* w : {"Attempt to create a bif node with a variant that is not",
                          "Attempt to create a low level node with a variant that is not",
                          "Attempt to create a symbol node with a variant that is not",
                          "Attempt to create a type node with a variant that is not"})
        EXPECT_NE(err.find(std::string("Warning : ") + w + "\n"), std::string::npos) << w;
    // New records are registered in the current file.
    EXPECT_EQ(BfndMapping(s.record()), &s);
    EXPECT_EQ(SymbMapping(y.record()), &y);
}

// Builds x = 1 from the leaves up, then reads the parts back by index and by name, including
// indexes out of range.
TEST_F(Wrappers, StatementAndExpressionParts) {
    DbSymbol* x = new DbSymbol(VARIABLE_SYMB, "x", tdouble, nullptr);
    DbExpression* ref = new DbExpression(VAR_REF, nullptr, nullptr, x, tdouble);
    DbExpression* one = new DbExpression(INT_VAL);
    DbExpression* assign = new DbExpression(ASSIGN_OP, ref, one, nullptr);
    DbStatement* st = new DbStatement(C_EXP_STMT, nullptr, nullptr, assign, nullptr, nullptr);
    // The number is set on the record because the warning checked below quotes it.
    st->record()->line = 42;

    EXPECT_EQ(st->expr(0), assign);
    EXPECT_EQ(st->expr(1), nullptr);
    EXPECT_EQ(assign->operand(0), ref);
    EXPECT_EQ(assign->operand(1), one);
    EXPECT_EQ(assign->lhs(), ref);
    EXPECT_EQ(assign->rhs(), one);
    EXPECT_EQ(ref->symbol(), x);
    EXPECT_EQ(ref->type(), tdouble);
    EXPECT_EQ(one->symbol(), nullptr);
    DbExpression b(BOOL_VAL);
    // The 1 stored in the constant's value must not come back as a symbol.
    b.record()->value.ival = 1;
    EXPECT_EQ(b.symbol(), nullptr);
    EXPECT_EQ(st->hasLabel(), 0);
    EXPECT_EQ(st->label(), nullptr);

    CaptureStderr();
    // An index out of range does not fail: expr(3) falls back to expression 0, setExpression(3)
    // leaves expression 0 as it was, and operand(2) falls back to operand 0. The operand warning
    // speaks of children 1 and 2 although operand() counts from 0.
    EXPECT_EQ(st->expr(3), assign);
    st->setExpression(3, *one);
    EXPECT_EQ(assign->operand(2), ref);
    std::string err = GetCapturedStderr();
    EXPECT_EQ(st->expr(0), assign);
    EXPECT_NE(err.find("Warning : A bif node can only have 3 expressions (0,1,2) line 42\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Warning : A ll node can only have 2 child (1,2)\n"), std::string::npos);

    st->setExpression(2, *one);
    EXPECT_EQ(st->expr(2), one);
    st->setVariant(STRING_STMT);
    EXPECT_EQ(st->variant(), STRING_STMT);

    // A statement that owns a body gets its closing control end.
    DbStatement* loop = new DbStatement(FOR_STMT, nullptr, nullptr, nullptr, nullptr, nullptr);
    // An assertion that stops the test, since an empty list would make the next line ask for child
    // -1 and call through the answer.
    ASSERT_GE(loop->childList1Length(), 1);
    EXPECT_EQ(loop->childList1(loop->childList1Length() - 1)->variant(), CONTROL_END_STMT);
}

// What the translator reads of records, through the wrappers.
TEST_F(Wrappers, AccessorsReadAndWriteTheRecord) {
    DbSymbol* x = new DbSymbol(VARIABLE_SYMB, "x", tdouble, nullptr);
    DbExpression* ref = new DbExpression(VAR_REF, nullptr, nullptr, x, tdouble);
    DbStatement* st = new DbStatement(C_EXP_STMT, nullptr, nullptr, ref, nullptr, nullptr);
    // Fields are set behind the wrapper's back, so the getters pass only if they read the record
    // itself.
    st->record()->line = 7;
    st->record()->decl_specs = DECL_SPEC_STATIC;
    EXPECT_EQ(st->lineNumber(), 7);
    EXPECT_EQ(st->fileName(), nullptr);
    EXPECT_EQ(st->declSpecs(), DECL_SPEC_STATIC);

    EXPECT_EQ(SymbMapping(x->record())->identity(), x->identity());
    x->setIdentifier("renamed");
    EXPECT_STREQ(x->identifier(), "renamed");

    // Only constants with text have one; a new text is the record's own copy.
    DbExpression* one = new DbExpression(INT_VAL);
    one->record()->value.ival = 1;
    EXPECT_EQ(one->text(), nullptr);
    DbExpression* str = new DbExpression(STRING_VAL, strdup("\"a.h\""));
    const char* before = str->text();
    EXPECT_STREQ(before, "\"a.h\"");
    std::string text = "\"b.h\"";
    str->setText(text.c_str());
    // Clearing the source string changes its buffer, so the next check would fail if the record
    // had kept that pointer.
    text.clear();
    EXPECT_STREQ(str->text(), "\"b.h\"");
    // The old text may be shared with a copy: it stays until the run ends.
    EXPECT_STREQ(before, "\"a.h\"");
    // The record is the test's own, not a file's: its text goes with the run.
    retire_text(str->record()->value.text);
    // The run frees the retired text when it ends, so the record must not go on pointing to it.
    str->record()->value.text = nullptr;

    // Descriptor bits, a pointer's qualifiers and level, a typedef's name.
    DbType* desc = new DbType(T_DESCRIPT, nullptr, tdouble);
    desc->setModifiers(DECL_SPEC_CONST);
    EXPECT_EQ(desc->modifiers(), DECL_SPEC_CONST);
    EXPECT_EQ(desc->baseType(), tdouble);
    desc->setBaseType(tint);
    EXPECT_EQ(desc->baseType(), tint);
    DbType* ptr = new DbType(T_POINTER, nullptr, tdouble);
    TYPE_QUALIFIER_BITS(ptr->record()) = DECL_SPEC_CONST;
    TYPE_INDIRECTION(ptr->record()) = -1;
    EXPECT_EQ(ptr->qualifiers(), DECL_SPEC_CONST);
    EXPECT_EQ(ptr->indirection(), -1);
    DbSymbol* real = new DbSymbol(TYPENAME_SYMB, "real", tdouble, nullptr);
    DbType* named = new DbType(T_DERIVED_TYPE, real);
    EXPECT_EQ(named->typeName(), real);
    // Both calls give the same wrapper, so atomic types can be compared by pointer.
    EXPECT_EQ(DbTypeAtomic(T_INT), DbTypeInt());
}

// The cursor gives each statement of a list the one nextInChildList gives.
TEST_F(Wrappers, ChildListCursorFollowsTheList) {
    DbStatement* loop = new DbStatement(FOR_STMT, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<DbStatement*> body;
    // The first statement goes in after the loop itself and each later one after its predecessor,
    // which keeps the body in index order.
    for (int i = 0; i < 4; i++) {
        body.push_back(new DbStatement(C_EXP_STMT, nullptr, nullptr, nullptr, nullptr, nullptr));
        if (i == 0)
            loop->insertStmtAfter(*body[0], *loop);
        else
            body[i - 1]->insertStmtAfter(*body[i], *loop);
    }
    ChildListCursor cursor;
    int n = 0;
    for (DbStatement* s = loop->childList1(0); s != nullptr; n++) {
        // The comparison also covers the last statement, where both ways must give null and so end
        // the walk.
        DbStatement* next = cursor.next(s);
        EXPECT_EQ(next, s->nextInChildList()) << n;
        s = next;
    }
    // Catches a walk that agrees step by step but ends before the list does.
    EXPECT_EQ(n, loop->childList1Length());
    // A statement of no list has no next one.
    EXPECT_EQ(cursor.next(loop), nullptr);
}

// Three variants keep an int in operand1: the wrappers must not map it.
TEST_F(Wrappers, IntOperandIsNoOperand) {
    DbExpression* rhs = new DbExpression(INT_VAL);
    for (int v : {EXPR_325, EXPR_326, EXPR_327}) {
        SCOPED_TRACE(v);
        DbExpression* e = new DbExpression(v);
        // The number sits where other variants keep a record pointer; mapping it would follow 4242
        // as an address.
        LLND_SET_OPERAND1_INT(e->record(), 4242);
        e->record()->operand2 = rhs->record();
        EXPECT_EQ(e->operand(0), nullptr);
        EXPECT_EQ(e->lhs(), nullptr);
        EXPECT_EQ(e->operand(1), rhs);
        EXPECT_EQ(e->rhs(), rhs);
        // Asking for the operands must leave the stored int as it was.
        EXPECT_EQ(LLND_OPERAND1_INT(e->record()), 4242);
    }
}

// Uses two trees, 2 * i + 3 and 2 + 3: the second folds to a constant, the first is linear in i.
TEST_F(Wrappers, IntegerValuesAndLinearForms) {
    DbSymbol* i = new DbSymbol(VARIABLE_SYMB, "i", tint, nullptr);
    DbExpression* two = new DbExpression(INT_VAL);
    two->record()->value.ival = 2;
    DbExpression* three = new DbExpression(INT_VAL);
    three->record()->value.ival = 3;
    DbExpression* ri = new DbExpression(VAR_REF, nullptr, nullptr, i, tint);
    DbExpression* times = new DbExpression(MULTIPLY_OP, two, ri, nullptr);
    DbExpression* lin = new DbExpression(ADD_OP, times, three, nullptr);
    DbExpression* sum = new DbExpression(ADD_OP, two, three, nullptr);

    EXPECT_EQ(sum->isInteger(), 1);
    EXPECT_EQ(sum->valueInteger(), 5);
    EXPECT_EQ(lin->isInteger(), 0);
    // A tree that is no integer constant gives 0 too, so callers need isInteger to tell it from a
    // real zero.
    EXPECT_EQ(lin->valueInteger(), 0);

    // Both arrays have 101 entries to match the largest count passed below, the one that must be
    // refused.
    int coef[101] = {0}, constant = 0;
    DbSymbol* syms[101] = {i};
    // For 2 * i + 3 with i as the one symbol, the factor 2 lands in coef[0] and the 3 in constant;
    // 1 reports success.
    EXPECT_EQ(lin->linearRepresentation(coef, syms, &constant, 1), 1);
    EXPECT_EQ(coef[0], 2);
    EXPECT_EQ(constant, 3);
    // Without an array for the coefficients the call reports 0, while too many symbols give -1 and
    // a message.
    EXPECT_EQ(lin->linearRepresentation(nullptr, syms, &constant, 1), 0);
    CaptureStderr();
    EXPECT_EQ(lin->linearRepresentation(coef, syms, &constant, 101), -1);
    EXPECT_NE(GetCapturedStderr().find("Too many symbols in linearRepresentation"), std::string::npos);
}

// Peels type layers one kind at a time. The first argument of getTrueType is the mask of
// descriptor bits to keep, the second says which layers to follow, and the third may name typedefs
// to stop at.
TEST_F(Wrappers, EffectiveTypes) {
    DbType* pint = pointer_to(tint);
    DbType* tdef = typedef_of("intp", pint);
    // A nonzero answer keeps the typedef of that name, so intp stays itself although typedefs are
    // followed.
    auto stopAtIntp = [](const char* name) { return strcmp(name, "intp") == 0 ? 1 : 0; };
    EXPECT_EQ(tdef->getTrueType(0, TYPE_FOLLOW_ALL, nullptr), pint);
    EXPECT_EQ(tdef->getTrueType(0, TYPE_FOLLOW_ALL, stopAtIntp), tdef);
    // Following references alone leaves a typedef in place; the reference below shows the
    // converse.
    EXPECT_EQ(tdef->getTrueType(0, TYPE_FOLLOW_REFERENCES, nullptr), tdef);

    DbType* ref = new DbType(T_REFERENCE, nullptr, tdouble);
    EXPECT_EQ(ref->getTrueType(0, TYPE_FOLLOW_TYPEDEFS, nullptr), ref);
    EXPECT_EQ(ref->getTrueType(0, TYPE_FOLLOW_ALL, nullptr), tdouble);

    DbType* open = new DbType(T_ARRAY, nullptr, tint);
    // An array without a dimension list gives way to its element type, while one with a list stays
    // an array.
    EXPECT_EQ(open->getTrueType(0, TYPE_FOLLOW_ALL, nullptr), tint);
    DbExpression* ten = new DbExpression(INT_VAL);
    DbExpression* dims = new DbExpression(EXPR_LIST, ten, nullptr, nullptr);
    DbType* sized = new DbType(T_ARRAY, dims, tint);
    EXPECT_EQ(sized->getTrueType(0, TYPE_FOLLOW_ALL, nullptr), sized);

    // A dereferenced pointer (indirection -1) over a pointer to int is int.
    EXPECT_EQ(pointer_to(pint, -1)->getTrueType(0, TYPE_FOLLOW_ALL, nullptr), tint);
    // Indirection 0 neither adds nor removes a level, so the result is the base, itself a pointer
    // to int.
    EXPECT_EQ(pointer_to(pint, 0)->getTrueType(0, TYPE_FOLLOW_ALL, nullptr), pint);
    // The pointee is found through typedef names and descriptor layers
    // whatever the caller follows.
    EXPECT_EQ(pointer_to(typedef_of("dptr", pointer_to(tdouble)), -1)
                  ->getTrueType(DECL_SPEC_TYPE_MODIFIERS, TYPE_FOLLOW_NONE, nullptr),
              tdouble);
    EXPECT_EQ(
        pointer_to(descriptor(0x10000, pointer_to(tdouble)), -1)->getTrueType(0, TYPE_FOLLOW_ALL, nullptr),
        tdouble);
    // Dereferencing the array without dimensions gives its element type, as dereferencing a
    // pointer would.
    EXPECT_EQ(pointer_to(open, -1)->getTrueType(0, TYPE_FOLLOW_ALL, nullptr), tint);

    // Descriptor masking.
    DbType* ul = descriptor(0x240, tint);
    // Of 0x240 the mask 0x40 keeps just 0x40. A partial result needs a descriptor of its own,
    // because other types may share ul and its bits must stay 0x240.
    DbType* u = ul->maskDescriptors(0x40, TYPE_FOLLOW_ALL, nullptr);
    EXPECT_NE(u, ul);
    EXPECT_EQ(u->variant(), T_DESCRIPT);
    EXPECT_EQ(TYPE_DECL_BITS(u->record()), 0x40);
    EXPECT_EQ(TYPE_DECL_BITS(ul->record()), 0x240);
    // When the mask keeps every bit the same wrapper comes back, and when it keeps none the
    // descriptor drops out and its base is the answer.
    EXPECT_EQ(ul->maskDescriptors(0x240, TYPE_FOLLOW_ALL, nullptr), ul);
    EXPECT_EQ(ul->maskDescriptors(0, TYPE_FOLLOW_ALL, nullptr), tint);
    EXPECT_EQ(ul->getTrueType(0, TYPE_FOLLOW_ALL, nullptr), tint);
    EXPECT_EQ(tint->maskDescriptors(0, TYPE_FOLLOW_ALL, nullptr), tint);

    EXPECT_EQ(pint->baseType(), tint);
    EXPECT_EQ(tint->baseType(), nullptr);
    // Two separate pointer records over the same base count as equivalent; null is accepted and
    // equals nothing.
    EXPECT_EQ(pint->isEquivalent(pointer_to(tint)), 1);
    EXPECT_EQ(pint->isEquivalent(nullptr), 0);
    DbType* copy = pint->duplicate();
    EXPECT_NE(copy, pint);
    EXPECT_EQ(copy->variant(), T_POINTER);
    EXPECT_EQ(DbTypeInt(), tint);
    EXPECT_EQ(DbTypeDouble(), tdouble);
    // The fixture made an int and a double type but no void one, and asking for it gives null, so
    // callers must check.
    EXPECT_EQ(DbTypeVoid(), nullptr);
}

// The dereference looks through the descriptor, finds int and has nothing to take off, so
// getTrueType writes its message and exits with code 1. EXPECT_EXIT runs this in a child process,
// which keeps the test program going.
TEST_F(Wrappers, DereferencingANonPointerEndsTheRun) {
    DbType* bad = pointer_to(descriptor(0x800, tint), -1);
    EXPECT_EXIT(endsRun([&] { bad->getTrueType(0, TYPE_FOLLOW_ALL, nullptr); }), testing::ExitedWithCode(1),
                "^Warning : Error in getTrueType: <551>\n$");
}

TEST_F(Wrappers, SymbolsLabelsAndLookups) {
    DbStatement* global = new DbStatement(GLOBAL_SCOPE_STMT);
    f->first_bfnd = global->record();
    DbSymbol* fn = new DbSymbol(FUNCTION_SYMB, "f", tdouble, global);
    DbStatement* h = new DbStatement(FUNC_HEDR_STMT);
    // The header and its symbol are linked in both directions by hand: symbol() needs the first
    // link, body() the second.
    h->record()->symbol = fn->record();
    SYMB_HEADER_STMT(fn->record()) = h->record();
    EXPECT_EQ(fn->body(), h);
    EXPECT_EQ(h->symbol(), fn);
    EXPECT_EQ(fn->scope(), global);
    CaptureStderr();
    DbSymbol v(VARIABLE_SYMB, "v", global);
    // A variable has no body: the answer is null, with a warning.
    EXPECT_EQ(v.body(), nullptr);
    EXPECT_NE(GetCapturedStderr().find("Body not found, may not be implemented yet"), std::string::npos);
    EXPECT_EQ(getSymbol("f", global), fn);
    EXPECT_EQ(getSymbol("nothing", global), nullptr);
    // Symbols follow each other in order of creation, and v was made right after fn.
    EXPECT_EQ(fn->nextInFile(), &v);

    // The file has no label yet, so asking for number 17 has to make one.
    DbLabel* l = getLabel(17);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->number(), 17);
    EXPECT_EQ(l->id(), f->label_count);
    // The lookup finds the label by its id as well as by its number.
    EXPECT_EQ(getLabel(l->id()), l);
    h->record()->label = l->record();
    EXPECT_EQ(h->label(), l);
    EXPECT_EQ(h->hasLabel(), 1);
}

} // namespace

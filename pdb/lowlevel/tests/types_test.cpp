/*
 * Runs the type routines on small hand-built trees and checks both the results and what must stay
 * unchanged. A test first opens a TreeFile, since the nodes it then makes are found through the
 * current file's lists. Symbols, types, expressions and statements are linked by hand, and
 * thread() is called before a routine that walks statements. Shared nodes are used on purpose, so
 * that a change made in place instead of in a copy shows up at the other user. Warnings are read
 * from captured stderr, and cases that end the run are executed as death tests.
 */
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/duplicate.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/tests/tree_builder.h"
#include "pdb/lowlevel/types.h"

namespace {

TEST(TypeQueries, GetAtomicTypeFindsTheFileNodeAndRefusesOtherVariants) {
    TreeFile file("atomic.c");
    data_type* d = tb_type(T_DOUBLE);
    // Two T_INT nodes are made, and the lookup must give the first one, both times it is asked.
    data_type* i1 = tb_type(T_INT);
    tb_type(T_INT);
    EXPECT_EQ(GetAtomicType(T_INT), i1);
    EXPECT_EQ(GetAtomicType(T_INT), i1);
    EXPECT_EQ(GetAtomicType(T_DOUBLE), d);
    // No T_FLOAT node was made. The lookup reports that with a null result and does not create
    // one.
    EXPECT_EQ(GetAtomicType(T_FLOAT), nullptr);

    // The counter belongs to the whole run and may already hold warnings, so the test compares the
    // difference: two refused calls add 2.
    int before = DbState::ofRun().Warning_count;
    testing::internal::CaptureStderr();
    // T_STRUCT is a type but not an atomic one, while VAR_REF is an expression variant, so the two
    // calls fail different halves of the same check.
    EXPECT_EQ(GetAtomicType(T_STRUCT), nullptr);
    EXPECT_EQ(GetAtomicType(VAR_REF), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(DbState::ofRun().Warning_count, before + 2);
    EXPECT_NE(err.find("Warning : Misuse of GetAtomicType"), std::string::npos);
}

// A T_DERIVED_CLASS as the database file stores it: an int in its first
// word, which is no symbol.
data_type* dclass_read(int word) {
    // A small number such as 3 is not the address of any symbol in the file lists, so type_symbol
    // answers NULL for this node and equivalence falls back on comparing the words.
    data_type* t = tb_type(T_DERIVED_CLASS);
    t->payload[0].i = word;
    return t;
}

TEST(TypeQueries, Equivalence) {
    TreeFile file("equiv.c");
    // The two struct nodes carry no name that could be compared, so they are equivalent only when
    // they are the same node.
    data_type* st = tb_type(T_STRUCT);
    data_type* st2 = tb_type(T_STRUCT);
    // Separate symbols with equal text show that derived types are compared by name and not by the
    // address of the symbol.
    symb* tag1 = newSymbol(TYPENAME_SYMB, "real", NULL);
    symb* tag2 = newSymbol(TYPENAME_SYMB, "real", NULL);
    symb* other = newSymbol(TYPENAME_SYMB, "other", NULL);
    symb* coll = newSymbol(COLLECTION_SYMB, "List", NULL);
    symb* coll2 = newSymbol(COLLECTION_SYMB, "List", NULL);
    data_type *i = tb_type(T_INT), *i2 = tb_type(T_INT), *f = tb_type(T_FLOAT);
    // dc1 and dc2 differ in both symbol node and int node but agree in name and element type. dc3
    // shares its symbol with dc2 and differs in the element type alone, so it isolates that part
    // of the comparison.
    data_type* dc1 = tb_named(T_DERIVED_COLLECTION, coll);
    TYPE_SECOND_TYPE(dc1) = i;
    data_type* dc2 = tb_named(T_DERIVED_COLLECTION, coll2);
    TYPE_SECOND_TYPE(dc2) = i2;
    data_type* dc3 = tb_named(T_DERIVED_COLLECTION, coll2);
    TYPE_SECOND_TYPE(dc3) = f;

    struct {
        const char* what;
        data_type *a, *b;
        int equivalent;
    } cases[] = {
        {"pointers to one struct", tb_type(T_POINTER, st), tb_type(T_POINTER, st), 1},
        {"pointers to two structs", tb_type(T_POINTER, st), tb_type(T_POINTER, st2), 0},
        {"two struct nodes", st, st2, 0},
        {"same-named derived types", tb_named(T_DERIVED_TYPE, tag1), tb_named(T_DERIVED_TYPE, tag2), 1},
        {"differently named derived", tb_named(T_DERIVED_TYPE, tag1), tb_named(T_DERIVED_TYPE, other), 0},
        {"derived without symbol", tb_named(T_DERIVED_TYPE, NULL), tb_named(T_DERIVED_TYPE, tag1), 0},
        {"int and int", i, i2, 1},
        {"int and float", i, f, 0},
        {"arrays of int", tb_type(T_ARRAY, i), tb_type(T_ARRAY, i2), 1},
        {"pointer and array", tb_type(T_POINTER, i), tb_type(T_ARRAY, i), 0},
        {"collections of int", dc1, dc2, 1},
        {"collections of int and float", dc1, dc3, 0},
        {"against NULL", i, NULL, 0},
        {"read class types, same word", dclass_read(3), dclass_read(3), 1},
        {"read class types, other words", dclass_read(3), dclass_read(5), 0},
        {"read and instantiated class types", dclass_read(3), tb_named(T_DERIVED_CLASS, coll), 0},
        {"instantiated class types", tb_named(T_DERIVED_CLASS, coll), tb_named(T_DERIVED_CLASS, coll2), 1},
    };
    // The row's description is printed on failure, since the line number alone would not tell
    // which pair went wrong.
    for (auto& c : cases) EXPECT_EQ(isTypeEquivalent(c.a, c.b), c.equivalent) << c.what;

    // The same node is equivalent to itself whatever it is.
    data_type* not_a_type = (data_type*)newSymbol(VARIABLE_SYMB, "v", NULL);
    // Identity is tested before the check for a type node, so even a symbol passes here and no
    // message is written.
    EXPECT_EQ(isTypeEquivalent(not_a_type, not_a_type), 1);
    testing::internal::CaptureStderr();
    // The wrong node is tried in both positions, because each argument has its own message.
    EXPECT_EQ(isTypeEquivalent(not_a_type, i), 0);
    EXPECT_EQ(isTypeEquivalent(i, not_a_type), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("isTypeEquivalent; arg1 Not a type node"), std::string::npos);
    EXPECT_NE(err.find("isTypeEquivalent; arg2 Not a type node"), std::string::npos);
}

// Builds chains in which a base type sits in different words or behind a name, and checks where
// each walk stops.
TEST(TypeQueries, BaseChainsAndTypedefResolution) {
    TreeFile file("chains.c");
    data_type* d = tb_type(T_DOUBLE);
    data_type* desc = tb_type(T_DESCRIPT, d);
    // The chain is array, pointer, descriptor, double. The base lookup goes through all three
    // layers to d, while the descriptor lookup stops one step earlier.
    data_type* arr = tb_type(T_ARRAY, tb_type(T_POINTER, desc));
    EXPECT_EQ(lookForInternalBasetype(arr), d);
    EXPECT_EQ(lookForTypeDescript(arr), desc);
    EXPECT_EQ(lookForTypeDescript(d), nullptr);
    data_type* collbase = tb_type(T_COLLBASE);
    // T_COLLBASE keeps its inner type in the second-type word, so a walk that read only base-type
    // words would stop at collbase.
    TYPE_SECOND_TYPE(collbase) = d;
    EXPECT_EQ(lookForInternalBasetype(tb_type(T_POINTER, collbase)), d);

    // typedef double real; typedef real *rp; the name resolves to the base.
    symb* real = newSymbol(TYPENAME_SYMB, "real", d);
    data_type* real_t = tb_named(T_DERIVED_TYPE, real);
    symb* rp = newSymbol(TYPENAME_SYMB, "rp", tb_type(T_POINTER, real_t));
    // The walk goes from the name rp to its pointer type, down to real_t, through the name real
    // and ends at d. It has to switch between base links and names twice.
    EXPECT_EQ(FollowTypeBaseAndDerived(tb_named(T_DERIVED_TYPE, rp)), d);
    data_type* st = tb_type(T_STRUCT);
    EXPECT_EQ(FollowTypeBaseAndDerived(tb_type(T_POINTER, st)), st);
    // A name without a type stays where it is.
    data_type* dangling = tb_named(T_DERIVED_TYPE, newSymbol(TYPENAME_SYMB, "x", NULL));
    EXPECT_EQ(FollowTypeBaseAndDerived(dangling), dangling);
    // The word 7 must not be followed as if it were a symbol pointer, so the walk stays on the
    // node.
    data_type* read_class = dclass_read(7);
    EXPECT_EQ(FollowTypeBaseAndDerived(read_class), read_class);

    EXPECT_EQ(getDerivedTypeWithName("real"), real_t);
    // A name that no derived type in the file carries gives a null result, without a message.
    EXPECT_EQ(getDerivedTypeWithName("nothing"), nullptr);

    data_type* ranged = tb_type(T_ARRAY, d);
    // One list cell stands for one dimension, so two cells give 2; the sizes 10 and 20 play no
    // part.
    TYPE_RANGES(ranged) = tb_list({makeInt(10), makeInt(20)});
    EXPECT_EQ(getTypeNumDimension(ranged), 2);
    // A structure type does not keep an expression in the word that holds an array's ranges, so
    // the count must be 0 without reading it.
    EXPECT_EQ(getTypeNumDimension(st), 0);
    EXPECT_TRUE(isIntegerType(tb_type(T_INT)));
    EXPECT_FALSE(isIntegerType(d));
    EXPECT_TRUE(pointerType(tb_type(T_POINTER, d)));
    EXPECT_FALSE(pointerType(NULL));
    EXPECT_TRUE(arraySymbol(newSymbol(VARIABLE_SYMB, "a", ranged)));
    EXPECT_FALSE(arraySymbol(NULL));
    // The placeholder is recognised by the text of its symbol's name. Another derived type, such
    // as real_t, is refused.
    EXPECT_TRUE(isElementType(tb_named(T_DERIVED_TYPE, newSymbol(TYPENAME_SYMB, "ElementType", NULL))));
    EXPECT_FALSE(isElementType(real_t));
    // The symbols differ in variant, which shows that the name alone is compared.
    EXPECT_TRUE(sameName(real, newSymbol(VARIABLE_SYMB, "real", NULL)));
    EXPECT_FALSE(sameName(real, NULL));
}

TEST(TypeQueries, AddToBaseTypeListHangsTheBaseOnlyWhereThereIsRoom) {
    TreeFile file("addbase.c");
    data_type* i = tb_type(T_INT);
    // This pointer has no base yet, so it is the open end of the chain where a new base can be
    // hung.
    data_type* inner = tb_type(T_POINTER);
    data_type* outer = tb_type(T_POINTER, inner);
    // The base goes to the innermost node, but the head of the chain is returned, so the caller
    // can go on using outer.
    EXPECT_EQ(addToBaseTypeList(i, outer), outer);
    EXPECT_EQ(TYPE_BASE_TYPE(inner), i);
    // With one argument missing, the other one is already the complete chain and is returned as it
    // is.
    EXPECT_EQ(addToBaseTypeList(i, NULL), i);
    EXPECT_EQ(addToBaseTypeList(NULL, outer), outer);

    // An atomic type has no base word: nothing is overwritten.
    data_type* d = tb_type(T_DOUBLE);
    llnd* len = makeInt(8);
    // The length gives the atomic type a word with content, so an overwrite could be noticed
    // afterwards.
    TYPE_RANGES(d) = len;
    testing::internal::CaptureStderr();
    EXPECT_EQ(addToBaseTypeList(i, d), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error in addToBaseTypeList"), std::string::npos);
    // After the refusal the base-type word must still be empty and the length still in place.
    EXPECT_EQ(TYPE_BASE_TYPE(d), nullptr);
    EXPECT_EQ(TYPE_RANGES(d), len);
}

TEST(TypeReplacement, SharedChainsAreCopiedBeforeTheyChange) {
    TreeFile file("replace.c");
    data_type* a = tb_type(T_STRUCT);
    data_type* b = tb_type(T_STRUCT);
    // Both p and q use this one pointer node. Changing its base in place for p would change q as
    // well.
    data_type* shared = tb_type(T_POINTER, a);
    symb* s1 = newSymbol(VARIABLE_SYMB, "p", shared);
    symb* s2 = newSymbol(VARIABLE_SYMB, "q", shared);
    // Here the type is a itself and not a chain leading to it, so the symbol gets b directly and
    // nothing needs copying.
    symb* s3 = newSymbol(VARIABLE_SYMB, "r", a);

    EXPECT_EQ(lookForTypeInType(shared, a), 1);
    EXPECT_EQ(lookForTypeInType(a, a), 0); // t itself is not looked at

    replaceTypeForSymb(s1, a, b);
    replaceTypeForSymb(s3, a, b);
    // p must have received a pointer node of its own, with b as base, while q keeps the shared
    // node that still leads to a.
    ASSERT_NE(s1->type, shared);
    EXPECT_EQ(s1->type->variant, T_POINTER);
    EXPECT_EQ(TYPE_BASE_TYPE(s1->type), b);
    EXPECT_EQ(s2->type, shared);
    EXPECT_EQ(TYPE_BASE_TYPE(shared), a);
    EXPECT_EQ(s3->type, b);

    // A function's parameters are treated like the function.
    symb* param = newSymbol(VARIABLE_SYMB, "x", shared);
    // The function's own type leads to int and holds no a, so a change can come only from the walk
    // over its parameters.
    symb* fn = newSymbol(FUNCTION_SYMB, "f", tb_type(T_FUNCTION, tb_type(T_INT)));
    SYMB_PARAM_LIST(fn) = param;
    replaceTypeForSymb(fn, a, b);
    EXPECT_EQ(TYPE_BASE_TYPE(param->type), b);
    EXPECT_EQ(TYPE_BASE_TYPE(shared), a);

    testing::internal::CaptureStderr();
    // The casts pass nodes of the wrong kind. The replaced type is checked before the symbol, so
    // the first call gives the type message, and the second, with a valid type, reaches the symbol
    // check.
    replaceTypeForSymb(s2, (data_type*)s1, b);
    replaceTypeForSymb((symb*)a, a, b);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(" not a type node in replaceTypeForSymb"), std::string::npos);
    EXPECT_NE(err.find(" not a symbol node in replaceTypeForSymb"), std::string::npos);
}

// Checks that replacement reaches nested operands and different expression slots, keeps to the
// given statement range and leaves shared type nodes alone.
TEST(TypeReplacement, ExpressionsAndStatements) {
    TreeFile file("exprs.c");
    data_type* a = tb_type(T_STRUCT);
    data_type* b = tb_type(T_STRUCT);
    data_type* pa = tb_type(T_POINTER, a);
    symb* v = newSymbol(VARIABLE_SYMB, "v", pa);
    llnd* ref = tb_ref(v);
    llnd* deref = newExpr(DEREF_OP, a, ref);
    // EXPR_325 keeps an int in operand1: it must not be walked into.
    llnd* odd = newExpr(EXPR_325, a, (llnd*)NULL, (llnd*)NULL);
    // If the walk followed this number as an operand, it would read memory at address 12345.
    LLND_SET_OPERAND1_INT(odd, 12345);
    // The sum has deref as first operand and odd as second, so both the recursion over operand1
    // and the loop over operand2 are used.
    llnd* sum = newExpr(ADD_OP, a, deref, odd);

    bfnd* s1 = file.add(file.global, C_EXP_STMT);
    bfnd* s2 = file.add(file.global, C_EXP_STMT);
    bfnd* s3 = file.add(file.global, C_EXP_STMT);
    // The statements use slots 0, 1 and 2 between them. The one with slot 1 lies outside the range
    // and must keep its type.
    s1->expr[0] = sum;
    llnd* untouched = newExpr(VAR_REF, a, v);
    s3->expr[1] = untouched;
    s2->expr[2] = newExpr(VAR_REF, pa, v);
    // The replacement moves from statement to statement by their thread links, so these are set
    // after the last statement has been added.
    file.thread();

    replaceTypeInStmts(s1, s2, a, b);
    EXPECT_EQ(sum->type, b);
    EXPECT_EQ(deref->type, b);
    EXPECT_EQ(odd->type, b);
    EXPECT_EQ(LLND_OPERAND1_INT(odd), 12345);
    // The reference had the type pa, which the symbol v uses too. It must get a copy of the
    // pointer, and pa must still lead to a.
    ASSERT_NE(ref->type, pa);
    EXPECT_EQ(TYPE_BASE_TYPE(ref->type), b);
    EXPECT_EQ(TYPE_BASE_TYPE(s2->expr[2]->type), b);
    EXPECT_EQ(TYPE_BASE_TYPE(pa), a);
    EXPECT_EQ(untouched->type, a); // past `last`
}

TEST(TypeReplacement, UsedInStmtEndsOnFunctionsThatDeclareEachOther) {
    TreeFile file("mutual.c");
    data_type* a = tb_type(T_STRUCT);
    data_type* b = tb_type(T_STRUCT);
    // Both return types contain a, so the type of g shows whether the walk got from the body of f
    // to the function declared there.
    symb* f = newSymbol(FUNCTION_SYMB, "f", tb_type(T_FUNCTION, a));
    symb* g = newSymbol(FUNCTION_SYMB, "g", tb_type(T_FUNCTION, a));
    bfnd* fh = file.add(file.global, FUNC_HEDR_STMT);
    bfnd* gh = file.add(file.global, FUNC_HEDR_STMT);
    fh->symbol = f;
    gh->symbol = g;
    SYMB_HEADER_STMT(f) = fh;
    SYMB_HEADER_STMT(g) = gh;
    // Each body declares the other function, and a local of type a.
    symb* x = newSymbol(VARIABLE_SYMB, "x", a);
    bfnd* fd = file.add(fh, VAR_DECL_STMT);
    fd->expr[0] = tb_list({tb_ref(g), tb_ref(x)});
    bfnd* gd = file.add(gh, VAR_DECL_STMT);
    gd->expr[0] = tb_list({tb_ref(f)});
    file.thread();

    // The work on f finds g and enters its body, where f is declared again. The body of f is still
    // being worked on at that point, so the recursion turns back instead of going round for ever.
    replaceTypeUsedInStmt(f, fh, a, b);
    EXPECT_EQ(TYPE_BASE_TYPE(f->type), b);
    EXPECT_EQ(TYPE_BASE_TYPE(g->type), b);
    EXPECT_EQ(x->type, b);

    // Without a symbol every declaration of the body is looked at.
    symb* y = newSymbol(VARIABLE_SYMB, "y", b);
    bfnd* top = file.add(file.global, VAR_DECL_STMT);
    top->expr[0] = tb_list({tb_ref(y)});
    // A statement was added after the first threading, so the links are set again before the next
    // walk.
    file.thread();
    // The direction is reversed here: y starts with b and must end with a.
    replaceTypeUsedInStmt(NULL, top, b, a);
    EXPECT_EQ(y->type, a);
}

TEST(TypeFields, FieldListsAndStructureDeclarations) {
    TreeFile file("fields.c");
    data_type* st = tb_type(T_STRUCT);
    symb* f1 = newSymbol(FIELD_SYMB, "x", tb_type(T_DOUBLE));
    symb* f2 = newSymbol(FIELD_SYMB, "y", tb_type(T_DOUBLE));
    // A member function is linked to its successor through another word than a field, so the list
    // mixes both kinds.
    symb* m = newSymbol(MEMBER_FUNC_SYMB, "norm", NULL);
    TYPE_FIRST_FIELD(st) = f1;
    // The result is the element after which the new one was hung: f1 for the first call and f2 for
    // the second.
    EXPECT_EQ(addSymbToFieldList(f1, f2), f1);
    EXPECT_EQ(addSymbToFieldList(f1, m), f2);
    // The kind-specific link and the general next_symb link must agree, since lists are read
    // through either, depending on the variant.
    EXPECT_EQ(SYMB_NEXT_FIELD(f2), m);
    EXPECT_EQ(f2->next_symb, m);
    EXPECT_EQ(getClassNextFieldOrMember(m), nullptr);

    // The descriptor between tag and structure checks that the field functions look through that
    // layer.
    symb* tag = newSymbol(STRUCT_SYMB, "point", tb_type(T_DESCRIPT, st));
    EXPECT_EQ(lenghtOfFieldList(tag), 3);
    EXPECT_EQ(GetThOfFieldList(tag, 1), f1);
    EXPECT_EQ(GetThOfFieldList(tag, 3), m);
    // Positions count from 1. Position 4 lies past the three entries and position 0 before them,
    // and both give a null result.
    EXPECT_EQ(GetThOfFieldList(tag, lenghtOfFieldList(tag) + 1), nullptr);
    EXPECT_EQ(GetThOfFieldList(tag, 0), nullptr);
    EXPECT_EQ(lenghtOfFieldListForType(st), 3);
    EXPECT_EQ(GetThOfFieldListForType(st, 2), f2);
    EXPECT_EQ(lenghtOfFieldList(newSymbol(VARIABLE_SYMB, "i", tb_type(T_INT))), 0);

    data_type* named = tb_named(T_DERIVED_TYPE, tag);
    EXPECT_EQ(getFieldOfStructWithName("y", named), f2);
    EXPECT_EQ(getFieldOfStructWithName("z", named), nullptr);
    // A structure without fields is reported with a message, whereas a name that is merely absent,
    // like z above, gives a silent null result.
    data_type* empty = tb_named(T_DERIVED_TYPE, newSymbol(STRUCT_SYMB, "e", tb_type(T_STRUCT)));
    testing::internal::CaptureStderr();
    EXPECT_EQ(getFieldOfStructWithName("y", empty), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("did not find the first field"), std::string::npos);

    // struct point { double x; double y; };  point p;
    bfnd* decl = file.add(file.global, STRUCT_STMT);
    decl->symbol = tag;
    TYPE_DECLARATION(st) = decl;
    // These declarations form the statement side of the structure. getFirstFieldOfStruct reads
    // them and does not use the field list built above.
    file.add(decl, VAR_DECL_STMT)->expr[0] = tb_list({tb_ref(f1)});
    file.add(decl, VAR_DECL_STMT)->expr[0] = tb_list({tb_ref(f2)});
    file.thread();
    EXPECT_EQ(getFirstFieldOfStruct(decl), f1);
    EXPECT_EQ(getFirstFieldOfStruct(file.global), nullptr);
    symb* p = newSymbol(VARIABLE_SYMB, "p", named);
    // The way leads from p through its derived type, the tag and the descriptor to the structure,
    // whose declaration is the answer.
    EXPECT_EQ(getObjectStmt(p), decl);
    testing::internal::CaptureStderr();
    EXPECT_EQ(getObjectStmt(newSymbol(VARIABLE_SYMB, "i", tb_type(T_INT))), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unexpected class/struct constructs"),
              std::string::npos);

    symb* base1 = newSymbol(CLASS_SYMB, "Base", NULL);
    symb* base2 = newSymbol(CLASS_SYMB, "Other", NULL);
    bfnd* cls = file.add(file.global, CLASS_STMT);
    // The line number is set because the warning below must quote it.
    cls->line = 42;
    EXPECT_EQ(doesClassInherit(cls), nullptr);
    cls->expr[1] = tb_list({tb_ref(base1)});
    EXPECT_EQ(doesClassInherit(cls), base1);
    // A second base class causes a warning, but the first one is still returned.
    cls->expr[1] = tb_list({tb_ref(base1), tb_ref(base2)});
    testing::internal::CaptureStderr();
    EXPECT_EQ(doesClassInherit(cls), base1);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("Warning : Multiple inheritance not allowed line 42"),
        std::string::npos);

    symb* fn = newSymbol(FUNCTION_SYMB, "f", NULL);
    symb* pa = newSymbol(VARIABLE_SYMB, "a", NULL);
    symb* pb = newSymbol(VARIABLE_SYMB, "b", NULL);
    SYMB_PARAM_LIST(fn) = pa;
    // The parameters are chained a, then b, so finding b needs one step along the list.
    SYMB_NEXT_PARAM(pa) = pb;
    EXPECT_EQ(lookForNameInParamList(fn, "b"), pb);
    EXPECT_EQ(lookForNameInParamList(fn, "c"), nullptr);
}

// template class List { ElementType *item; ElementType get(); }, instantiated
// for the class Point.
TEST(TypeCollections, InstantiationCopiesTheClassForTheElementType) {
    TreeFile file("coll.c");
    // Instantiation looks up the placeholder by this name in the current file, so a derived type
    // with it has to exist beforehand.
    symb* et_name = newSymbol(TYPENAME_SYMB, "ElementType", NULL);
    data_type* et = tb_named(T_DERIVED_TYPE, et_name);
    data_type* coll_t = tb_type(T_COLLECTION);
    symb* cs = newSymbol(COLLECTION_SYMB, "List", coll_t);
    bfnd* body = file.add(file.global, COLLECTION_STMT);
    body->symbol = cs;
    TYPE_DECLARATION(coll_t) = body;
    // The placeholder lies behind a pointer, so its replacement must reach into the chain and work
    // on a copy.
    symb* item = newSymbol(FIELD_SYMB, "item", tb_type(T_POINTER, et));
    // The constructor has the name of the collection, which lets the test check that its copy
    // follows the new class name.
    symb* ctor = newSymbol(MEMBER_FUNC_SYMB, "List", NULL);
    symb* method = newSymbol(MEMBER_FUNC_SYMB, "get", et);
    // This is the bit that LibisMethodOfElement tests.
    method->attr = 0x80;
    bfnd* d1 = file.add(body, VAR_DECL_STMT);
    d1->expr[0] = tb_list({tb_ref(item)});
    bfnd* d2 = file.add(body, VAR_DECL_STMT);
    d2->expr[0] = tb_list({tb_ref(ctor), tb_ref(method)});
    file.add(body, CONTROL_END_STMT);
    file.thread();
    // In d2 the marked method is only the second symbol declared, so the search must look at the
    // whole list and not just its first entry.
    EXPECT_EQ(LibfirstElementMethod(body), d2);
    EXPECT_TRUE(LibisMethodOfElement(method));

    // The element's symbol needs a T_CLASS type here; a missing type or a structure type ends the
    // run.
    symb* point = newSymbol(CLASS_SYMB, "Point", tb_type(T_CLASS));
    data_type* elem = tb_named(T_DERIVED_TYPE, point);
    data_type* coll_ref = tb_named(T_DERIVED_TYPE, cs);

    bfnd* copy = LibcreateCollectionWithType(coll_ref, elem);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, body);
    symb* k = copy->symbol;
    ASSERT_NE(k, nullptr);
    // The new name is made of the collection's name, two underscores and the element's name.
    EXPECT_STREQ(k->name, "List__Point");
    EXPECT_EQ(TYPE_DECLARATION(k->type), copy);
    // The copy lies before the original, in the same parent.
    EXPECT_EQ(copy->control_parent, file.global);
    EXPECT_EQ(tb_children(file.global->child_list1), (std::vector<bfnd*>{copy, body}));

    std::vector<bfnd*> decls = tb_children(copy->child_list1);
    ASSERT_EQ(decls.size(), 3u);
    // A declaration list is a chain of cells: operand1 holds the declared reference and operand2
    // leads to the next cell.
    symb* new_item = decls[0]->expr[0]->operand1->value.symbol;
    ASSERT_NE(new_item, nullptr);
    EXPECT_NE(new_item, item);
    EXPECT_EQ(SYMB_OWNER(new_item), k);
    EXPECT_TRUE(isTypeEquivalent(TYPE_BASE_TYPE(new_item->type), elem));
    EXPECT_EQ(TYPE_BASE_TYPE(item->type), et); // the original keeps its placeholder
    symb* new_ctor = decls[1]->expr[0]->operand1->value.symbol;
    EXPECT_NE(new_ctor, ctor);
    EXPECT_STREQ(new_ctor->name, "List__Point");
    EXPECT_EQ(SYMB_MEMBER_CLASS(new_ctor), k);
    symb* new_method = decls[1]->expr[0]->operand2->operand1->value.symbol;
    // The method's type was the placeholder itself, so it becomes elem directly, without a copied
    // chain.
    EXPECT_EQ(new_method->type, elem);
    EXPECT_EQ(method->type, et);
}

TEST(TypeCollectionsDeathTest, ElementTypeMustBeAClass) {
    TreeFile file("collbad.c");
    // Without this placeholder the call would return with the internal error message before it
    // looked at the element type.
    tb_named(T_DERIVED_TYPE, newSymbol(TYPENAME_SYMB, "ElementType", NULL));
    symb* cs = newSymbol(COLLECTION_SYMB, "List", tb_type(T_COLLECTION));
    data_type* coll = tb_named(T_DERIVED_TYPE, cs);
    // An int is no derived type and has no class symbol, so the first of the three checks ends the
    // run.
    EXPECT_EXIT(endsRun([&] { LibcreateCollectionWithType(coll, tb_type(T_INT)); }),
                testing::ExitedWithCode(1), "The element type must be a class type-1");
    // This element has a class symbol, but the symbol has no type, so the second check stops it.
    EXPECT_EXIT(endsRun([&] {
                    LibcreateCollectionWithType(coll,
                                                tb_named(T_DERIVED_TYPE, newSymbol(CLASS_SYMB, "P", NULL)));
                }),
                testing::ExitedWithCode(1), "The element type must be a class type-2");
    // Here symbol and type exist, but the type is a structure, so the case gets as far as the
    // third check.
    EXPECT_EXIT(endsRun([&] {
                    LibcreateCollectionWithType(
                        coll, tb_named(T_DERIVED_TYPE, newSymbol(STRUCT_SYMB, "S", tb_type(T_STRUCT))));
                }),
                testing::ExitedWithCode(1), "The element type must be a class type-3");
    testing::internal::CaptureStderr();
    // A T_INT as collection has no symbol. That is found before the element is examined and gives
    // a null result instead of ending the run.
    EXPECT_EQ(LibcreateCollectionWithType(tb_type(T_INT), tb_type(T_INT)), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("internal error in libcreatecollectionwithtype"),
              std::string::npos);
}

} // namespace

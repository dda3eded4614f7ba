/*
 * Checks the variant tables by asking the predicates about single codes and by counting and
 * reading table entries directly. A fixture refills the global tables before each test, so no test
 * depends on another having run. The other tests cover the warning routine, the language checks of
 * a project and the name hash. Warnings go to stderr and raise a counter kept in the running
 * DbState, so the tests that look at them capture the stream and compare the counter with its
 * value just before.
 */
#include <gtest/gtest.h>

#include <string>

#include "pdb/db/db.h"

namespace {

// The tables are globals and outlive a test; filling them again writes the same values to the same
// entries, so running it before each test does no harm.
class VariantTables : public ::testing::Test {
protected:
    void SetUp() override { fill_variant_tables(); }
};

// One question to a predicate and its answer. The name serves only to identify the case in a
// failure message, since the predicates return bare 0 or 1.
struct PredicateCase {
    const char* name;
    int (*pred)(int);
    int variant;
    int expected;
};

TEST_F(VariantTables, PredicatesAnswerFromTheRows) {
    // Each predicate gets codes that answer 1 and, for many, codes of the right kind that answer
    // 0, so a letter looked up at the wrong position shows. FUNC_HEDR_STMT, for instance, is a
    // valid argument of hasNodeASymb and answers 0 without a warning.
    const PredicateCase cases[] = {
        {"hasNodeASymb VAR_REF", hasNodeASymb, VAR_REF, 1},
        {"hasNodeASymb ARRAY_REF", hasNodeASymb, ARRAY_REF, 1},
        {"hasNodeASymb PROCESSORS_REF", hasNodeASymb, PROCESSORS_REF, 1},
        {"hasNodeASymb PROC_CALL", hasNodeASymb, PROC_CALL, 1},
        {"hasNodeASymb FUNCTION_CALL", hasNodeASymb, FUNCTION_CALL, 1},
        {"hasNodeASymb FUNCTION_REF", hasNodeASymb, FUNCTION_REF, 1},
        {"hasNodeASymb TYPE_REF", hasNodeASymb, TYPE_REF, 1},
        {"hasNodeASymb THROW_EXP", hasNodeASymb, THROW_EXP, 1},
        {"hasNodeASymb EXPR_496", hasNodeASymb, EXPR_496, 1},
        {"hasNodeASymb SYMB_REF", hasNodeASymb, SYMB_REF, 0},
        {"hasNodeASymb RECORD_REF", hasNodeASymb, RECORD_REF, 0},
        {"hasNodeASymb ADD_OP", hasNodeASymb, ADD_OP, 0},
        {"hasNodeASymb FUNC_HEDR_STMT", hasNodeASymb, FUNC_HEDR_STMT, 0},
        {"isNodeAConst INT_VAL", isNodeAConst, INT_VAL, 1},
        {"isNodeAConst UNSIGNED_LONG_VAL", isNodeAConst, UNSIGNED_LONG_VAL, 1},
        {"isNodeAConst VAR_REF", isNodeAConst, VAR_REF, 0},
        {"isAStructDeclBif STRUCT_STMT", isAStructDeclBif, STRUCT_STMT, 1},
        {"isAStructDeclBif CLASS_STMT", isAStructDeclBif, CLASS_STMT, 1},
        {"isAStructDeclBif COLLECTION_STMT", isAStructDeclBif, COLLECTION_STMT, 1},
        {"isAStructDeclBif TEMPLATE_STMT", isAStructDeclBif, TEMPLATE_STMT, 1},
        {"isAStructDeclBif TECLASS_STMT", isAStructDeclBif, TECLASS_STMT, 1},
        {"isAStructDeclBif STMT_191", isAStructDeclBif, STMT_191, 1},
        {"isAStructDeclBif 10", isAStructDeclBif, INTERFACE_CLASS_STMT, 1},
        {"isAStructDeclBif 12", isAStructDeclBif, EXCEPTION_CLASS_STMT, 1},
        {"isAStructDeclBif UNION_STMT", isAStructDeclBif, UNION_STMT, 0},
        {"isAUnionDeclBif UNION_STMT", isAUnionDeclBif, UNION_STMT, 1},
        {"isAEnumDeclBif ENUM_STMT", isAEnumDeclBif, ENUM_STMT, 1},
        {"isADeclBif VAR_DECL_STMT", isADeclBif, VAR_DECL_STMT, 1},
        {"isADeclBif FUNC_HEDR_STMT", isADeclBif, FUNC_HEDR_STMT, 1},
        {"isADeclBif IF_STMT", isADeclBif, IF_STMT, 0},
        {"isAControlEnd CONTROL_END_STMT", isAControlEnd, CONTROL_END_STMT, 1},
        {"isAControlEnd CONTINUE_STMT", isAControlEnd, CONTINUE_STMT, 1},
        {"isPointerType T_POINTER", isPointerType, T_POINTER, 1},
        {"isPointerType T_REFERENCE", isPointerType, T_REFERENCE, 1},
        {"hasTypeBaseType T_ARRAY", hasTypeBaseType, T_ARRAY, 1},
        {"hasTypeBaseType T_FUNCTION", hasTypeBaseType, T_FUNCTION, 1},
        {"hasTypeBaseType T_DESCRIPT", hasTypeBaseType, T_DESCRIPT, 1},
        {"hasTypeBaseType T_INT", hasTypeBaseType, T_INT, 0},
        {"hasTypeBaseType T_COLLBASE", hasTypeBaseType, T_COLLBASE, 0},
        {"isAtomicType T_COLLBASE", isAtomicType, T_COLLBASE, 0},
        {"isAtomicType T_DOUBLE", isAtomicType, T_DOUBLE, 1},
        {"isAtomicType T_VOID", isAtomicType, T_VOID, 1},
        {"isAtomicType T_STRUCT", isAtomicType, T_STRUCT, 0},
        {"isStructType T_STRUCT", isStructType, T_STRUCT, 1},
        {"isStructType T_CLASS", isStructType, T_CLASS, 1},
        {"isUnionType T_UNION", isUnionType, T_UNION, 1},
        {"isEnumType T_ENUM", isEnumType, T_ENUM, 1},
        {"hasTypeSymbol T_DERIVED_TYPE", hasTypeSymbol, T_DERIVED_TYPE, 1},
        {"hasTypeSymbol T_POINTER", hasTypeSymbol, T_POINTER, 0},
        {"isATypeNode T_INT", isATypeNode, T_INT, 1},
        {"isASymbNode VARIABLE_SYMB", isASymbNode, VARIABLE_SYMB, 1},
        {"isASymbNode SYMB_1002", isASymbNode, SYMB_1002, 1},
        {"isALoNode EXPR_1046", isALoNode, EXPR_1046, 1},
        // Codes without rows read as statements with no properties.
        {"isABifNode EXTERN_C_STMT", isABifNode, EXTERN_C_STMT, 1},
        {"isABifNode PRINT_STMT", isABifNode, PRINT_STMT, 1},
        {"isADeclBif EXTERN_C_STMT", isADeclBif, EXTERN_C_STMT, 0},
        // The translator's own codes lie beyond the tables.
        {"isABifNode COMMENT_STMT", isABifNode, COMMENT_STMT, 1},
        {"isABifNode INCLUDE_END_STMT", isABifNode, INCLUDE_END_STMT, 1},
        {"isADeclBif STRING_STMT", isADeclBif, STRING_STMT, 0},
        {"isABifNode 5000", isABifNode, 5000, 0},
        {"isABifNode -1", isABifNode, -1, 0},
        {"isALoNode 1101", isALoNode, 1101, 0},
    };
    for (const PredicateCase& c : cases) EXPECT_EQ(c.pred(c.variant), c.expected) << c.name;
}

// Walks the whole table and tallies the filled entries by kind, which catches a code that was
// dropped from a list or stored under another kind.
TEST_F(VariantTables, EveryListedCodeHasItsKind) {
    // Indexed by node kind, so the four kind constants must be 0 to 3.
    int counts[4] = {0, 0, 0, 0};
    int rows = 0;
    for (int v = 0; v < VARIANT_TABLE_SIZE; v++) {
        // An empty letter row marks a code that was never stored. It has to be skipped, because
        // its kind reads as 0 and would be counted with a real kind.
        if (general_info[v][0] == 0) continue;
        rows++;
        counts[node_code_kind[v]]++;
        // Five letters are stored in ten zeroed bytes, so a filled row reads as a string of length
        // 5.
        EXPECT_EQ(strlen(general_info[v]), 5u) << v;
    }
    // 381 listed codes, less EXTERN_C_STMT and the four translator codes.
    EXPECT_EQ(rows, 376);
    EXPECT_EQ(counts[LOW_LEVEL_NODE], 198);
    EXPECT_EQ(counts[SYMBOL_NODE], 23);
    EXPECT_EQ(counts[TYPE_NODE], 43);
    // What remains for statements is 376 - 198 - 23 - 43 = 112, the number of codes in
    // statement_rows.
    EXPECT_EQ(counts[BIF_NODE], 376 - 198 - 23 - 43);
    EXPECT_EQ(node_code_length[IF_STMT], 2);
    EXPECT_EQ(node_code_length[FUNCTION_CALL], 1);
    EXPECT_EQ(node_code_length[ADD_OP], 2);
    EXPECT_EQ(node_code_type[INT_VAL], 'c');
    EXPECT_EQ(node_code_type[EXPR_1042], 'd');
    EXPECT_STREQ(info_symb[VARIABLE_SYMB], "_____");
    EXPECT_STREQ(info_type[T_POINTER], "p_b__");
    // A type code may have a kind and general letters but an empty info_type row; the type
    // predicates then find no letter and answer 0.
    EXPECT_EQ(info_type[T_COLLBASE][0], 0);
    EXPECT_EQ(general_info[EXTERN_C_STMT][0], 0);
}

// The predicates answer 0 both for a plain no and for a code of the wrong kind, so only the
// warning text and the counter tell the two apart. The text is compared whole, including the
// newline that Message adds.
TEST_F(VariantTables, WrongKindWarnsAndAnswersZero) {
    struct {
        int (*pred)(int);
        int variant;
        const char* text;
    } cases[] = {
        {isEnumType, IF_STMT, "Warning : EnumType not applied to a type node\n"},
        {hasTypeBaseType, VAR_REF, "Warning : hasTypeBaseType not applied to a type node\n"},
        {hasNodeASymb, T_INT, "Warning : hasNodeASymb not applied to a bif or low level node\n"},
        {isADeclBif, ADD_OP, "Warning : isADeclBif not applied to a bif\n"},
        {isAtomicType, COMMENT_STMT, "Warning : isAtomicType not applied to a type node\n"},
    };
    for (const auto& c : cases) {
        // Read afresh for each case, since the counter keeps growing over the run.
        int before = DbState::ofRun().Warning_count;
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.pred(c.variant), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
        EXPECT_EQ(DbState::ofRun().Warning_count, before + 1);
    }
}

// Any line other than 0 is printed, negative ones too; 0 leaves the line part out. The newline is
// added even if the text already ends in one, hence the blank line expected after the third
// message.
TEST_F(VariantTables, MessageForms) {
    int before = DbState::ofRun().Warning_count;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Message("bad node", -5), 0);
    Message("plain", 0);
    Message("ends in newline\n", 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning : bad node line -5\nWarning : plain\n"
              "Warning : ends in newline\n\n");
    EXPECT_EQ(DbState::ofRun().Warning_count, before + 3);
}

// A missing project counts as C, while a project without files passes both checks because no file
// contradicts either. One C file settles it as C, and adding a Fortran file makes both checks
// fail.
TEST_F(VariantTables, LanguageChecks) {
    EXPECT_EQ(Check_Lang_C(NULL), 1);
    EXPECT_EQ(Check_Lang_Fortran(NULL), 0);

    proj_obj p = {};
    EXPECT_EQ(Check_Lang_C(&p), 1);
    EXPECT_EQ(Check_Lang_Fortran(&p), 1);

    file_obj c = {}, f = {};
    c.language = 1;
    f.language = 0;
    // The cells hold file objects through a statement pointer, so the cast here mirrors the way
    // cell_file reads them back.
    blob second = {(bfnd*)&f, NULL};
    blob first = {(bfnd*)&c, NULL};
    p.file_list = &first;
    EXPECT_EQ(Check_Lang_C(&p), 1);
    EXPECT_EQ(Check_Lang_Fortran(&p), 0);
    first.next = &second;
    EXPECT_EQ(Check_Lang_C(&p), 0);
    EXPECT_EQ(Check_Lang_Fortran(&p), 0);
}

TEST_F(VariantTables, HashNameStaysInTheBuckets) {
    EXPECT_EQ(hash_name("a"), 97);
    EXPECT_EQ(hash_name(""), 0);
    // The hash is a plain sum of bytes, so the order of the letters has no influence: both names
    // add up to 97 + 98 = 195 before the modulo.
    EXPECT_EQ(hash_name("ab"), hash_name("ba"));
    // Bytes of 0x80 and above once gave negative buckets.
    std::string high(40, '\xff');
    // Each byte must count as 255 and not as -1, which makes the sum 40 * 255 = 10200 before it is
    // reduced to a bucket.
    int h = hash_name(high.c_str());
    EXPECT_GE(h, 0);
    EXPECT_LT(h, PDB_HASH_BUCKETS);
    EXPECT_EQ(h, (40 * 255) % PDB_HASH_BUCKETS);
}

} // namespace

// Variant property tables, the predicates over them, the warning routine of
// the database layer and the language checks of a project.
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lib/RunFailure.h"
#include "pdb/db/db.h"

// These tables share one index, the variant code. They are zero until fill_variant_tables runs,
// and entries without a row stay zero, so such a code reads as kind 0 with no property letters.
int node_code_kind[VARIANT_TABLE_SIZE];
char node_code_type[VARIANT_TABLE_SIZE];
int node_code_length[VARIANT_TABLE_SIZE];
// Each row holds five letters in ten bytes, the rest zero, so it can be read as a string. The
// predicates test position 0 for 'd' or 'c', position 1 for 's', 'u', 'e' or 'c', and position 2
// for 's'.
char general_info[VARIANT_TABLE_SIZE][10];
char info_symb[VARIANT_TABLE_SIZE][10];
// Filled for type codes only. Position 0 gives the sort of type, position 1 is 's' when the type
// has a symbol, and position 2 is 'b' when it has a base type.
char info_type[VARIANT_TABLE_SIZE][10];

namespace {

// One set of properties shared by all the codes it lists; store_rows spreads it over their table
// entries.
struct Row {
    char type;
    int length;
    const char* general;
    const char* codes; // blank-separated codes
};

// Codes outside the tables are dropped silently. A second call for the same code replaces all its
// values, which fill_variant_tables uses to lay special expression rows over the default.
void store_row(int code, int kind, char type, int length, const char* general) {
    if (code < 0 || code >= VARIANT_TABLE_SIZE) return;
    node_code_kind[code] = kind;
    node_code_type[code] = type;
    node_code_length[code] = length;
    // The five property letters, with no terminator of their own.
    memset(general_info[code], 0, sizeof general_info[code]);
    memcpy(general_info[code], general, strnlen(general, 5));
}

// Reads the code list with strtol, which skips the blanks itself. For "294 295" the first pass
// stores 294 and leaves p at the blank, the second stores 295, and the third finds no digits.
void store_rows(int kind, const Row* rows, size_t n) {
    for (size_t r = 0; r < n; r++) {
        const char* p = rows[r].codes;
        char* end;
        for (;;) {
            long code = strtol(p, &end, 10);
            // When no number is left, strtol sets end back to p; without this test the loop would
            // store code 0 forever.
            if (end == p) break;
            store_row((int)code, kind, rows[r].type, rows[r].length, rows[r].general);
            p = end;
        }
    }
}

// A row such as {'d', 2, "d-___", "294 295"} gives both codes type 'd' and length 2, and the
// leading 'd' makes isADeclBif answer 1. A '-' or '_' matches none of the letters the predicates
// ask for.
const Row statement_rows[] = {
    {'d', 1, "ds___", "10 11 12 169 171 190 191 192 193"},
    {'d', 1, "de___", "168"},
    {'d', 1, "du___", "170"},
    {'d', 1, "d____", "172"},
    {'d', 0, "d____", "250"},
    {'d', 2, "d-___", "294 295"},
    {'s', 1, "d____", "100 101 102 130 279"},
    {'s', 0, "d____",
     "152 154 155 156 157 158 159 160 162 163 164 165 166 167 "
     "186 187 286"},
    {'s', 0, "c____", "104 153 284"},
    {'s', 1, "e____", "103 106 107 145 209 285"},
    {'s', 2, "e____", "105"},
    {'s', 0, "e____", "138 210"},
    {'s', 1, "e-___", "287 288 289 292 293"},
    {'s', 2, "e-___", "290 291"},
    {'s', 1, "_____",
     "108 109 113 124 125 126 127 131 132 174 175 176 177 183 "
     "280 296"},
    {'s', 2, "_____", "137 281 282 297 298"},
    {'s', 0, "_____",
     "110 111 112 114 115 116 117 118 119 120 121 122 123 133 "
     "134 135 136 139 140 141 142 143 146 150 151 173 178 179 "
     "180 181 182 184 185 188 283"},
};

// Rows that differ from the default expression row ('e', 2, "_____").
const Row expression_rows[] = {
    {'c', 0, "_c___", "300 301 302 303 304 305 317 319 320 321 322 323"},
    {'r', 0, "__s__", "307"},
    {'r', 1, "__s__", "308 484"},
    {'r', 2, "_____", "306 309 310"},
    {'r', 0, "_____", "318"},
    {'e', 2, "__s__", "370 396 496"},
    {'e', 1, "__s__", "371 483"},
    {'e', 0, "__s__", "450"},
    {'e', 1, "_____",
     "350 353 408 466 477 482 485 486 487 1005 1006 1017 1027 "
     "1032"},
    {'e', 0, "_____",
     "419 462 463 464 465 467 468 469 470 471 472 473 474 475 "
     "479"},
    {'d', 2, "_____", "1042 1045 1046"},
};

// These codes first get the default row; those with other properties are overwritten from
// expression_rows. A code found in neither list keeps kind 0 and is not taken for a low level
// node.
const int expression_codes[] = {
    EXPR_49,
    EXPR_51,
    EXPR_52,
    EXPR_53,
    INT_VAL,
    FLOAT_VAL,
    DOUBLE_VAL,
    BOOL_VAL,
    CHAR_VAL,
    STRING_VAL,
    SYMB_REF,
    VAR_REF,
    ARRAY_REF,
    RECORD_REF,
    REF_310,
    LIST_311,
    EXPR_LIST,
    LIST_313,
    EXPR_314,
    RANGE_315,
    EXPR_316,
    COMPLEX_VAL,
    LABEL_REF,
    KEYWORD_VAL,
    LONG_DOUBLE_VAL,
    LONG_VAL,
    UNSIGNED_VAL,
    UNSIGNED_LONG_VAL,
    SUBSCRIPT_EXP,
    EXPR_325,
    EXPR_326,
    EXPR_327,
    EQ_OP,
    LT_OP,
    GT_OP,
    FORTRAN_NE_OP,
    FORTRAN_LE_OP,
    FORTRAN_GE_OP,
    ADD_OP,
    SUBTRACT_OP,
    OR_OP,
    MULTIPLY_OP,
    DIVIDE_OP,
    MODULO_OP,
    AND_OP,
    EXPONENT_OP,
    EXPR_342,
    CONCAT_OP,
    XOR_OP,
    EQV_OP,
    NEQV_OP,
    UMINUS_OP,
    NOT_OP,
    ASSIGN_OP,
    DEREF_OP,
    POINTST_OP,
    FUNC_PNTR,
    MINUSMINUS_OP,
    PLUSPLUS_OP,
    BITAND_OP,
    BITOR_OP,
    STAR_EXP,
    PROC_CALL,
    FUNCTION_CALL,
    EXPR_381,
    EXPR_382,
    FORALL_EXP,
    IOACCESS,
    LIST_385,
    SEQ_EXP,
    SPEC_PAIR,
    OBJECT_LIST,
    STRING_EXP,
    EQUIV_LIST,
    IMPLICIT_TYPE,
    STMT_FUNC,
    BIT_COMPLEMENT_OP,
    EXPR_IF,
    EXPR_IF_PAIR,
    FUNCTION_REF,
    LSHIFT_OP,
    RSHIFT_OP,
    UPLUS_OP,
    SIZE_OF_OP,
    DIVIDE_OP_401,
    SUBTRACT_OP_402,
    LE_OP,
    GE_OP,
    NE_OP,
    CONSTRUCT_EXP,
    CAST_EXP,
    ADDR_OP,
    EXPR_409,
    EXPR_410,
    INIT_LIST,
    VEC_CONST,
    BIT_NUMB_OP,
    EXPR_414,
    PNTR_ARR_REF,
    NEW_EXP,
    DELETE_EXP,
    OBJECT_LIST_418,
    THIS_EXP,
    SCOPE_OP,
    ADD_ASSIGN_OP,
    SUBTRACT_ASSIGN_OP,
    BITAND_ASSIGN_OP,
    BITOR_ASSIGN_OP,
    MULTIPLY_ASSIGN_OP,
    DIVIDE_ASSIGN_OP,
    MODULO_ASSIGN_OP,
    XOR_ASSIGN_OP,
    LSHIFT_ASSIGN_OP,
    RSHIFT_ASSIGN_OP,
    TYPE_REF,
    USE_RENAME,
    PAREN_EXP,
    PARAMETER_ATTR,
    PUBLIC_ATTR,
    PRIVATE_ATTR,
    ALLOCATABLE_ATTR,
    DIMENSION_ATTR,
    EXTERNAL_ATTR,
    IN_ATTR,
    OUT_ATTR,
    INOUT_ATTR,
    INTRINSIC_ATTR,
    POINTER_ATTR,
    OPTIONAL_ATTR,
    SAVE_ATTR,
    TARGET_ATTR,
    STRING_LENGTH,
    TYPE_EXP,
    DOT_STAR_OP,
    ARROW_STAR_OP,
    DECL_EXP,
    THROW_EXP,
    PROCESSORS_REF,
    PORT_TYPE,
    INPORT_TYPE,
    OUTPORT_TYPE,
    INPORT_EXP,
    OUTPORT_EXP,
    FROMPORT_EXP,
    TOPORT_EXP,
    IO_STAT_STORE,
    EMPTY_STORE,
    ERR_LABEL,
    END_LABEL,
    EXPR_496,
    DATA_IMPLIED_DO,
    DATA_ELT,
    DATA_SUBS,
    DATA_RANGE,
    ICON_EXPR,
    DATA_PAIR,
    DATA_REPEAT,
    EXPR_1000,
    EXPR_1001,
    EXPR_1003,
    EXPR_1004,
    EXPR_1005,
    EXPR_1006,
    EXPR_1007,
    EXPR_1010,
    EXPR_1011,
    EXPR_1012,
    EXPR_1013,
    EXPR_1014,
    EXPR_1015,
    EXPR_1016,
    EXPR_1017,
    EXPR_1018,
    EXPR_1019,
    EXPR_1020,
    EXPR_1021,
    EXPR_1022,
    EXPR_1023,
    EXPR_1024,
    EXPR_1025,
    EXPR_1026,
    EXPR_1027,
    EXPR_1030,
    EXPR_1031,
    EXPR_1032,
    EXPR_1033,
    EXPR_1034,
    EXPR_1035,
    EXPR_1036,
    EXPR_1037,
    EXPR_1039,
    EXPR_1040,
    EXPR_1041,
    EXPR_1042,
    EXPR_1043,
    EXPR_1044,
    EXPR_1045,
    EXPR_1046,
};

const int symbol_codes[] = {
    CONSTANT_SYMB,  ENUM_SYMB,   FIELD_SYMB,     VARIABLE_SYMB,   TYPENAME_SYMB,    PROGRAM_SYMB,
    PROCEDURE_SYMB, SYMB_507,    SYMB_508,       FUNCTION_SYMB,   MEMBER_FUNC_SYMB, CLASS_SYMB,
    UNION_SYMB,     STRUCT_SYMB, LABEL_VAR_SYMB, COLLECTION_SYMB, EXTERNAL_SYMB,    CONSTRUCT_SYMB,
    INTERFACE_SYMB, MODULE_SYMB, SYMB_522,       PROCESS_SYMB,    SYMB_1002,
};

// The codes get kind TYPE_NODE whether or not info is NULL; a NULL only leaves their info_type row
// empty, so the type predicates answer 0 without a warning.
struct TypeRow {
    const char* info; // NULL: no row
    const char* codes;
};

// "p_b__" makes isPointerType and hasTypeBaseType answer 1, while "ds___" makes hasTypeSymbol
// answer 1 but isStructType 0, since its 's' stands at position 1. The 'f' at the end of some rows
// is not read by the predicates below.
const TypeRow type_rows[] = {
    {"a____", "550 551 552 553 554 555 556 563 564 565 580 581 582 583 584 587 588"},
    {"s___f", "561 570 571 574 579"},
    {"u___f", "569"},
    {"e___f", "557"},
    {"t_b__", "560"},
    {"p_b__", "568 576"},
    {"D_b__", "566"},
    {"__b__", "567"},
    {"ds___", "572 573 575 577"},
    {"--___", "585 586"},
    {"_____", "558 559 562 600 601 602 603"},
    {NULL, "578"},
};

// Table entry for a code, or NULL outside the tables.
const char* row_of(char (*table)[10], int variant) {
    if (variant < 0 || variant >= VARIANT_TABLE_SIZE) return NULL;
    return table[variant];
}

// Outside the tables the answer is 0. An unfilled row holds zero bytes and so matches no letter
// either.
int letter_at(char (*table)[10], int variant, int pos, char letter) {
    const char* row = row_of(table, variant);
    return row != NULL && row[pos] == letter;
}

// Asks for the kind first, because general_info and info_type use the same positions for different
// things. A wrong kind costs one counted warning and still yields 0.
int type_test(int variant, int pos, char letter, const char* warning) {
    if (!isATypeNode(variant)) {
        Message(warning, 0);
        return 0;
    }
    return letter_at(info_type, variant, pos, letter);
}

// The codes from COMMENT_STMT to INCLUDE_END_STMT pass the kind test although they have no table
// entry; the range check beneath letter_at then turns them into a quiet 0.
int bif_test(int variant, int pos, char letter, const char* warning) {
    if (!isABifNode(variant)) {
        Message(warning, 0);
        return 0;
    }
    return letter_at(general_info, variant, pos, letter);
}

// Statements are accepted as well as expressions, but no statement row has 'c' at position 1 or
// 's' at position 2, so for them both callers answer 0.
int bif_or_low_test(int variant, int pos, char letter, const char* warning) {
    if (!isABifNode(variant) && !isALoNode(variant)) {
        Message(warning, 0);
        return 0;
    }
    return letter_at(general_info, variant, pos, letter);
}

} // namespace

// Must run before the predicates are used: on zeroed tables each code inside them has the same
// kind 0 and no properties. It may run again, since it writes the same values.
void fill_variant_tables(void) {
    store_rows(BIF_NODE, statement_rows, sizeof statement_rows / sizeof statement_rows[0]);
    for (int code : expression_codes) store_row(code, LOW_LEVEL_NODE, 'e', 2, "_____");
    // Has to follow the default loop. In the other order the default row 'e', 2, "_____" would
    // wipe out the special values, and symbol references and constants would lose their letters.
    store_rows(LOW_LEVEL_NODE, expression_rows, sizeof expression_rows / sizeof expression_rows[0]);
    for (int code : symbol_codes) {
        store_row(code, SYMBOL_NODE, 'r', 0, "_____");
        // This copy indexes the table directly, without the range check of store_row, so each
        // listed symbol code must lie below VARIANT_TABLE_SIZE.
        strcpy(info_symb[code], "_____");
    }
    for (const TypeRow& row : type_rows) {
        const char* p = row.codes;
        char* end;
        for (;;) {
            long code = strtol(p, &end, 10);
            if (end == p) break;
            p = end;
            store_row((int)code, TYPE_NODE, 't', 0, "_____");
            // Cleared first, so that a row with NULL info ends up empty. The index is not
            // range-checked here, so the listed codes must lie inside the table.
            memset(info_type[code], 0, sizeof info_type[code]);
            if (row.info != NULL) strcpy(info_type[code], row.info);
        }
    }
}

// Codes inside the tables answer from their entry, even if it was never filled. The translator's
// codes have no entry and are recognised by range. Anything else, such as 5000 or -1, gives -1,
// which equals no kind, so all four tests below fail.
int variant_node_kind(int variant) {
    if (variant >= 0 && variant < VARIANT_TABLE_SIZE) return node_code_kind[variant];
    if (variant >= COMMENT_STMT && variant <= INCLUDE_END_STMT) return BIF_NODE;
    return -1;
}

int isABifNode(int variant) { return variant_node_kind(variant) == BIF_NODE; }
int isALoNode(int variant) { return variant_node_kind(variant) == LOW_LEVEL_NODE; }
int isASymbNode(int variant) { return variant_node_kind(variant) == SYMBOL_NODE; }
int isATypeNode(int variant) { return variant_node_kind(variant) == TYPE_NODE; }

int hasTypeBaseType(int variant) {
    return type_test(variant, 2, 'b', "hasTypeBaseType not applied to a type node");
}

int isStructType(int variant) {
    return type_test(variant, 0, 's', "isStructType not applied to a type node");
}

// The letter 'p' stands in the row of codes 568 and 576, so a reference counts as a pointer here;
// callers that must tell them apart compare the variant.
int isPointerType(int variant) {
    return type_test(variant, 0, 'p', "isPointerType not applied to a type node");
}

int isUnionType(int variant) { return type_test(variant, 0, 'u', "isUnionType not applied to a type node"); }

// The warning text has no leading "is", unlike its neighbours, and the tests compare it letter for
// letter.
int isEnumType(int variant) { return type_test(variant, 0, 'e', "EnumType not applied to a type node"); }

int hasTypeSymbol(int variant) {
    return type_test(variant, 1, 's', "hasTypeSymbol not applied to a type node");
}

// Void counts as atomic too. The declaration builders rely on this to pick types that need no more
// than a plain variable reference.
int isAtomicType(int variant) {
    return type_test(variant, 0, 'a', "isAtomicType not applied to a type node");
}

int hasNodeASymb(int variant) {
    return bif_or_low_test(variant, 2, 's', "hasNodeASymb not applied to a bif or low level node");
}

int isNodeAConst(int variant) {
    return bif_or_low_test(variant, 1, 'c', "isNodeAConst not applied to a bif or low level node");
}

// Answers 1 for the row "ds___" only; unions and enumerations carry 'u' and 'e' at the same
// position and have their own predicates.
int isAStructDeclBif(int variant) {
    return bif_test(variant, 1, 's', "isAStructDeclBif not applied to a bif");
}

int isAUnionDeclBif(int variant) { return bif_test(variant, 1, 'u', "isAUnionDeclBif not applied to a bif"); }

int isAEnumDeclBif(int variant) { return bif_test(variant, 1, 'e', "isAEnumDeclBif not applied to a bif"); }

// Looks at the first letter alone, so structure, union and enumeration declarations are included
// along with plain ones.
int isADeclBif(int variant) { return bif_test(variant, 0, 'd', "isADeclBif not applied to a bif"); }

int isAControlEnd(int variant) { return bif_test(variant, 0, 'c', "isAControlEnd not applied to a bif"); }

// A line of 0 means no line is known and is left out. NULL prints as an empty text. The counter
// goes up on each call, and the result is always 0.
int Message(const char* text, int line) {
    if (text == NULL) text = "";
    if (line != 0)
        fprintf(stderr, "Warning : %s line %d\n", text, line);
    else
        fprintf(stderr, "Warning : %s\n", text);
    DbState::ofRun().Warning_count++;
    return 0;
}

// The text is printed and counted as a warning before failRun is called, so the reason is already
// on stderr by then.
void dbFail(const char* text) {
    Message(text, 0);
    failRun();
}

// The message is cut to 511 characters by the size given to vsnprintf; the cut text still ends in
// a zero byte.
void dbFailf(const char* format, ...) {
    char text[512];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    dbFail(text);
}

// One file in another language is enough for 0. No project gives 1, and so does an empty file
// list, since the loop finds nothing to object to.
int Check_Lang_C(proj_obj* project) {
    if (project == NULL) return 1;
    for (blob* b = project->file_list; b != NULL; b = b->next)
        if (cell_file(b)->language != LANGUAGE_C) return 0;
    return 1;
}

// Differs from the C check for a missing project, which is not Fortran. For a project without
// files both checks answer 1, so the outcome depends on which one a caller asks.
int Check_Lang_Fortran(proj_obj* project) {
    if (project == NULL) return 0;
    for (blob* b = project->file_list; b != NULL; b = b->next)
        if (cell_file(b)->language != LANGUAGE_FORTRAN) return 0;
    return 1;
}

// Adds up the bytes as unsigned values, so the result lies between 0 and PDB_HASH_BUCKETS - 1
// whatever the sign of char. NULL and the empty name go to bucket 0, and names with the same
// letters share a bucket.
int hash_name(const char* name) {
    unsigned long sum = 0;
    if (name != NULL)
        for (const unsigned char* p = (const unsigned char*)name; *p; p++) sum += *p;
    return (int)(sum % PDB_HASH_BUCKETS);
}

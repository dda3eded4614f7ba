// Wrapper subclasses: casts, members and constructors.
#include <float.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/classes/dbinternal.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/lowlevel/declbuild.h"
#include "pdb/lowlevel/query.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/types.h"

// ---------------------------------------------------------------------------
// Casts

#define TAVO_DB_CAST(Base, Name, cast, test)               \
    Name* cast(Base* w) {                                  \
        if (w == NULL || w->record() == NULL) return NULL; \
        int v = w->variant();                              \
        return (test) ? static_cast<Name*>(w) : NULL;      \
    }

// Each cast decides by the variant of the record alone and hands back the same wrapper under
// another type; static_cast adds no check at run time, so the variant lists are the only guard.
// The lists overlap on purpose of the callers' hierarchy: a FUNC_HEDR_STMT answers to
// isDbFuncHedrStmt, isDbProcHedrStmt and isDbProgHedrStmt, and a KEYWORD_VAL to both
// isDbKeywordValExp and isDbValueExp. A new variant has to be entered in each list it belongs to.
TAVO_DB_CAST(DbExpression, DbKeywordValExp, isDbKeywordValExp, v == KEYWORD_VAL)
TAVO_DB_CAST(DbExpression, DbCastExp, isDbCastExp, v == CAST_EXP)
TAVO_DB_CAST(DbExpression, DbDeleteExp, isDbDeleteExp, v == DELETE_EXP)
TAVO_DB_CAST(DbExpression, DbNewExp, isDbNewExp, v == NEW_EXP)
TAVO_DB_CAST(DbExpression, DbExprIfExp, isDbExprIfExp, v == EXPR_IF)
TAVO_DB_CAST(DbExpression, DbFunctionCallExp, isDbFunctionCallExp, v == FUNCTION_CALL)
TAVO_DB_CAST(DbExpression, DbFuncPntrExp, isDbFuncPntrExp, v == FUNC_PNTR)
TAVO_DB_CAST(DbExpression, DbExprListExp, isDbExprListExp, v == EXPR_LIST)
TAVO_DB_CAST(DbExpression, DbVarRefExp, isDbVarRefExp, v == VAR_REF)
TAVO_DB_CAST(DbExpression, DbThisExp, isDbThisExp, v == THIS_EXP)
TAVO_DB_CAST(DbExpression, DbArrayRefExp, isDbArrayRefExp, v == ARRAY_REF)
TAVO_DB_CAST(DbExpression, DbPntrArrRefExp, isDbPntrArrRefExp, v == PNTR_ARR_REF)
TAVO_DB_CAST(DbExpression, DbPointerDerefExp, isDbPointerDerefExp, v == DEREF_OP)
TAVO_DB_CAST(DbExpression, DbRecordRefExp, isDbRecordRefExp, v == RECORD_REF)
TAVO_DB_CAST(DbExpression, DbStructConstExp, isDbStructConstExp, v == STRUCT_CONST)
TAVO_DB_CAST(DbExpression, DbConstExp, isDbConstExp, v == CONST_EXP)
TAVO_DB_CAST(DbExpression, DbVecConstExp, isDbVecConstExp, v == VEC_CONST)
TAVO_DB_CAST(DbExpression, DbInitListExp, isDbInitListExp, v == INIT_LIST)
TAVO_DB_CAST(DbExpression, DbKeywordArgExp, isDbKeywordArgExp, v == KEYWORD_ARG)
TAVO_DB_CAST(DbExpression, DbSubscriptExp, isDbSubscriptExp, v == SUBSCRIPT_EXP)
TAVO_DB_CAST(DbExpression, DbUseOnlyExp, isDbUseOnlyExp, v == USE_ONLY)
TAVO_DB_CAST(DbExpression, DbUseRenameExp, isDbUseRenameExp, v == USE_RENAME)
TAVO_DB_CAST(DbExpression, DbSpecPairExp, isDbSpecPairExp, v == SPEC_PAIR)
TAVO_DB_CAST(DbExpression, DbIOAccessExp, isDbIOAccessExp, v == IOACCESS)
TAVO_DB_CAST(DbExpression, DbImplicitTypeExp, isDbImplicitTypeExp, v == IMPLICIT_TYPE)
TAVO_DB_CAST(DbExpression, DbTypeExp, isDbTypeExp, v == TYPE_EXP)
TAVO_DB_CAST(DbExpression, DbSeqExp, isDbSeqExp, v == SEQ_EXP)
TAVO_DB_CAST(DbExpression, DbStringLengthExp, isDbStringLengthExp, v == STRING_LENGTH)
TAVO_DB_CAST(DbExpression, DbDefaultExp, isDbDefaultExp, v == 550)
TAVO_DB_CAST(DbExpression, DbLabelRefExp, isDbLabelRefExp, v == LABEL_REF)
TAVO_DB_CAST(DbExpression, DbProcessorsRefExp, isDbProcessorsRefExp, v == PROCESSORS_REF)
TAVO_DB_CAST(DbExpression, DbInportExp, isDbInportExp, v == INPORT_EXP)
TAVO_DB_CAST(DbExpression, DbOutportExp, isDbOutportExp, v == OUTPORT_EXP)
TAVO_DB_CAST(DbExpression, DbFromportExp, isDbFromportExp, v == FROMPORT_EXP)
TAVO_DB_CAST(DbExpression, DbToportExp, isDbToportExp, v == TOPORT_EXP)
TAVO_DB_CAST(DbExpression, DbIO_statStoreExp, isDbIO_statStoreExp, v == IO_STAT_STORE)
TAVO_DB_CAST(DbExpression, DbEmptyStoreExp, isDbEmptyStoreExp, v == EMPTY_STORE)
TAVO_DB_CAST(DbExpression, DbErrLabelExp, isDbErrLabelExp, v == ERR_LABEL)
TAVO_DB_CAST(DbExpression, DbEndLabelExp, isDbEndLabelExp, v == END_LABEL)
TAVO_DB_CAST(DbExpression, DbDataImpliedDoExp, isDbDataImpliedDoExp, v == DATA_IMPLIED_DO)
TAVO_DB_CAST(DbExpression, DbDataEltExp, isDbDataEltExp, v == DATA_ELT)
TAVO_DB_CAST(DbExpression, DbDataSubsExp, isDbDataSubsExp, v == DATA_SUBS)
TAVO_DB_CAST(DbExpression, DbDataRangeExp, isDbDataRangeExp, v == DATA_RANGE)
TAVO_DB_CAST(DbExpression, DbIconExprExp, isDbIconExprExp, v == ICON_EXPR)
TAVO_DB_CAST(DbExpression, DbDataPairExp, isDbDataPairExp, v == DATA_PAIR)
TAVO_DB_CAST(DbExpression, DbValueExp, isDbValueExp,
             v == INT_VAL || v == FLOAT_VAL || v == DOUBLE_VAL || v == CHAR_VAL || v == STRING_VAL ||
                 v == COMPLEX_VAL || v == KEYWORD_VAL || v == LONG_DOUBLE_VAL || v == LONG_VAL ||
                 v == UNSIGNED_VAL || v == UNSIGNED_LONG_VAL)
TAVO_DB_CAST(DbExpression, DbUnaryExp, isDbUnaryExp,
             v == UMINUS_OP || v == NOT_OP || v == DEREF_OP || v == MINUSMINUS_OP || v == PLUSPLUS_OP ||
                 v == BIT_COMPLEMENT_OP || v == UPLUS_OP || v == SIZE_OF_OP || v == ADDR_OP)
TAVO_DB_CAST(DbExpression, DbRefExp, isDbRefExp, v == SYMB_REF || v == TYPE_REF || v == REF_458)
TAVO_DB_CAST(DbExpression, DbObjectListExp, isDbObjectListExp,
             v == OBJECT_LIST || v == EQUIV_LIST || v == OBJECT_LIST_418)
TAVO_DB_CAST(DbExpression, DbAttributeExp, isDbAttributeExp,
             v == PARAMETER_ATTR || v == PUBLIC_ATTR || v == PRIVATE_ATTR || v == ALLOCATABLE_ATTR ||
                 v == DIMENSION_ATTR || v == EXTERNAL_ATTR || v == IN_ATTR || v == OUT_ATTR ||
                 v == INOUT_ATTR || v == INTRINSIC_ATTR || v == POINTER_ATTR || v == OPTIONAL_ATTR ||
                 v == SAVE_ATTR || v == TARGET_ATTR)
TAVO_DB_CAST(DbExpression, DbPortTypeExp, isDbPortTypeExp,
             v == PORT_TYPE || v == INPORT_TYPE || v == OUTPORT_TYPE)
TAVO_DB_CAST(DbStatement, DbFuncHedrStmt, isDbFuncHedrStmt, v == FUNC_HEDR_STMT)
TAVO_DB_CAST(DbStatement, DbStructStmt, isDbStructStmt, v == STRUCT_STMT)
TAVO_DB_CAST(DbStatement, DbUnionStmt, isDbUnionStmt, v == UNION_STMT)
TAVO_DB_CAST(DbStatement, DbEnumStmt, isDbEnumStmt, v == ENUM_STMT)
TAVO_DB_CAST(DbStatement, DbCollectionStmt, isDbCollectionStmt, v == COLLECTION_STMT)
TAVO_DB_CAST(DbStatement, DbBasicBlockStmt, isDbBasicBlockStmt, v == BASIC_BLOCK_STMT)
TAVO_DB_CAST(DbStatement, DbForStmt, isDbForStmt, v == FOR_STMT)
TAVO_DB_CAST(DbStatement, DbProcessDoStmt, isDbProcessDoStmt, v == PROCESS_DO_STMT)
TAVO_DB_CAST(DbStatement, DbWhileStmt, isDbWhileStmt, v == WHILE_STMT)
TAVO_DB_CAST(DbStatement, DbDoWhileStmt, isDbDoWhileStmt, v == DO_WHILE_STMT)
TAVO_DB_CAST(DbStatement, DbLogIfStmt, isDbLogIfStmt, v == LOG_IF_STMT)
TAVO_DB_CAST(DbStatement, DbIfStmt, isDbIfStmt, v == IF_STMT)
TAVO_DB_CAST(DbStatement, DbArithIfStmt, isDbArithIfStmt, v == ARITH_IF_STMT)
TAVO_DB_CAST(DbStatement, DbWhereStmt, isDbWhereStmt, v == WHERE_STMT)
TAVO_DB_CAST(DbStatement, DbWhereBlockStmt, isDbWhereBlockStmt, v == WHERE_BLOCK_STMT)
TAVO_DB_CAST(DbStatement, DbSwitchStmt, isDbSwitchStmt, v == SWITCH_STMT)
TAVO_DB_CAST(DbStatement, DbCaseOptionStmt, isDbCaseOptionStmt, v == CASE_OPTION_STMT)
TAVO_DB_CAST(DbStatement, DbAssignStmt, isDbAssignStmt, v == ASSIGN_STMT)
TAVO_DB_CAST(DbStatement, DbCExpStmt, isDbCExpStmt, v == C_EXP_STMT)
TAVO_DB_CAST(DbStatement, DbLabelStmt, isDbLabelStmt, v == LABEL_STMT)
TAVO_DB_CAST(DbStatement, DbPointerAssignStmt, isDbPointerAssignStmt, v == POINTER_ASSIGN_STMT)
TAVO_DB_CAST(DbStatement, DbNullifyStmt, isDbNullifyStmt, v == NULLIFY_STMT)
TAVO_DB_CAST(DbStatement, DbContinueStmt, isDbContinueStmt, v == CONTINUE_STMT)
TAVO_DB_CAST(DbStatement, DbControlEndStmt, isDbControlEndStmt, v == CONTROL_END_STMT)
TAVO_DB_CAST(DbStatement, DbBreakStmt, isDbBreakStmt, v == BREAK_STMT)
TAVO_DB_CAST(DbStatement, DbCycleStmt, isDbCycleStmt, v == CYCLE_STMT)
TAVO_DB_CAST(DbStatement, DbExitStmt, isDbExitStmt, v == EXIT_STMT)
TAVO_DB_CAST(DbStatement, DbGotoStmt, isDbGotoStmt, v == GOTO_STMT)
TAVO_DB_CAST(DbStatement, DbAssignedGotoStmt, isDbAssignedGotoStmt, v == ASSIGNED_GOTO_STMT)
TAVO_DB_CAST(DbStatement, DbComputedGotoStmt, isDbComputedGotoStmt, v == COMPUTED_GOTO_STMT)
TAVO_DB_CAST(DbStatement, DbStopOrPauseStmt, isDbStopOrPauseStmt, v == STOP_STMT)
TAVO_DB_CAST(DbStatement, DbCallStmt, isDbCallStmt, v == CALL_STMT)
TAVO_DB_CAST(DbStatement, DbProsHedrStmt, isDbProsHedrStmt, v == PROS_HEDR_STMT)
TAVO_DB_CAST(DbStatement, DbProsCallStmt, isDbProsCallStmt, v == PROS_CALL_STMT)
TAVO_DB_CAST(DbStatement, DbProsCallLctn, isDbProsCallLctn, v == PROS_CALL_LCTN_STMT)
TAVO_DB_CAST(DbStatement, DbProsCallSubm, isDbProsCallSubm, v == PROS_CALL_SUBM_STMT)
TAVO_DB_CAST(DbStatement, DbVarDeclStmt, isDbVarDeclStmt, v == VAR_DECL_STMT)
TAVO_DB_CAST(DbStatement, DbIntentStmt, isDbIntentStmt, v == INTENT_STMT)
TAVO_DB_CAST(DbStatement, DbStructureDeclStmt, isDbStructureDeclStmtDbStructureDeclStmt, v == STRUCT_STMT)
TAVO_DB_CAST(DbStatement, DbParameterStmt, isDbParameterStmt, v == PARAMETER_STMT)
TAVO_DB_CAST(DbStatement, DbImplicitStmt, isDbImplicitStmt, v == IMPLICIT_STMT)
TAVO_DB_CAST(DbStatement, DbInportStmt, isDbInportStmt, v == INPORT_STMT)
TAVO_DB_CAST(DbStatement, DbOutportStmt, isDbOutportStmt, v == OUTPORT_STMT)
TAVO_DB_CAST(DbStatement, DbChannelStmt, isDbChannelStmt, v == CHANNEL_STMT)
TAVO_DB_CAST(DbStatement, DbMergerStmt, isDbMergerStmt, v == MERGER_STMT)
TAVO_DB_CAST(DbStatement, DbMoveportStmt, isDbMoveportStmt, v == MOVEPORT_STMT)
TAVO_DB_CAST(DbStatement, DbSendStmt, isDbSendStmt, v == SEND_STMT)
TAVO_DB_CAST(DbStatement, DbReceiveStmt, isDbReceiveStmt, v == RECEIVE_STMT)
TAVO_DB_CAST(DbStatement, DbEndchannelStmt, isDbEndchannelStmt, v == ENDCHANNEL_STMT)
TAVO_DB_CAST(DbStatement, DbProbeStmt, isDbProbeStmt, v == PROBE_STMT)
TAVO_DB_CAST(DbStatement, DbDataStmt, isDbDataStmt, v == DATA_STMT)
TAVO_DB_CAST(DbStatement, DbProgHedrStmt, isDbProgHedrStmt,
             v == PROG_HEDR_STMT || v == PROC_HEDR_STMT || v == FUNC_HEDR_STMT)
TAVO_DB_CAST(DbStatement, DbProcHedrStmt, isDbProcHedrStmt, v == PROC_HEDR_STMT || v == FUNC_HEDR_STMT)
TAVO_DB_CAST(DbStatement, DbClassStmt, isDbClassStmt,
             v == INTERFACE_CLASS_STMT || v == MODULE_CLASS_STMT || v == EXCEPTION_CLASS_STMT ||
                 v == ENUM_STMT || v == CLASS_STMT || v == UNION_STMT || v == STRUCT_STMT ||
                 v == COLLECTION_STMT || v == TECLASS_STMT)
TAVO_DB_CAST(DbStatement, DbDeclarationStatement, isDbDeclarationStatement,
             v == INTERFACE_CLASS_STMT || v == MODULE_CLASS_STMT || v == EXCEPTION_CLASS_STMT ||
                 v == VAR_DECL_STMT || v == ENUM_STMT || v == CLASS_STMT || v == STRUCT_STMT ||
                 v == COLLECTION_STMT || v == TECLASS_STMT)
TAVO_DB_CAST(DbStatement, DbHeapStmt, isDbHeapStmt, v == ALLOCATE_STMT || v == DEALLOCATE_STMT)
TAVO_DB_CAST(DbStatement, DbReturnStmt, isDbReturnStmt, v == RETURN_STMT || v == C_RETURN_STMT)
TAVO_DB_CAST(DbStatement, DbLabelListStmt, isDbLabelListStmt,
             v == ASSIGNED_GOTO_STMT || v == COMPUTED_GOTO_STMT)
TAVO_DB_CAST(DbStatement, DbInputOutputStmt, isDbInputOutputStmt,
             v == READ_STMT || v == WRITE_STMT || v == PRINT_STMT)
TAVO_DB_CAST(DbStatement, DbIOControlStmt, isDbIOControlStmt,
             v == IO_CONTROL_STMT || v == BACKSPACE_STMT || v == REWIND_STMT || v == ENDFILE_STMT ||
                 v == INQUIRE_STMT || v == OPEN_STMT || v == CLOSE_STMT)
TAVO_DB_CAST(DbStatement, DbVarListDeclStmt, isDbVarListDeclStmt,
             v == SAVE_STMT || v == DIMENSION_STMT || v == EXTERNAL_STMT || v == INTRINSIC_STMT ||
                 v == INTENT_STMT || v == OPTIONAL_STMT || v == PUBLIC_STMT || v == PRIVATE_STMT ||
                 v == ALLOCATABLE_STMT || v == POINTER_STMT || v == TARGET_STMT || v == MODULE_PROC_STMT ||
                 v == PROCESSORS_STMT)
TAVO_DB_CAST(DbStatement, DbNestedVarListDeclStmt, isDbNestedVarListDeclStmt,
             v == COMMON_STMT || v == EQUIVALENCE_STMT || v == PROCESS_COMMON_STMT || v == NAMELIST_STMT)
TAVO_DB_CAST(DbSymbol, DbVariableSymb, isDbVariableSymb, v == VARIABLE_SYMB)
TAVO_DB_CAST(DbSymbol, DbConstantSymb, isDbConstantSymb, v == CONSTANT_SYMB)
TAVO_DB_CAST(DbSymbol, DbMemberFuncSymb, isDbMemberFuncSymb, v == MEMBER_FUNC_SYMB)
TAVO_DB_CAST(DbSymbol, DbLabelSymb, isDbLabelSymb, v == LABEL_VAR_SYMB)
TAVO_DB_CAST(DbSymbol, DbLabelVarSymb, isDbLabelVarSymb, v == LABEL_VAR_SYMB)
TAVO_DB_CAST(DbSymbol, DbExternalSymb, isDbExternalSymb, v == EXTERNAL_SYMB)
TAVO_DB_CAST(DbSymbol, DbConstructSymb, isDbConstructSymb, v == CONSTRUCT_SYMB)
TAVO_DB_CAST(DbSymbol, DbInterfaceSymb, isDbInterfaceSymb, v == INTERFACE_SYMB)
TAVO_DB_CAST(DbSymbol, DbModuleSymb, isDbModuleSymb, v == MODULE_SYMB)
TAVO_DB_CAST(DbSymbol, DbFunctionSymb, isDbFunctionSymb,
             v == PROGRAM_SYMB || v == PROCEDURE_SYMB || v == FUNCTION_SYMB || v == MEMBER_FUNC_SYMB)
TAVO_DB_CAST(DbSymbol, DbFieldSymb, isDbFieldSymb, v == ENUM_SYMB || v == FIELD_SYMB)
TAVO_DB_CAST(DbSymbol, DbClassSymb, isDbClassSymb,
             v == CLASS_SYMB || v == UNION_SYMB || v == STRUCT_SYMB || v == COLLECTION_SYMB || v == SYMB_522)
TAVO_DB_CAST(DbType, DbArrayType, isDbArrayType, v == T_ARRAY)
TAVO_DB_CAST(DbType, DbPointerType, isDbPointerType, v == T_POINTER)
TAVO_DB_CAST(DbType, DbReferenceType, isDbReferenceType, v == T_REFERENCE)
TAVO_DB_CAST(DbType, DbFunctionType, isDbFunctionType, v == T_FUNCTION)
TAVO_DB_CAST(DbType, DbDerivedType, isDbDerivedType, v == T_DERIVED_TYPE)
TAVO_DB_CAST(DbType, DbDerivedClassType, isDbDerivedClassType, v == T_DERIVED_CLASS)
TAVO_DB_CAST(DbType, DbDescriptType, isDbDescriptType, v == T_DESCRIPT)
TAVO_DB_CAST(DbType, DbDerivedCollectionType, isDbDerivedCollectionType, v == T_DERIVED_COLLECTION)
TAVO_DB_CAST(DbType, DbIDLSequenceType, isDbIDLSequenceType, v == T_IDL_SEQUENCE)
TAVO_DB_CAST(DbType, DbIDLStringType, isDbIDLStringType, v == T_IDL_STRING)
TAVO_DB_CAST(DbType, DbClassType, isDbClassType,
             v == T_UNION || v == T_STRUCT || v == T_CLASS || v == T_COLLECTION || v == TYPE_579)

DbExecutableStatement* isDbExecutableStatement(DbStatement* w) {
    // Decides by exclusion: whatever isADeclBif does not count as a declaration passes as
    // executable, so a new declaration variant must be known there.
    if (w == NULL || w->record() == NULL || isADeclBif(w->variant())) return NULL;
    return static_cast<DbExecutableStatement*>(w);
}

DbIOStmt* isDbIOStmt(DbStatement* w) {
    if (w == NULL || w->record() == NULL) return NULL;
    if (w->variant() == 0) return static_cast<DbIOStmt*>(w);
    Message("Sorry, not implemented yet", 0);
    return NULL;
}

using namespace dbclasses_detail;

namespace dbclasses_detail {

// The operands and the type are linked as given, not copied, so a record passed to two calls is
// shared by both trees. The variant must be one for which newNode yields an expression record,
// since the result is cast without a check.
llnd* make_expr(int variant, data_type* type, llnd* op1, llnd* op2) {
    llnd* e = (llnd*)newNode(variant);
    if (e == NULL) {
        dbFail("No current file: cannot create a database node");
    }
    e->type = type;
    e->operand1 = op1;
    e->operand2 = op2;
    return e;
}

namespace {
struct NoRecordExpression : public DbExpression {};
} // namespace

// One for the process: it stands for no record and is never changed.
DbExpression& no_expression() {
    // Made on the first call and never deleted, so references handed out earlier stay valid until
    // the process ends, even while static objects are being destroyed.
    static NoRecordExpression* const none = new NoRecordExpression();
    return *none;
}

} // namespace dbclasses_detail

namespace {

// Lets members that return a reference cope with an absent part: a NULL from LlndMapping becomes
// the shared empty wrapper. Callers recognise it by its NULL record() and must not write through
// it, because all of them get the same object.
DbExpression& ref_or_none(llnd* e) {
    DbExpression* w = LlndMapping(e);
    return w != NULL ? *w : no_expression();
}

// A new descriptor type with the specifier bits over an atomic base type.
data_type* descriptor_over(int bits, int baseVariant) {
    data_type* d = (data_type*)newNode(T_DESCRIPT);
    if (d == NULL) {
        dbFail("No current file: cannot create a database node");
    }
    // The bits and the base together spell the type: DECL_SPEC_UNSIGNED | DECL_SPEC_LONG over
    // T_INT describes unsigned long, and DECL_SPEC_LONG over T_DOUBLE describes long double.
    TYPE_DECL_BITS(d) = bits;
    TYPE_BASE_TYPE(d) = GetAtomicType(baseVariant);
    return d;
}

} // namespace

// ---------------------------------------------------------------------------
// Expressions

DbExpression& DbUnaryExp::operand() {
    // The operand may stand in either slot. The first one wins, and the second is used only when
    // the first is empty; with both empty the caller gets no_expression().
    return ref_or_none(thellnd->operand1 != NULL ? thellnd->operand1 : thellnd->operand2);
}

// For c ? a : b the record holds c in operand1 and an EXPR_IF_PAIR record in operand2, which in
// turn holds a in operand1 and b in operand2. The getters and setters below all rely on this
// shape.
DbExpression& DbExprIfExp::conditional() { return ref_or_none(thellnd->operand1); }

// A branch of the conditional expression e (1 the true one, 2 the false
// one); none, with a message, where e has no pair of branches.
static DbExpression& branch(llnd* e, int which) {
    llnd* pair = e->operand2;
    // Only a missing pair is reported. A pair with one empty side, as left by a single setter
    // call, gives no_expression() without a message.
    if (pair == NULL) {
        Message("pb in DbExprIfExp", 0);
        return no_expression();
    }
    return ref_or_none(which == 1 ? pair->operand1 : pair->operand2);
}

DbExpression& DbExprIfExp::trueExp() { return branch(thellnd, 1); }

DbExpression& DbExprIfExp::falseExp() { return branch(thellnd, 2); }

void DbExprIfExp::setTrueExp(DbExpression& e) {
    // An existing pair is changed in place, which keeps the false branch. Without one, a new pair
    // is made with its false side empty, so setting a and then b, or b and then a, ends with one
    // pair holding both.
    if (thellnd->operand2 != NULL)
        thellnd->operand2->operand1 = e.record();
    else
        thellnd->operand2 = make_expr(EXPR_IF_PAIR, NULL, e.record(), NULL);
}

void DbExprIfExp::setFalseExp(DbExpression& e) {
    // The same steps for the other side: a pair made here has an empty true branch until
    // setTrueExp fills it.
    if (thellnd->operand2 != NULL)
        thellnd->operand2->operand2 = e.record();
    else
        thellnd->operand2 = make_expr(EXPR_IF_PAIR, NULL, NULL, e.record());
}

// The record of e becomes the next cell itself and is not wrapped in one, so e has to be an
// EXPR_LIST; a whole list may be joined this way. Linking a list to its own end would close it
// into a ring, and later walks over it would not stop.
void DbExprListExp::linkToEnd(DbExpression& e) { Follow_Llnd(thellnd, 2)->operand2 = e.record(); }

// A range with a step is stored as a range within a range: 1:10:2 has the inner SUBSCRIPT_EXP 1:10
// in operand1 and 2 in operand2, while plain 1:10 has 1 and 10 directly in its operands. The
// variant of operand1 therefore tells which form is present, here and in ubound and step.
DbExpression* DbSubscriptExp::lbound() {
    llnd* a = thellnd->operand1;
    if (a != NULL && a->variant == SUBSCRIPT_EXP) return LlndMapping(a->operand1);
    return LlndMapping(a);
}

DbExpression* DbSubscriptExp::ubound() {
    llnd* a = thellnd->operand1;
    if (a != NULL && a->variant == SUBSCRIPT_EXP) return LlndMapping(a->operand2);
    // Without an inner range, operand2 is the upper bound; with one, the same slot holds the step.
    // For 1:10:2 the line above returns 10, and for 1:10 this line does.
    return LlndMapping(thellnd->operand2);
}

DbExpression* DbSubscriptExp::step() {
    llnd* a = thellnd->operand1;
    if (a != NULL && a->variant == SUBSCRIPT_EXP) return LlndMapping(thellnd->operand2);
    // A range without a step has the step 1. The literal is made for the answer and is not linked
    // into the range, so changing it does not change the range.
    return LlndMapping(makeInt(1));
}

namespace {

// Counts the scalar values of an initialiser, going down into nested lists: {{1, 2}, {3, 4}, 5}
// gives 2 + 2 + 1 = 5. The parameter is the INIT_LIST record, whose operand1 is the list of its
// elements.
int init_leaves(llnd* init) {
    llnd* list = init->operand1;
    // An empty initialiser may have no list at all or a single cell without an element; both count
    // as 0.
    if (list == NULL || list->operand1 == NULL) return 0;
    // The first element chooses the way of counting. When it is not itself an INIT_LIST, the
    // length of the list is the answer, so {1, 2, 3} gives 3 without the walk below.
    if (list->operand1->variant != INIT_LIST) return exprListLength(list);
    int n = 0;
    for (llnd* cell = list; cell != NULL; cell = cell->operand2) {
        llnd* el = cell->operand1;
        // A cell without an element adds nothing, but the walk goes on to the cells after it.
        if (el == NULL) continue;
        n += el->variant == INIT_LIST ? init_leaves(el) : 1;
    }
    return n;
}

} // namespace

int DbInitListExp::numberOfArgs() { return init_leaves(thellnd); }

DbArrayRefExp::DbArrayRefExp(DbSymbol& s, DbExpression& subscripts) : DbExpression(ARRAY_REF) {
    // A symbol that is not an array is only reported; the reference is still built. The symbol
    // must hold a record in any case, because its type is read below.
    if (!arraySymbol(s.record()))
        Message("Attempt to create an array ref with a symbol not of type array", 0);
    thellnd->value.symbol = s.record();
    llnd* sub = subscripts.record();
    // The subscripts are always kept as a list. An EXPR_LIST is linked as it is and stays shared
    // with the caller, while a single expression such as i is put into a new list of one.
    thellnd->operand1 = sub != NULL && sub->variant == EXPR_LIST ? sub : addToExprList(NULL, sub);
    // The reference gets the base type found under the symbol's type, so that a(i) on an array of
    // integers is typed as an integer and not as the array.
    thellnd->type = lookForInternalBasetype(s.record()->type);
}

DbValueExp::DbValueExp(unsigned int u) : DbExpression(UNSIGNED_VAL) {
    // The value word is signed, so large values keep their bits but not their sign: 4294967295 is
    // stored as -1. The variant and the unsigned type are what tell a reader to take the word as
    // unsigned.
    thellnd->value.ival = (int)u;
    thellnd->type = descriptor_over(DECL_SPEC_UNSIGNED, T_INT);
}

DbValueExp::DbValueExp(long l) : DbExpression(LONG_VAL) {
    // The value word holds 32 bits.
    if (l < INT32_MIN || l > INT32_MAX)
        Message("DbValueExp: long constant does not fit in the value word", 0);
    // A value that does not fit is still stored, cut to its low 32 bits after the message:
    // 4294967297 is kept as 1.
    thellnd->value.ival = (int)l;
    thellnd->type = descriptor_over(DECL_SPEC_LONG, T_INT);
}

DbValueExp::DbValueExp(unsigned long u) : DbExpression(UNSIGNED_LONG_VAL) {
    if (u > UINT32_MAX) Message("DbValueExp: long constant does not fit in the value word", 0);
    // The first cast cuts the value to 32 bits and the second only reinterprets them as signed.
    // 4294967295 passes without a message and is stored as -1; 4294967296 is reported and stored
    // as 0.
    thellnd->value.ival = (int)(unsigned int)u;
    thellnd->type = descriptor_over(DECL_SPEC_UNSIGNED | DECL_SPEC_LONG, T_INT);
}

DbValueExp::DbValueExp(long double d) : DbExpression(LONG_DOUBLE_VAL) {
    // Enough digits to read the same value back.
    char text[100];
    // The precision counts the digits after the point, and one more stands before it. Where
    // LDBL_DIG is 18 this gives 21 + 1 = 22 significant digits. The exponent form keeps the length
    // bounded even for huge values, so the buffer is large enough.
    snprintf(text, sizeof text, "%.*Le", LDBL_DIG + 3, d);
    // The record keeps a pointer to the text, and the local buffer ends with the constructor, so
    // the text has to move to the heap.
    char* copy = (char*)xmalloc(strlen(text) + 1);
    if (copy == NULL) {
        dbFail("No memory for the text of a constant");
    }
    strcpy(copy, text);
    thellnd->value.text = copy;
    thellnd->type = descriptor_over(DECL_SPEC_LONG, T_DOUBLE);
}

DbValueExp::DbValueExp(int variant, char* text) : DbExpression(variant) {
    // The pointer itself is stored, without a copy, unlike in the long double constructor above.
    // The caller must keep the text alive and unchanged for as long as the record is in use.
    thellnd->value.text = text;
    switch (variant) {
        case FLOAT_VAL:
            thellnd->type = GetAtomicType(T_FLOAT);
            break;
        case DOUBLE_VAL:
            thellnd->type = GetAtomicType(T_DOUBLE);
            break;
        case LONG_DOUBLE_VAL:
            // Long double is described the same way as in the constructor from a value, so
            // constants made by either path carry types of the same form.
            thellnd->type = descriptor_over(DECL_SPEC_LONG, T_DOUBLE);
            break;
        default:
            // Any other variant ends the run, even those that isDbValueExp accepts, such as
            // INT_VAL or STRING_VAL: this constructor is for floating constants given as text.
            dbFail("wrong variant in DbValueExp::DbValueExp(int variant, char *value_string)");
    }
}

// ---------------------------------------------------------------------------
// Statements

DbExpression* DbVarDeclStmt::completeInitialValue(int i) {
    // An entry with an initial value is an ASSIGN_OP with the declarator in operand1 and the value
    // in operand2. The whole assignment is returned: in int a, b = 5 the entry of a gives NULL and
    // that of b gives b = 5, not 5.
    llnd* el = getPositionInExprList(thebif->expr[0], i);
    return el != NULL && el->variant == ASSIGN_OP ? LlndMapping(el) : NULL;
}

void DbVarDeclStmt::setInitialValue(int i, DbExpression& init) {
    if (i < 0) return;
    // The cell is fetched rather than the element, because wrapping a plain declarator means
    // replacing what the cell points to. A position outside the list or an empty cell leaves the
    // statement unchanged, without a message.
    llnd* cell = getPositionInList(thebif->expr[0], i);
    if (cell == NULL || cell->operand1 == NULL) return;
    llnd* el = cell->operand1;
    // With an initial value present only the value is exchanged and the declarator stays.
    // Otherwise a becomes a = init, through an assignment whose wrapper is a temporary; the cell
    // keeps the record, which has to outlive that wrapper.
    if (el->variant == ASSIGN_OP)
        el->operand2 = init.record();
    else
        cell->operand1 = DbAssignOp(*LlndMapping(el), init).record();
}

void DbVarDeclStmt::clearInitialValue(int i) {
    if (i < 0) return;
    // Puts the bare declarator back into the cell, so b = 5 becomes b again. An entry without an
    // initial value is left as it is, so a second call changes nothing. The assignment is unlinked
    // here, not freed.
    llnd* cell = getPositionInList(thebif->expr[0], i);
    if (cell != NULL && cell->operand1 != NULL && cell->operand1->variant == ASSIGN_OP)
        cell->operand1 = cell->operand1->operand1;
}

// A base class is not stored directly: the entry in expr[1] refers to a variable symbol, and the
// type of that variable names the class. The result is the class symbol at the end of this chain,
// or NULL as soon as a link is missing.
DbSymbol* DbClassStmt::superClass(int i) {
    llnd* el = getPositionInExprList(thebif->expr[1], i);
    llnd* ref = giveLlSymbInDeclList(el);
    if (ref == NULL || ref->value.symbol == NULL) return NULL;
    data_type* t = ref->value.symbol->type;
    while (t != NULL && t->variant == T_DESCRIPT) t = TYPE_BASE_TYPE(t);
    // The loop above has removed the descriptors that the setSuperClass with an access value adds,
    // so bases set by either overload arrive here as T_DERIVED_TYPE. A base of another kind of
    // type gives NULL.
    if (t == NULL || t->variant != T_DERIVED_TYPE) return NULL;
    return SymbMapping(TYPE_TYPE_SYMBOL(t));
}

namespace {

void set_super(bfnd* cls, int i, data_type* t, symb* v) {
    // Without a list, the new reference becomes its only entry whatever i is.
    if (cls->expr[1] == NULL) {
        llnd* ref = make_expr(VAR_REF, t, NULL, NULL);
        ref->value.symbol = v;
        cls->expr[1] = addToExprList(NULL, ref);
        return;
    }
    llnd* ref = giveLlSymbInDeclList(getPositionInExprList(cls->expr[1], i));
    if (ref != NULL) {
        // An entry that exists is changed in place: only the symbol and the type are exchanged, so
        // whatever surrounds the reference in the list entry is kept.
        ref->value.symbol = v;
        ref->type = t;
        return;
    }
    // When i names no entry with a symbol, the reference goes to the end of the list. An i of 5 on
    // a class with one base therefore makes the second base, and the caller cannot count on
    // finding it again at 5.
    ref = make_expr(VAR_REF, t, NULL, NULL);
    ref->value.symbol = v;
    cls->expr[1] = addToExprList(cls->expr[1], ref);
}

} // namespace

void DbClassStmt::setSuperClass(int i, DbSymbol& cls) {
    // The type names the class, and the variable made below carries that type; superClass follows
    // the same chain backwards. This overload records no access, so no descriptor is needed.
    DbType* t = new DbType(T_DERIVED_TYPE, &cls);
    DbSymbol* v = new DbSymbol(VARIABLE_SYMB, "");
    v->setType(t);
    set_super(thebif, i, t->record(), v->record());
}

void DbClassStmt::setSuperClass(int i, DbSymbol& cls, int access) {
    // 18 is a public virtual base.
    if (access != 1 && access != 2 && access != 4 && access != 17 && access != 18 && access != 20) {
        Message("DbClassStmt::setSuperClass called with wrong access spec.", 0);
        // A wrong value is replaced, not refused: 3 gives the message and the base is stored with
        // 2. The values 17, 18 and 20 are 16 added to 1, 2 and 4.
        access = 2;
    }
    DbType* t = new DbType(T_DERIVED_TYPE, &cls);
    DbType* d = new DbType(T_DESCRIPT);
    TYPE_DECL_BITS(d->record()) = 0;
    TYPE_BASE_TYPE(d->record()) = t->record();
    // The access value lives in the descriptor placed over the class type. No other specifier is
    // set on it, and superClass looks through the descriptor to the class below.
    TYPE_ACCESS_BITS(d->record()) = access;
    DbSymbol* v = new DbSymbol(VARIABLE_SYMB, "");
    v->setType(d);
    set_super(thebif, i, d->record(), v->record());
}

DbTemplateStmt::DbTemplateStmt(DbExpression* args) : DbStatement(TEMPLATE_STMT) {
    // Without arguments the slot keeps what the base constructor left in it. The argument getters
    // all read this slot.
    if (args != NULL) thebif->expr[0] = args->record();
}

int DbTemplateStmt::numberOfArgs() { return exprListLength(thebif->expr[0]); }

DbExpression* DbTemplateStmt::arg(int i) { return LlndMapping(getPositionInExprList(thebif->expr[0], i)); }

DbExpression* DbTemplateStmt::argList() { return LlndMapping(thebif->expr[0]); }

void DbTemplateStmt::addFunction(DbFuncHedrStmt& f) { insertStmtAfter(f, *this); }

void DbTemplateStmt::addClass(DbClassStmt& c) { insertStmtAfter(c, *this); }

// The function or class that the template holds: the first such statement
// of its body.
DbFuncHedrStmt* DbTemplateStmt::isFunction() {
    // Only the statements directly in the list are looked at, not those nested in them. The
    // variant is tested before the mapping, so a wrapper is asked for only for the statement that
    // is returned.
    for (blob* b = thebif->child_list1; b != NULL; b = b->next)
        if (b->stmt != NULL && b->stmt->variant == FUNC_HEDR_STMT)
            return isDbFuncHedrStmt(BfndMapping(b->stmt));
    return NULL;
}

DbClassStmt* DbTemplateStmt::isClass() {
    for (blob* b = thebif->child_list1; b != NULL; b = b->next) {
        // The cast does the test, so everything isDbClassStmt accepts counts as a class here,
        // unions and enums included. Unlike in isFunction, each statement passed on the way is
        // mapped to a wrapper first.
        DbClassStmt* c = b->stmt != NULL ? isDbClassStmt(BfndMapping(b->stmt)) : NULL;
        if (c != NULL) return c;
    }
    return NULL;
}

DbIOControlStmt::DbIOControlStmt(int variant, DbExpression& controls) : DbStatement(variant) {
    // These variants are the ones isDbIOControlStmt accepts; a new one has to be added in both
    // places. An illegal variant is reported, but the statement is still built with it.
    switch (variant) {
        case IO_CONTROL_STMT:
        case BACKSPACE_STMT:
        case REWIND_STMT:
        case ENDFILE_STMT:
        case INQUIRE_STMT:
        case OPEN_STMT:
        case CLOSE_STMT:
            break;
        default:
            Message("illegal variant for DbIOControlStmt", 0);
    }
    thebif->expr[1] = controls.record();
}

namespace {

// The variants accepted here are those of isDbVarListDeclStmt except PROCESSORS_STMT, which only
// the cast takes.
bool var_list_variant(int v) {
    switch (v) {
        case SAVE_STMT:
        case DIMENSION_STMT:
        case EXTERNAL_STMT:
        case INTRINSIC_STMT:
        case INTENT_STMT:
        case OPTIONAL_STMT:
        case PUBLIC_STMT:
        case PRIVATE_STMT:
        case ALLOCATABLE_STMT:
        case POINTER_STMT:
        case TARGET_STMT:
        case MODULE_PROC_STMT:
            return true;
        default:
            return false;
    }
}

} // namespace

DbVarListDeclStmt::DbVarListDeclStmt(int variant, DbExpression&) : DbStatement(variant) {
    if (!var_list_variant(variant)) Message("Illegal variant for DbVarListDeclStmt", 0);
    Message("Sorry, not implemented yet", 0);
}

DbVarListDeclStmt::DbVarListDeclStmt(int variant, DbSymbol&, DbStatement&) : DbStatement(variant) {
    if (!var_list_variant(variant)) Message("Illegal variant for DbVarListDeclStmt", 0);
    Message("Sorry, not implemented yet", 0);
}

DbNestedVarListDeclStmt::DbNestedVarListDeclStmt(int variant, DbExpression& list)
    : DbStatement(VAR_DECL_STMT) {
    if (variant != COMMON_STMT && variant != EQUIVALENCE_STMT && variant != PROCESS_COMMON_STMT &&
        variant != NAMELIST_STMT)
        Message("Illegal variant in DbNestedVarListDeclStmt", 0);
    thebif->variant = variant;
    Message("Sorry, not implemented yet", 0);
    thebif->expr[0] = list.record();
}

DbReturnStmt::DbReturnStmt(DbExpression& value) : DbStatement(C_RETURN_STMT) {
    thebif->expr[0] = value.record();
    // The language is asked for only after the statement exists, so it starts as C_RETURN_STMT and
    // is changed to RETURN_STMT for Fortran. The expression stays in expr[0] even then.
    // isDbReturnStmt accepts both variants.
    if (LibFortranlanguage()) {
        Message("Fortran return does not have expression", 0);
        thebif->variant = RETURN_STMT;
    }
}

DbReturnStmt::DbReturnStmt() : DbStatement(C_RETURN_STMT) {
    if (LibFortranlanguage()) thebif->variant = RETURN_STMT;
}

// ---------------------------------------------------------------------------
// Symbols

namespace {

// Holds the same four variants as isDbFunctionSymb. A wrong one is only reported and the symbol
// stays, whereas check_class_type ends the run.
void check_function_variant(int v) {
    if (v != PROGRAM_SYMB && v != PROCEDURE_SYMB && v != FUNCTION_SYMB && v != MEMBER_FUNC_SYMB)
        Message("DbFunctionSymb variant invalid", 0);
}

} // namespace

DbFunctionSymb::DbFunctionSymb(int variant) : DbSymbol(variant) { check_function_variant(variant); }

DbFunctionSymb::DbFunctionSymb(int variant, const char* name, DbType& t, DbStatement& scope)
    : DbSymbol(variant, name, t, scope) {
    check_function_variant(variant);
    // Links the record of t itself, so the symbol shares its type with every other user of that
    // record.
    thesymb->type = t.record();
}

int DbFunctionSymb::paramListLength() { return lenghtOfParamList(thesymb); }

// The index goes to GetThParam unchanged, whereas fieldSymb adds one for its own lookup.
DbSymbol* DbFunctionSymb::param(int i) { return SymbMapping(GetThParam(thesymb, i)); }

// ---------------------------------------------------------------------------
// Types

DbDerivedType::DbDerivedType(DbSymbol& name) : DbType(T_DERIVED_TYPE) {
    // This link from the type to the symbol is what superClass reads to get from a base to its
    // class.
    TYPE_TYPE_SYMBOL(thetype) = name.record();
}

DbPointerType::DbPointerType(DbType& base) : DbType(T_POINTER) { TYPE_BASE_TYPE(thetype) = base.record(); }

// Accepts NULL, which rec passes on as a NULL base type; the overload above needs an existing
// wrapper.
DbPointerType::DbPointerType(DbType* base) : DbType(T_POINTER) { TYPE_BASE_TYPE(thetype) = rec(base); }

namespace {

void check_class_type(int v) {
    // The same five variants as in isDbClassType. The check comes after the base constructor has
    // made the record, but a wrong variant ends the run, so no such type is left in use.
    if (v != T_STRUCT && v != T_UNION && v != T_CLASS && v != TYPE_579 && v != T_COLLECTION) {
        dbFail("wrong variant specified in DbClassType constructor");
    }
}

} // namespace

DbClassType::DbClassType(int variant, DbStatement& decl, DbSymbol& firstField) : DbType(variant) {
    check_class_type(variant);
    // The declaration matters beyond description: fieldSymb and numberOfFields reach the fields
    // through the symbol of this statement and do not read TYPE_FIRST_FIELD.
    TYPE_DECLARATION(thetype) = decl.record();
    TYPE_FIRST_FIELD(thetype) = firstField.record();
}

DbClassType::DbClassType(int variant, DbStatement& decl) : DbType(variant) {
    check_class_type(variant);
    TYPE_DECLARATION(thetype) = decl.record();
    // No first field is known yet. The field members of this class still work from the
    // declaration, so they do not depend on this being filled in.
    TYPE_FIRST_FIELD(thetype) = NULL;
}

namespace {

// Goes from the type to its declaring statement and on to the symbol declared there; a type
// without a declaration gives NULL.
symb* declared_symbol(data_type* t) {
    bfnd* decl = TYPE_DECLARATION(t);
    return decl != NULL ? decl->symbol : NULL;
}

} // namespace

DbSymbol* DbClassType::fieldSymb(int i) {
    // Callers count fields from 0 and GetThOfFieldList from 1, so fieldSymb(0) asks for field 1.
    // The last valid i is numberOfFields() - 1.
    return SymbMapping(GetThOfFieldList(declared_symbol(thetype), i + 1));
}

int DbClassType::numberOfFields() { return lenghtOfFieldList(declared_symbol(thetype)); }

DbDerivedTemplateType::DbDerivedTemplateType(DbExpression* args, DbSymbol* name)
    : DbType(T_DERIVED_TEMPLATE) {
    if (name != NULL) TYPE_TYPE_SYMBOL(thetype) = name->record();
    // The argument list stands in the second payload slot and the template's name in the type
    // symbol. Either may be left out here and supplied later, through addArg and setName.
    if (args != NULL) thetype->payload[1].expr = args->record();
}

DbExpression* DbDerivedTemplateType::argList() { return LlndMapping(thetype->payload[1].expr); }

void DbDerivedTemplateType::addArg(DbExpression* e) {
    // The result has to be stored back, because the first argument turns an empty slot into the
    // head of a new list.
    thetype->payload[1].expr = addToExprList(thetype->payload[1].expr, rec(e));
}

int DbDerivedTemplateType::numberOfArgs() { return exprListLength(thetype->payload[1].expr); }

DbExpression* DbDerivedTemplateType::arg(int i) {
    return LlndMapping(getPositionInExprList(thetype->payload[1].expr, i));
}

void DbDerivedTemplateType::setName(DbSymbol& s) { TYPE_TYPE_SYMBOL(thetype) = s.record(); }

DbSymbol* DbDerivedTemplateType::typeName() { return SymbMapping(TYPE_TYPE_SYMBOL(thetype)); }

// Subclasses of the wrappers, the casts that view a wrapper as one of them,
// and the builders of expressions and declarations.
//
// A subclass adds no field: a wrapper of a record is viewed as any subclass
// whose cast accepts the record's variant. Each cast answers the same
// pointer, typed as the subclass, or NULL (also for NULL). Subclass
// constructors make a new record of the subclass's variant in the current
// file and register it.
//
// Included by dbclasses.h; include that header.
#ifndef TAVO_PDB_CLASSES_DBSUBCLASSES_H
#define TAVO_PDB_CLASSES_DBSUBCLASSES_H

#ifndef TAVO_PDB_CLASSES_DBCLASSES_H
#error "include pdb/classes/dbclasses.h"
#endif

// Defines a subclass whose only member is a protected default constructor, so outside code can't
// create one and gets it as a view through a cast. TAVO_DB_SUBCLASS(DbStatement, DbIfStmt) gives
// class DbIfStmt deriving from DbStatement. Neither a field nor a virtual override may be added to
// such a class: the mapping functions allocate plain base wrappers (BfndMapping does new
// DbStatement), so a field would lie past the end of the object and an override would not be
// called. The body ends with its own semicolon, so uses take none.
#define TAVO_DB_SUBCLASS(Base, Name) \
    class Name : public Base {       \
    protected:                       \
        Name() {}                    \
    };

// ---------------------------------------------------------------------------
// Expressions

class DbUnaryExp : public DbExpression {
public:
    using DbExpression::operand;
    // operand1, or operand2 when operand1 is empty (postfix increments).
    DbExpression& operand();

protected:
    // Declaring this constructor suppresses the implicit public one. With no public constructor in
    // the class, outside code gets a DbUnaryExp from isDbUnaryExp or from the unary builders
    // below.
    DbUnaryExp() {}
};

// View of a conditional expression. Its getters answer references, so they have no NULL to report
// a missing part with. Only the two branches can be replaced through this class; it has no setter
// for the condition.
class DbExprIfExp : public DbExpression {
public:
    DbExpression& conditional();
    DbExpression& trueExp();
    DbExpression& falseExp();
    void setTrueExp(DbExpression& e);
    void setFalseExp(DbExpression& e);

protected:
    DbExprIfExp() {}
};

// A list is a chain of cells, and linkToEnd extends that chain rather than nesting. Linking a list
// of three cells to a list of two gives one chain of five.
class DbExprListExp : public DbExpression {
public:
    // Chains e (a cell or a list) after the last cell of this list.
    void linkToEnd(DbExpression& e);

protected:
    DbExprListExp() {}
};

class DbSubscriptExp : public DbExpression {
public:
    // The bounds come back as pointers, unlike the parts of DbExprIfExp, so test them before
    // dereferencing. step() fills a gap with a new constant instead, so merely reading the step of
    // a range without one adds a record, and does so again on each call.
    DbExpression* lbound();
    DbExpression* ubound();
    // The step; a range without one answers a new constant 1.
    DbExpression* step();

protected:
    DbSubscriptExp() {}
};

// The count covers the leaves at all depths, not the top-level elements: for {1, {2, 3}, 4} it is
// 4, not 3.
class DbInitListExp : public DbExpression {
public:
    // Leaves of the initializer: nested lists count their elements.
    int numberOfArgs();

protected:
    DbInitListExp() {}
};

class DbArrayRefExp : public DbExpression {
public:
    // Makes and registers a new record, unlike the casts, which only view an existing one.
    // Allocate the object with new: ReleaseExpressionWrappers and ReleaseWrappers delete every
    // expression wrapper still found in the tables, which would be undefined for an object on the
    // stack.
    DbArrayRefExp(DbSymbol& s, DbExpression& subscripts);

protected:
    DbArrayRefExp() {}
};

class DbValueExp : public DbExpression {
public:
    // The overloads need an argument of exactly the right type. A plain int converts equally well
    // to all four numeric types, so DbValueExp(5) is ambiguous and does not compile; write 5u, 5L
    // or 5UL.
    explicit DbValueExp(unsigned int u);
    explicit DbValueExp(long l);
    explicit DbValueExp(unsigned long u);
    // A double literal is ambiguous as well, since double to long double is an ordinary conversion
    // and not a promotion. Write 1.5L, or use the form below, which takes the variant and the
    // text.
    explicit DbValueExp(long double d);
    // FLOAT_VAL, DOUBLE_VAL or LONG_DOUBLE_VAL with its text (not copied);
    // any other variant ends the run with status 255.
    DbValueExp(int variant, char* text);

protected:
    DbValueExp() {}
};

class DbFuncPntrExp : public DbExpression {
public:
    // Takes the symbol f ahead of the name and type, which AddArg of DbFunctionRefExp does not ask
    // for.
    DbExpression* AddArg(DbSymbol* f, const char* name, DbType& t);

protected:
    DbFuncPntrExp() {}
};

class DbFunctionRefExp : public DbExpression {
public:
    DbExpression* AddArg(const char* name, DbType& t);

protected:
    DbFunctionRefExp() {}
};

// ---------------------------------------------------------------------------
// Statements

class DbVarDeclStmt : public DbStatement {
public:
    // Answers a pointer, while setInitialValue takes a reference. A value therefore can't be
    // removed by setting NULL; clearInitialValue is the call for that.
    DbExpression* completeInitialValue(int i);
    void setInitialValue(int i, DbExpression& init);
    void clearInitialValue(int i);

protected:
    DbVarDeclStmt() {}
};

class DbProcHedrStmt : public DbStatement {
public:
    DbExpression* AddArg(const char* name, DbType& t);
    // The initial value is a reference and can't be NULL, so an argument without one goes through
    // the shorter overload.
    DbExpression* AddArg(const char* name, DbType& t, DbExpression& init);

protected:
    DbProcHedrStmt() {}
};

// The access argument of the longer setSuperClass is a sum: a public virtual base is 2 + 16 = 18,
// a private virtual one 4 + 16 = 20, and a plain protected one 1.
class DbClassStmt : public DbStatement {
public:
    DbSymbol* superClass(int i);
    void setSuperClass(int i, DbSymbol& cls);
    // access: 1 protected, 2 public, 4 private, plus 16 for a virtual base.
    void setSuperClass(int i, DbSymbol& cls, int access);

protected:
    DbClassStmt() {}
};

// DbTemplateStmt names this class before TAVO_DB_SUBCLASS defines it further down. The declaration
// is enough because only pointers and references to it are used until then; DbClassStmt needs
// none, being complete already.
class DbFuncHedrStmt;

// View of a template declaration: an argument list plus the function or class it declares.
// addFunction and addClass supply the declaration, and isFunction and isClass ask for it.
class DbTemplateStmt : public DbStatement {
public:
    explicit DbTemplateStmt(DbExpression* args);
    int numberOfArgs();
    DbExpression* arg(int i);
    DbExpression* argList();
    void addFunction(DbFuncHedrStmt& f);
    void addClass(DbClassStmt& c);
    // Despite the cast-like name this is a query on the template, and it answers the header itself
    // rather than a bool. One call can thus serve both as the test and as the access.
    DbFuncHedrStmt* isFunction();
    DbClassStmt* isClass();
    DbExpression* AddArg(const char* name, DbType& t);
    DbExpression* AddArg(const char* name, DbType& t, DbExpression& init);

protected:
    DbTemplateStmt() {}
};

class DbIOControlStmt : public DbStatement {
public:
    // The caller chooses the variant because several can share this class. It has to be one that
    // isDbIOControlStmt accepts, or the statement can't be viewed as this class again later.
    DbIOControlStmt(int variant, DbExpression& controls);

protected:
    DbIOControlStmt() {}
};

class DbVarListDeclStmt : public DbStatement {
public:
    DbVarListDeclStmt(int variant, DbExpression& list);
    // Starts from a symbol and a scope statement instead of a ready list, so the caller needs no
    // expression beforehand.
    DbVarListDeclStmt(int variant, DbSymbol& s, DbStatement& scope);

protected:
    DbVarListDeclStmt() {}
};

class DbNestedVarListDeclStmt : public DbStatement {
public:
    DbNestedVarListDeclStmt(int variant, DbExpression& list);

protected:
    DbNestedVarListDeclStmt() {}
};

// Unlike its neighbours, this class has no protected constructor: both of its constructors are
// public and make a record.
class DbReturnStmt : public DbStatement {
public:
    explicit DbReturnStmt(DbExpression& value);
    // A return without a value. As it registers a real statement, don't use it to get an empty
    // placeholder object. Like the other registered wrappers it should come from new, because
    // ReleaseWrappers deletes what the tables hold.
    DbReturnStmt();
};

// ---------------------------------------------------------------------------
// Symbols

class DbFieldSymb : public DbSymbol {
protected:
    DbFieldSymb() {}
};

class DbFunctionSymb : public DbSymbol {
public:
    // Gives only the variant; the form below also sets name, type and scope at once.
    // ReleaseWrappers deletes registered symbol wrappers too, so create the object with new.
    explicit DbFunctionSymb(int variant);
    DbFunctionSymb(int variant, const char* name, DbType& t, DbStatement& scope);
    // The count to limit the index of param() by when walking the parameters.
    int paramListLength();
    DbSymbol* param(int i);

protected:
    DbFunctionSymb() {}
};

// ---------------------------------------------------------------------------
// Types

class DbDerivedType : public DbType {
public:
    explicit DbDerivedType(DbSymbol& name);

protected:
    DbDerivedType() {}
};

class DbDescriptType : public DbType {
protected:
    DbDescriptType() {}
};

class DbArrayType : public DbType {
protected:
    DbArrayType() {}
};

class DbPointerType : public DbType {
public:
    // An argument whose static type is already DbPointerType matches the copy constructor better
    // than this one. To build a pointer to a pointer, pass the inner type as a DbType& or through
    // the DbType* overload.
    explicit DbPointerType(DbType& base);
    // A NULL base leaves the pointer without base type.
    explicit DbPointerType(DbType* base);
    // Writes straight into the type record, so the change shows through whatever view of the same
    // record is used. The value n is stored as given, without a range check.
    void setIndirection(int n) { TYPE_INDIRECTION(thetype) = n; }

protected:
    DbPointerType() {}
};

class DbClassType : public DbType {
public:
    // T_STRUCT, T_UNION, T_CLASS, TYPE_579 or T_COLLECTION; any other
    // variant ends the run with status 1.
    DbClassType(int variant, DbStatement& decl, DbSymbol& firstField);
    // For a type without a first field to hand: the longer form takes that field by reference, so
    // it can't be passed as NULL.
    DbClassType(int variant, DbStatement& decl);
    DbSymbol* fieldSymb(int i);
    int numberOfFields();

protected:
    DbClassType() {}
};

class DbDerivedTemplateType : public DbType {
public:
    DbDerivedTemplateType(DbExpression* args, DbSymbol* name);
    DbExpression* argList();
    void addArg(DbExpression* e);
    int numberOfArgs();
    DbExpression* arg(int i);
    // Takes a reference, so the name can be replaced but not cleared this way, whereas the
    // constructor takes it as a pointer.
    void setName(DbSymbol& s);
    DbSymbol* typeName();

protected:
    DbDerivedTemplateType() {}
};

// ---------------------------------------------------------------------------
// Subclasses without members of their own

TAVO_DB_SUBCLASS(DbExpression, DbKeywordValExp)
TAVO_DB_SUBCLASS(DbExpression, DbCastExp)
TAVO_DB_SUBCLASS(DbExpression, DbDeleteExp)
TAVO_DB_SUBCLASS(DbExpression, DbNewExp)
TAVO_DB_SUBCLASS(DbExpression, DbFunctionCallExp)
TAVO_DB_SUBCLASS(DbExpression, DbVarRefExp)
TAVO_DB_SUBCLASS(DbExpression, DbThisExp)
TAVO_DB_SUBCLASS(DbExpression, DbPntrArrRefExp)
TAVO_DB_SUBCLASS(DbExpression, DbPointerDerefExp)
TAVO_DB_SUBCLASS(DbExpression, DbRecordRefExp)
TAVO_DB_SUBCLASS(DbExpression, DbStructConstExp)
TAVO_DB_SUBCLASS(DbExpression, DbConstExp)
TAVO_DB_SUBCLASS(DbExpression, DbVecConstExp)
TAVO_DB_SUBCLASS(DbExpression, DbKeywordArgExp)
TAVO_DB_SUBCLASS(DbExpression, DbUseOnlyExp)
TAVO_DB_SUBCLASS(DbExpression, DbUseRenameExp)
TAVO_DB_SUBCLASS(DbExpression, DbSpecPairExp)
TAVO_DB_SUBCLASS(DbExpression, DbIOAccessExp)
TAVO_DB_SUBCLASS(DbExpression, DbImplicitTypeExp)
TAVO_DB_SUBCLASS(DbExpression, DbTypeExp)
TAVO_DB_SUBCLASS(DbExpression, DbSeqExp)
TAVO_DB_SUBCLASS(DbExpression, DbStringLengthExp)
TAVO_DB_SUBCLASS(DbExpression, DbDefaultExp)
TAVO_DB_SUBCLASS(DbExpression, DbLabelRefExp)
TAVO_DB_SUBCLASS(DbExpression, DbProcessorsRefExp)
TAVO_DB_SUBCLASS(DbExpression, DbInportExp)
TAVO_DB_SUBCLASS(DbExpression, DbOutportExp)
TAVO_DB_SUBCLASS(DbExpression, DbFromportExp)
TAVO_DB_SUBCLASS(DbExpression, DbToportExp)
TAVO_DB_SUBCLASS(DbExpression, DbIO_statStoreExp)
TAVO_DB_SUBCLASS(DbExpression, DbEmptyStoreExp)
TAVO_DB_SUBCLASS(DbExpression, DbErrLabelExp)
TAVO_DB_SUBCLASS(DbExpression, DbEndLabelExp)
TAVO_DB_SUBCLASS(DbExpression, DbDataImpliedDoExp)
TAVO_DB_SUBCLASS(DbExpression, DbDataEltExp)
TAVO_DB_SUBCLASS(DbExpression, DbDataSubsExp)
TAVO_DB_SUBCLASS(DbExpression, DbDataRangeExp)
TAVO_DB_SUBCLASS(DbExpression, DbIconExprExp)
TAVO_DB_SUBCLASS(DbExpression, DbDataPairExp)
TAVO_DB_SUBCLASS(DbExpression, DbRefExp)
TAVO_DB_SUBCLASS(DbExpression, DbObjectListExp)
TAVO_DB_SUBCLASS(DbExpression, DbAttributeExp)
TAVO_DB_SUBCLASS(DbExpression, DbPortTypeExp)
TAVO_DB_SUBCLASS(DbStatement, DbFuncHedrStmt)
TAVO_DB_SUBCLASS(DbStatement, DbStructStmt)
TAVO_DB_SUBCLASS(DbStatement, DbUnionStmt)
TAVO_DB_SUBCLASS(DbStatement, DbEnumStmt)
TAVO_DB_SUBCLASS(DbStatement, DbCollectionStmt)
TAVO_DB_SUBCLASS(DbStatement, DbBasicBlockStmt)
TAVO_DB_SUBCLASS(DbStatement, DbForStmt)
TAVO_DB_SUBCLASS(DbStatement, DbProcessDoStmt)
TAVO_DB_SUBCLASS(DbStatement, DbWhileStmt)
TAVO_DB_SUBCLASS(DbStatement, DbDoWhileStmt)
TAVO_DB_SUBCLASS(DbStatement, DbLogIfStmt)
TAVO_DB_SUBCLASS(DbStatement, DbIfStmt)
TAVO_DB_SUBCLASS(DbStatement, DbArithIfStmt)
TAVO_DB_SUBCLASS(DbStatement, DbWhereStmt)
TAVO_DB_SUBCLASS(DbStatement, DbWhereBlockStmt)
TAVO_DB_SUBCLASS(DbStatement, DbSwitchStmt)
TAVO_DB_SUBCLASS(DbStatement, DbCaseOptionStmt)
TAVO_DB_SUBCLASS(DbStatement, DbAssignStmt)
TAVO_DB_SUBCLASS(DbStatement, DbCExpStmt)
TAVO_DB_SUBCLASS(DbStatement, DbLabelStmt)
TAVO_DB_SUBCLASS(DbStatement, DbPointerAssignStmt)
TAVO_DB_SUBCLASS(DbStatement, DbNullifyStmt)
TAVO_DB_SUBCLASS(DbStatement, DbContinueStmt)
TAVO_DB_SUBCLASS(DbStatement, DbControlEndStmt)
TAVO_DB_SUBCLASS(DbStatement, DbBreakStmt)
TAVO_DB_SUBCLASS(DbStatement, DbCycleStmt)
TAVO_DB_SUBCLASS(DbStatement, DbExitStmt)
TAVO_DB_SUBCLASS(DbStatement, DbGotoStmt)
TAVO_DB_SUBCLASS(DbStatement, DbAssignedGotoStmt)
TAVO_DB_SUBCLASS(DbStatement, DbComputedGotoStmt)
TAVO_DB_SUBCLASS(DbStatement, DbStopOrPauseStmt)
TAVO_DB_SUBCLASS(DbStatement, DbCallStmt)
TAVO_DB_SUBCLASS(DbStatement, DbProsHedrStmt)
TAVO_DB_SUBCLASS(DbStatement, DbProsCallStmt)
TAVO_DB_SUBCLASS(DbStatement, DbProsCallLctn)
TAVO_DB_SUBCLASS(DbStatement, DbProsCallSubm)
TAVO_DB_SUBCLASS(DbStatement, DbIntentStmt)
TAVO_DB_SUBCLASS(DbStatement, DbStructureDeclStmt)
TAVO_DB_SUBCLASS(DbStatement, DbParameterStmt)
TAVO_DB_SUBCLASS(DbStatement, DbImplicitStmt)
TAVO_DB_SUBCLASS(DbStatement, DbInportStmt)
TAVO_DB_SUBCLASS(DbStatement, DbOutportStmt)
TAVO_DB_SUBCLASS(DbStatement, DbChannelStmt)
TAVO_DB_SUBCLASS(DbStatement, DbMergerStmt)
TAVO_DB_SUBCLASS(DbStatement, DbMoveportStmt)
TAVO_DB_SUBCLASS(DbStatement, DbSendStmt)
TAVO_DB_SUBCLASS(DbStatement, DbReceiveStmt)
TAVO_DB_SUBCLASS(DbStatement, DbEndchannelStmt)
TAVO_DB_SUBCLASS(DbStatement, DbProbeStmt)
TAVO_DB_SUBCLASS(DbStatement, DbDataStmt)
TAVO_DB_SUBCLASS(DbStatement, DbProgHedrStmt)
TAVO_DB_SUBCLASS(DbStatement, DbDeclarationStatement)
TAVO_DB_SUBCLASS(DbStatement, DbHeapStmt)
TAVO_DB_SUBCLASS(DbStatement, DbLabelListStmt)
TAVO_DB_SUBCLASS(DbStatement, DbInputOutputStmt)
TAVO_DB_SUBCLASS(DbSymbol, DbVariableSymb)
TAVO_DB_SUBCLASS(DbSymbol, DbConstantSymb)
TAVO_DB_SUBCLASS(DbSymbol, DbMemberFuncSymb)
TAVO_DB_SUBCLASS(DbSymbol, DbLabelSymb)
TAVO_DB_SUBCLASS(DbSymbol, DbLabelVarSymb)
TAVO_DB_SUBCLASS(DbSymbol, DbExternalSymb)
TAVO_DB_SUBCLASS(DbSymbol, DbConstructSymb)
TAVO_DB_SUBCLASS(DbSymbol, DbInterfaceSymb)
TAVO_DB_SUBCLASS(DbSymbol, DbModuleSymb)
TAVO_DB_SUBCLASS(DbSymbol, DbClassSymb)
TAVO_DB_SUBCLASS(DbType, DbReferenceType)
TAVO_DB_SUBCLASS(DbType, DbFunctionType)
TAVO_DB_SUBCLASS(DbType, DbDerivedClassType)
TAVO_DB_SUBCLASS(DbType, DbDerivedCollectionType)
TAVO_DB_SUBCLASS(DbType, DbIDLSequenceType)
TAVO_DB_SUBCLASS(DbType, DbIDLStringType)
TAVO_DB_SUBCLASS(DbStatement, DbExecutableStatement)
TAVO_DB_SUBCLASS(DbStatement, DbIOStmt)

// ---------------------------------------------------------------------------
// Casts

DbKeywordValExp* isDbKeywordValExp(DbExpression* w);
// The casts go by the variant of the record, not by the C++ type of the wrapper. LlndMapping
// creates plain DbExpression objects, so dynamic_cast to a subclass would fail on them where the
// matching cast here succeeds. The result is the same object, not a copy: never delete it in
// addition to w, and don't keep it past ReleaseExpressionWrappers or ReleaseWrappers, which delete
// the wrapper.
DbCastExp* isDbCastExp(DbExpression* w);
DbDeleteExp* isDbDeleteExp(DbExpression* w);
DbNewExp* isDbNewExp(DbExpression* w);
DbExprIfExp* isDbExprIfExp(DbExpression* w);
DbFunctionCallExp* isDbFunctionCallExp(DbExpression* w);
DbFuncPntrExp* isDbFuncPntrExp(DbExpression* w);
DbExprListExp* isDbExprListExp(DbExpression* w);
DbVarRefExp* isDbVarRefExp(DbExpression* w);
DbThisExp* isDbThisExp(DbExpression* w);
DbArrayRefExp* isDbArrayRefExp(DbExpression* w);
DbPntrArrRefExp* isDbPntrArrRefExp(DbExpression* w);
DbPointerDerefExp* isDbPointerDerefExp(DbExpression* w);
DbRecordRefExp* isDbRecordRefExp(DbExpression* w);
DbStructConstExp* isDbStructConstExp(DbExpression* w);
DbConstExp* isDbConstExp(DbExpression* w);
DbVecConstExp* isDbVecConstExp(DbExpression* w);
DbInitListExp* isDbInitListExp(DbExpression* w);
DbKeywordArgExp* isDbKeywordArgExp(DbExpression* w);
DbSubscriptExp* isDbSubscriptExp(DbExpression* w);
DbUseOnlyExp* isDbUseOnlyExp(DbExpression* w);
DbUseRenameExp* isDbUseRenameExp(DbExpression* w);
DbSpecPairExp* isDbSpecPairExp(DbExpression* w);
DbIOAccessExp* isDbIOAccessExp(DbExpression* w);
DbImplicitTypeExp* isDbImplicitTypeExp(DbExpression* w);
DbTypeExp* isDbTypeExp(DbExpression* w);
DbSeqExp* isDbSeqExp(DbExpression* w);
DbStringLengthExp* isDbStringLengthExp(DbExpression* w);
DbDefaultExp* isDbDefaultExp(DbExpression* w);
DbLabelRefExp* isDbLabelRefExp(DbExpression* w);
DbProcessorsRefExp* isDbProcessorsRefExp(DbExpression* w);
DbInportExp* isDbInportExp(DbExpression* w);
DbOutportExp* isDbOutportExp(DbExpression* w);
DbFromportExp* isDbFromportExp(DbExpression* w);
DbToportExp* isDbToportExp(DbExpression* w);
DbIO_statStoreExp* isDbIO_statStoreExp(DbExpression* w);
DbEmptyStoreExp* isDbEmptyStoreExp(DbExpression* w);
DbErrLabelExp* isDbErrLabelExp(DbExpression* w);
DbEndLabelExp* isDbEndLabelExp(DbExpression* w);
DbDataImpliedDoExp* isDbDataImpliedDoExp(DbExpression* w);
DbDataEltExp* isDbDataEltExp(DbExpression* w);
DbDataSubsExp* isDbDataSubsExp(DbExpression* w);
DbDataRangeExp* isDbDataRangeExp(DbExpression* w);
DbIconExprExp* isDbIconExprExp(DbExpression* w);
DbDataPairExp* isDbDataPairExp(DbExpression* w);
DbValueExp* isDbValueExp(DbExpression* w);
DbUnaryExp* isDbUnaryExp(DbExpression* w);
DbRefExp* isDbRefExp(DbExpression* w);
DbObjectListExp* isDbObjectListExp(DbExpression* w);
DbAttributeExp* isDbAttributeExp(DbExpression* w);
DbPortTypeExp* isDbPortTypeExp(DbExpression* w);
// Statement views work the same way on the plain DbStatement objects made by BfndMapping. They
// outlive ReleaseExpressionWrappers, which deletes expression wrappers only, and end with
// ReleaseWrappers.
DbFuncHedrStmt* isDbFuncHedrStmt(DbStatement* w);
DbStructStmt* isDbStructStmt(DbStatement* w);
DbUnionStmt* isDbUnionStmt(DbStatement* w);
DbEnumStmt* isDbEnumStmt(DbStatement* w);
DbCollectionStmt* isDbCollectionStmt(DbStatement* w);
DbBasicBlockStmt* isDbBasicBlockStmt(DbStatement* w);
DbForStmt* isDbForStmt(DbStatement* w);
DbProcessDoStmt* isDbProcessDoStmt(DbStatement* w);
DbWhileStmt* isDbWhileStmt(DbStatement* w);
DbDoWhileStmt* isDbDoWhileStmt(DbStatement* w);
DbLogIfStmt* isDbLogIfStmt(DbStatement* w);
DbIfStmt* isDbIfStmt(DbStatement* w);
DbArithIfStmt* isDbArithIfStmt(DbStatement* w);
DbWhereStmt* isDbWhereStmt(DbStatement* w);
DbWhereBlockStmt* isDbWhereBlockStmt(DbStatement* w);
DbSwitchStmt* isDbSwitchStmt(DbStatement* w);
DbCaseOptionStmt* isDbCaseOptionStmt(DbStatement* w);
DbAssignStmt* isDbAssignStmt(DbStatement* w);
DbCExpStmt* isDbCExpStmt(DbStatement* w);
DbLabelStmt* isDbLabelStmt(DbStatement* w);
DbPointerAssignStmt* isDbPointerAssignStmt(DbStatement* w);
DbNullifyStmt* isDbNullifyStmt(DbStatement* w);
DbContinueStmt* isDbContinueStmt(DbStatement* w);
DbControlEndStmt* isDbControlEndStmt(DbStatement* w);
DbBreakStmt* isDbBreakStmt(DbStatement* w);
DbCycleStmt* isDbCycleStmt(DbStatement* w);
DbExitStmt* isDbExitStmt(DbStatement* w);
DbGotoStmt* isDbGotoStmt(DbStatement* w);
DbAssignedGotoStmt* isDbAssignedGotoStmt(DbStatement* w);
DbComputedGotoStmt* isDbComputedGotoStmt(DbStatement* w);
DbStopOrPauseStmt* isDbStopOrPauseStmt(DbStatement* w);
DbCallStmt* isDbCallStmt(DbStatement* w);
DbProsHedrStmt* isDbProsHedrStmt(DbStatement* w);
DbProsCallStmt* isDbProsCallStmt(DbStatement* w);
DbProsCallLctn* isDbProsCallLctn(DbStatement* w);
DbProsCallSubm* isDbProsCallSubm(DbStatement* w);
DbVarDeclStmt* isDbVarDeclStmt(DbStatement* w);
DbIntentStmt* isDbIntentStmt(DbStatement* w);
DbStructureDeclStmt* isDbStructureDeclStmtDbStructureDeclStmt(DbStatement* w);
DbParameterStmt* isDbParameterStmt(DbStatement* w);
DbImplicitStmt* isDbImplicitStmt(DbStatement* w);
DbInportStmt* isDbInportStmt(DbStatement* w);
DbOutportStmt* isDbOutportStmt(DbStatement* w);
DbChannelStmt* isDbChannelStmt(DbStatement* w);
DbMergerStmt* isDbMergerStmt(DbStatement* w);
DbMoveportStmt* isDbMoveportStmt(DbStatement* w);
DbSendStmt* isDbSendStmt(DbStatement* w);
DbReceiveStmt* isDbReceiveStmt(DbStatement* w);
DbEndchannelStmt* isDbEndchannelStmt(DbStatement* w);
DbProbeStmt* isDbProbeStmt(DbStatement* w);
DbDataStmt* isDbDataStmt(DbStatement* w);
DbProgHedrStmt* isDbProgHedrStmt(DbStatement* w);
DbProcHedrStmt* isDbProcHedrStmt(DbStatement* w);
DbClassStmt* isDbClassStmt(DbStatement* w);
DbDeclarationStatement* isDbDeclarationStatement(DbStatement* w);
DbHeapStmt* isDbHeapStmt(DbStatement* w);
// A return statement is no declaration, so it passes isDbExecutableStatement as well. The casts
// don't divide statements into separate groups, and a chain of tests has to ask the narrower one
// first.
DbReturnStmt* isDbReturnStmt(DbStatement* w);
DbLabelListStmt* isDbLabelListStmt(DbStatement* w);
DbInputOutputStmt* isDbInputOutputStmt(DbStatement* w);
DbIOControlStmt* isDbIOControlStmt(DbStatement* w);
DbVarListDeclStmt* isDbVarListDeclStmt(DbStatement* w);
DbNestedVarListDeclStmt* isDbNestedVarListDeclStmt(DbStatement* w);
// Statements that are not declarations.
DbExecutableStatement* isDbExecutableStatement(DbStatement* w);
// Only a record of variant 0; any other warns.
DbIOStmt* isDbIOStmt(DbStatement* w);
// Views the DbSymbol that SymbMapping keeps for the record. While that wrapper stays registered,
// repeated mapping gives the same pointer, so views of one symbol can be compared by address.
DbVariableSymb* isDbVariableSymb(DbSymbol* w);
DbConstantSymb* isDbConstantSymb(DbSymbol* w);
DbMemberFuncSymb* isDbMemberFuncSymb(DbSymbol* w);
DbLabelSymb* isDbLabelSymb(DbSymbol* w);
DbLabelVarSymb* isDbLabelVarSymb(DbSymbol* w);
DbExternalSymb* isDbExternalSymb(DbSymbol* w);
DbConstructSymb* isDbConstructSymb(DbSymbol* w);
DbInterfaceSymb* isDbInterfaceSymb(DbSymbol* w);
DbModuleSymb* isDbModuleSymb(DbSymbol* w);
DbFunctionSymb* isDbFunctionSymb(DbSymbol* w);
DbFieldSymb* isDbFieldSymb(DbSymbol* w);
DbClassSymb* isDbClassSymb(DbSymbol* w);
// Views the DbType that TypeMapping keeps for the record. A type that fits none of these casts is
// still usable as a plain DbType.
DbArrayType* isDbArrayType(DbType* w);
DbPointerType* isDbPointerType(DbType* w);
DbReferenceType* isDbReferenceType(DbType* w);
DbFunctionType* isDbFunctionType(DbType* w);
DbDerivedType* isDbDerivedType(DbType* w);
DbDerivedClassType* isDbDerivedClassType(DbType* w);
DbDescriptType* isDbDescriptType(DbType* w);
DbDerivedCollectionType* isDbDerivedCollectionType(DbType* w);
DbIDLSequenceType* isDbIDLSequenceType(DbType* w);
DbIDLStringType* isDbIDLStringType(DbType* w);
DbClassType* isDbClassType(DbType* w);
// ---------------------------------------------------------------------------
// Expression builders: new records in the current file, typed like their
// (left) operand, each with its registered wrapper.

DbUnaryExp& makeAnUnaryExpression(int variant, llnd* operand);
// The new record goes to the file that is current at the time of the call, whichever file e
// belongs to. Call InstallFileTables for the intended file before building.
DbUnaryExp& DbDerefOp(DbExpression& e);
DbUnaryExp& DbAddrOp(DbExpression& e);
DbUnaryExp& DbUMinusOp(DbExpression& e);
DbUnaryExp& DbUPlusOp(DbExpression& e);
DbUnaryExp& DbPrePlusPlusOp(DbExpression& e);
DbUnaryExp& DbPreMinusMinusOp(DbExpression& e);
// The postfix forms keep e in the second operand and leave the first empty. Read it back with
// DbUnaryExp::operand(), which looks at both, rather than with operand1.
DbUnaryExp& DbPostPlusPlusOp(DbExpression& e);
DbUnaryExp& DbPostMinusMinusOp(DbExpression& e);
DbUnaryExp& DbBitCompfOp(DbExpression& e);
DbUnaryExp& DbNotOp(DbExpression& e);
// C++ does not let sizeof be overloaded: sizeof applied to a wrapper gives the size of the C++
// object at compile time and builds nothing.
DbUnaryExp& DbSizeOfOp(DbExpression& e);

// Typed like lhs, else rhs, else untyped.
DbExpression& makeAnBinaryExpression(int variant, DbExpression* lhs, DbExpression* rhs);
// Typed like lhs, which must be given.
DbExpression& makeAnBinaryExpression(int variant, llnd* lhs, llnd* rhs);

// These operators build expression records instead of computing. Each evaluation makes a new one,
// so running a + b twice leaves two sums. C++ precedence shapes the tree: a + b * c makes the
// product first and puts it on the right of the sum. Operands are non-const references, so a
// temporary such as DbValueExp(1L) can't be passed, while the result of another operator can.
DbExpression& operator+(DbExpression& a, DbExpression& b);
DbExpression& operator-(DbExpression& a, DbExpression& b);
DbExpression& operator*(DbExpression& a, DbExpression& b);
DbExpression& operator/(DbExpression& a, DbExpression& b);
DbExpression& operator%(DbExpression& a, DbExpression& b);
// Keeps the low C++ precedence of ^, so a ^ b + c groups as a ^ (b + c). Add parentheses where
// another tree is wanted.
DbExpression& operator^(DbExpression& a, DbExpression& b);
DbExpression& operator<<(DbExpression& a, DbExpression& b);
DbExpression& operator>>(DbExpression& a, DbExpression& b);
// The comparisons answer an expression, not a bool. They can't serve as an if condition or as the
// ordering of a sorted container.
DbExpression& operator<(DbExpression& a, DbExpression& b);
DbExpression& operator>(DbExpression& a, DbExpression& b);
DbExpression& operator<=(DbExpression& a, DbExpression& b);
DbExpression& operator>=(DbExpression& a, DbExpression& b);
DbExpression& operator&(DbExpression& a, DbExpression& b);
DbExpression& operator|(DbExpression& a, DbExpression& b);
// An overloaded && or || has no short circuit: both operands are evaluated, so the records of both
// sides are built in any case.
DbExpression& operator&&(DbExpression& a, DbExpression& b);
DbExpression& operator||(DbExpression& a, DbExpression& b);
// Builds an expression that stands for the compound assignment and answers it; use the returned
// reference, since that is the new node. These operators group from the right, so a += b += c
// builds b += c first.
DbExpression& operator+=(DbExpression& a, DbExpression& b);
DbExpression& operator&=(DbExpression& a, DbExpression& b);
DbExpression& operator*=(DbExpression& a, DbExpression& b);
DbExpression& operator/=(DbExpression& a, DbExpression& b);
DbExpression& operator%=(DbExpression& a, DbExpression& b);
DbExpression& operator^=(DbExpression& a, DbExpression& b);
DbExpression& operator<<=(DbExpression& a, DbExpression& b);
DbExpression& operator>>=(DbExpression& a, DbExpression& b);

// C++ allows operator= only as a member function, so a free builder needs a name of its own. Here,
// too, the left operand comes first.
DbExpression& DbAssignOp(DbExpression& a, DbExpression& b);
DbExpression& DbEqOp(DbExpression& a, DbExpression& b);
DbExpression& DbNeqOp(DbExpression& a, DbExpression& b);
DbExpression& DbExprListOp(DbExpression& a, DbExpression& b);
DbExpression& DbRecRefOp(DbExpression& a, DbExpression& b);
DbExpression& DbPointStOp(DbExpression& a, DbExpression& b);
// The :: operator can't be overloaded in C++, which leaves a named function as the way to build
// this node.
DbExpression& DbScopeOp(DbExpression& a, DbExpression& b);
DbExpression& DbDDotOp(DbExpression& a, DbExpression& b);
DbExpression& DbBitNumbOp(DbExpression& a, DbExpression& b);

// The declarator that declares s with type t (s's type becomes t); NULL
// when t is NULL or the type cannot be declared.
DbExpression* DbMakeDeclExp(DbSymbol* s, DbType* t);

#endif

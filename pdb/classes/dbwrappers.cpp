// Statement, expression, symbol, type and label wrappers.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/classes/dbinternal.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/depfile.h"
#include "pdb/db/project.h"
#include "pdb/unparse/unparse.h"
#include "pdb/lowlevel/declbuild.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/duplicate.h"
#include "pdb/lowlevel/evaluate.h"
#include "pdb/lowlevel/query.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/types.h"

using namespace dbclasses_detail;

namespace {

// Statements that own child lists get their closing control ends: those
// that open a block of the statement list but the else-if, and the
// interface, module, exception and linkage blocks.
bool owns_child_lists(int v) {
    // The named kinds are settled before the general test: four own child lists whatever
    // is_block_opening says of them, and the else-if never does. The six-argument statement
    // constructor asks this to decide whether a new statement needs a control end.
    switch (v) {
        case INTERFACE_CLASS_STMT:
        case MODULE_CLASS_STMT:
        case EXCEPTION_CLASS_STMT:
        case EXTERN_C_STMT:
            return true;
        case ELSEIF_STMT:
            return false;
        default:
            return is_block_opening(v);
    }
}

// The record constructors must not hand a NULL record to a wrapper: without
// a current file nothing can be made.
template <class T>
T* must_make(void* p) {
    if (p == NULL) {
        dbFail("No current file: cannot create a database node");
    }
    // The cast is unchecked, so T must be the record type that belongs to the kind given to
    // newNode. The constructors ensure this by replacing an unsuitable variant before they make
    // the record.
    return (T*)p;
}

} // namespace

// ---------------------------------------------------------------------------
// Labels

DbLabel::DbLabel(Label* node) : thelabel(node) { SetMappingInTableForLabel(node, this); }

// Just the table entry goes. No attributes are detached, unlike in the other four wrappers,
// because the label constructor attaches none.
DbLabel::~DbLabel() { RemoveFromTableLabel(this); }

DbSymbol* DbLabel::symbol() { return thelabel != NULL ? SymbMapping(thelabel->symbol) : NULL; }

// Finds or creates: a label with number n is reused, otherwise a new record is made and numbered.
// Both ways end in LabelMapping, so asking twice for a record gives the same wrapper.
DbLabel* getLabel(int n) {
    Label* l = Get_label_with_id(n);
    if (l != NULL) return LabelMapping(l);
    l = must_make<Label>(newNode(LABEL_NODE_KIND));
    l->number = n;
    return LabelMapping(l);
}

DbSymbol* getSymbol(const char* name, DbStatement* scope) {
    return SymbMapping(getSymbolWithNameInScope(name, rec(scope)));
}

// ---------------------------------------------------------------------------
// Statements

DbStatement::DbStatement(int variant) {
    // The kind is checked before newNode because the result is used as a bfnd. A variant of
    // another family is reported and replaced, so construction still succeeds and the caller gets
    // a basic block statement.
    if (!isABifNode(variant)) {
        Message("Attempt to create a bif node with a variant that is not", 0);
        variant = BASIC_BLOCK_STMT;
    }
    thebif = must_make<bfnd>(newNode(variant));
    SetMappingInTableForBfnd(thebif, this);
}

// Wraps an existing record. Registration replaces the record's earlier entry, so other code should
// go through BfndMapping, which makes a wrapper when none is registered. The record may already
// carry attributes from an earlier wrapper, hence the attach step, which the constructors that
// make a fresh record do without.
DbStatement::DbStatement(bfnd* node) : thebif(node) {
    SetMappingInTableForBfnd(node, this);
    attach_attributes(GetMappingInTableForBfndAttribute(node), this);
}

DbStatement::DbStatement(int variant, DbLabel* lbl, DbSymbol* s, DbExpression* e0, DbExpression* e1,
                         DbExpression* e2) {
    // A record of another kind would be written through the statement
    // layout: fall back as the one-argument constructor does.
    if (!isABifNode(variant)) {
        Message("Attempt to create a bif node with a variant that is not", 0);
        variant = BASIC_BLOCK_STMT;
    }
    thebif = must_make<bfnd>(newNode(variant));
    thebif->label = lbl != NULL ? lbl->record() : NULL;
    thebif->symbol = rec(s);
    thebif->expr[0] = rec(e0);
    thebif->expr[1] = rec(e1);
    thebif->expr[2] = rec(e2);
    SetMappingInTableForBfnd(thebif, this);
    // Tests the variant after any fallback, so it matches the record really made. It comes last,
    // when the record is filled and registered. The one-argument constructor adds no control end,
    // so a block opener made that way has none yet.
    if (owns_child_lists(variant)) addControlEndToStmt(thebif);
}

DbStatement::~DbStatement() {
    // The attribute list is found through the record and belongs to it, so it is detached from
    // this wrapper before the table entry is cleared. The record itself is not freed; mapping it
    // again makes a new wrapper that picks the attributes up.
    detach_attributes(GetMappingInTableForBfndAttribute(thebif), this);
    RemoveFromTableBfnd(this);
}

DbExpression* DbStatement::expr(int i) {
    if (i < 0 || i > 2) {
        Message("A bif node can only have 3 expressions (0,1,2)", thebif->line);
        // A bad index is reported and then read as expression 0, so the caller still gets an
        // answer. setExpression differs: it reports and writes nothing, since falling back to 0
        // there would overwrite a good operand.
        i = 0;
    }
    return LlndMapping(thebif->expr[i]);
}

void DbStatement::setExpression(int i, DbExpression& e) {
    if (i < 0 || i > 2) {
        Message("A bif node can only have 3 expressions (0,1,2)", thebif->line);
        return;
    }
    thebif->expr[i] = e.record();
}

DbLabel* DbStatement::label() { return LabelMapping(thebif->label); }

// Writes the parent word alone; the parent's child lists are not touched. Until the statement is
// also in one of them, nextInChildList finds no cell for it and returns NULL. The insertStmtAfter
// calls are the way to place a statement.
void DbStatement::setControlParent(DbStatement& p) { thebif->control_parent = p.record(); }

void DbStatement::setControlParent(DbStatement* p) { thebif->control_parent = rec(p); }

DbStatement* DbStatement::nextInChildList() {
    bfnd* parent = thebif->control_parent;
    // The global statement's parent word holds its file record.
    if (parent == NULL || thebif->variant == GLOBAL_SCOPE_STMT) return NULL;
    // The statement does not know which of the parent's two lists holds it, so both are searched,
    // the first list first. The cost grows with the length of the lists. The last statement of
    // list 1 gives NULL and does not run on into list 2.
    blob* cell = lookForBifInBlobList(parent->child_list1, thebif);
    if (cell == NULL) cell = lookForBifInBlobList(parent->child_list2, thebif);
    if (cell == NULL || cell->next == NULL) return NULL;
    return BfndMapping(cell->next->stmt);
}

void DbStatement::insertStmtAfter(DbStatement& s) { insertBfndListIn(s.record(), thebif, NULL); }

// Names the parent explicitly, where the form above passes NULL for it.
void DbStatement::insertStmtAfter(DbStatement& s, DbStatement& parent) {
    insertBfndListIn(s.record(), thebif, parent.record());
}

void DbStatement::addComment(const char* text) { LibAddComment(thebif, text); }

int DbStatement::IsSymbolInScope(DbSymbol& s) { return LibIsSymbolInScope(thebif, s.record()); }

int DbStatement::IsSymbolReferenced(DbSymbol& s) { return LibIsSymbolReferenced(thebif, s.record()); }

DbSymbol* DbStatement::symbol() { return SymbMapping(thebif->symbol); }

DbStatement* DbStatement::nextInFile() { return BfndMapping(thebif->thread); }

DbStatement* DbStatement::childList1(int i) { return BfndMapping(childfInBlobList(thebif->child_list1, i)); }

DbStatement* DbStatement::childList2(int i) { return BfndMapping(childfInBlobList(thebif->child_list2, i)); }

int DbStatement::childList1Length() { return blobListLength(thebif->child_list1); }

int DbStatement::childList2Length() { return blobListLength(thebif->child_list2); }

DbLabel* DbStatement::labelUsed() { return LabelMapping(thebif->label_use); }

// Goes through parent_stmt instead of reading control_parent directly, because in the global
// statement that word holds a file record, which must not be wrapped as a statement.
DbStatement* DbStatement::controlParent() { return BfndMapping(parent_stmt(thebif)); }

const char* DbStatement::unparsedText() { return Tool_Unparse_Bif(thebif); }

// ---------------------------------------------------------------------------
// Expressions

DbExpression::DbExpression(int variant) {
    // Same scheme as for statements, with an expression list as the fallback kind. The
    // constructors below that take operands or text delegate here, so their bodies run on a record
    // that is already made and registered.
    if (!isALoNode(variant)) {
        Message("Attempt to create a low level node with a variant that is not", 0);
        variant = EXPR_LIST;
    }
    thellnd = must_make<llnd>(newNode(variant));
    SetMappingInTableForLlnd(thellnd, this);
}

DbExpression::DbExpression(llnd* node) : thellnd(node) {
    SetMappingInTableForLlnd(node, this);
    attach_attributes(GetMappingInTableForLlndAttribute(node), this);
}

DbExpression::DbExpression(int variant, DbExpression& lhs, DbExpression& rhs, DbSymbol& s, DbType& t)
    : DbExpression(variant) {
    thellnd->operand1 = lhs.record();
    thellnd->operand2 = rhs.record();
    // The symbol goes into the value word, which constants use for their own value or text. For
    // the constant kinds listed in symbol(), a symbol stored here is not given back: that method
    // answers NULL for them.
    thellnd->value.symbol = s.record();
    thellnd->type = t.record();
}

DbExpression::DbExpression(int variant, DbExpression* lhs, DbExpression* rhs, DbSymbol* s, DbType* t)
    : DbExpression(variant) {
    thellnd->operand1 = rec(lhs);
    thellnd->operand2 = rec(rhs);
    thellnd->value.symbol = rec(s);
    thellnd->type = rec(t);
}

// Leaves the type word as newNode set it; call setType when the expression needs a type.
DbExpression::DbExpression(int variant, DbExpression* lhs, DbExpression* rhs, DbSymbol* s)
    : DbExpression(variant) {
    thellnd->operand1 = rec(lhs);
    thellnd->operand2 = rec(rhs);
    thellnd->value.symbol = rec(s);
}

// Stores the caller's pointer without copying, so the string must live as long as the record uses
// it. setText, in contrast, stores a copy of its own.
DbExpression::DbExpression(int variant, char* text) : DbExpression(variant) { thellnd->value.text = text; }

namespace {
// The blocks of released expression wrappers, each holding the next; at
// most as many as a unit had at once. Given back to the heap with the thread.
struct FreeExpressionBlocks {
    // NULL when no block is free. The link to the next block sits in the first bytes of the free
    // block itself, so the list needs no memory of its own.
    void* head = NULL;
    FreeExpressionBlocks() = default;
    // Copying is forbidden because two lists with the same head would both free the same blocks.
    FreeExpressionBlocks(const FreeExpressionBlocks&) = delete;
    FreeExpressionBlocks& operator=(const FreeExpressionBlocks&) = delete;
    ~FreeExpressionBlocks() {
        while (head != NULL) {
            // The link is read before the block is freed, since it lies inside that block.
            void* next = *(void**)head;
            ::operator delete(head);
            head = next;
        }
    }
};
// One list per thread, so no locking is needed. A block joins the list of the thread that deletes
// the wrapper, even if another thread allocated it.
thread_local FreeExpressionBlocks freeExpressionBlocks;

// Under AddressSanitizer every block goes back to the heap, so that a use of
// a released wrapper is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool recycleBlocks = false;
#else
constexpr bool recycleBlocks = true;
#endif
} // namespace

// Takes the most recently released block first, otherwise asks the heap. After A and then B are
// deleted, the list is B, A: the next new returns B, and the one after it A.
void* DbExpression::operator new(size_t size) {
    FreeExpressionBlocks& f = freeExpressionBlocks;
    // The size test keeps a derived class of another size away from these blocks, which fit a
    // DbExpression exactly.
    if (recycleBlocks && size == sizeof(DbExpression) && f.head != NULL) {
        void* block = f.head;
        f.head = *(void**)block;
        return block;
    }
    return ::operator new(size);
}

// Must mirror operator new: just blocks of exactly DbExpression's size join the list, because
// operator new hands them out without looking at their size again. The destructor has already run,
// so the first bytes may be overwritten with the link.
void DbExpression::operator delete(void* block, size_t size) noexcept {
    if (block == NULL) return;
    if (!recycleBlocks || size != sizeof(DbExpression)) {
        ::operator delete(block);
        return;
    }
    FreeExpressionBlocks& f = freeExpressionBlocks;
    *(void**)block = f.head;
    f.head = block;
}

DbExpression::~DbExpression() {
    detach_attributes(GetMappingInTableForLlndAttribute(thellnd), this);
    RemoveFromTableLlnd(this);
}

DbSymbol* DbExpression::symbol() {
    switch (thellnd->variant) {
        // Constants, labels and compound-assignment codes keep no symbol in
        // their value word.
        case INT_VAL:
        case FLOAT_VAL:
        case DOUBLE_VAL:
        case CHAR_VAL:
        case STRING_VAL:
        case COMPLEX_VAL:
        case KEYWORD_VAL:
        case LONG_DOUBLE_VAL:
        case LONG_VAL:
        case UNSIGNED_VAL:
        case UNSIGNED_LONG_VAL:
        case BOOL_VAL:
        case LABEL_REF:
        case EXPR_414:
        case STRING_EXP:
            return NULL;
        default:
            return SymbMapping(thellnd->value.symbol);
    }
}

DbExpression* DbExpression::operand(int i) {
    if (i == 1) return LlndMapping(thellnd->operand2);
    // An index other than 0 or 1 is reported and then treated as 0, so the caller gets the first
    // operand.
    if (i != 0) Message("A ll node can only have 2 child (1,2)", 0);
    return LlndMapping(llnd_operand1_node(thellnd));
}

// Works like snprintf: the return value is the full length of the text, even when less was copied.
// With a text of 10 characters and size 4, three characters and the terminator are written and 10
// is returned. A NULL buffer or a size of 0 just measures.
int DbExpression::sunparse(char* buffer, int size) {
    const char* text = UnparseLLNDBuffer(thellnd);
    if (text == NULL) text = "";
    int n = (int)strlen(text);
    if (buffer != NULL && size > 0) {
        int k = n < size - 1 ? n : size - 1;
        memcpy(buffer, text, (size_t)k);
        buffer[k] = '\0';
    }
    return n;
}

int DbExpression::linearRepresentation(int* coef, DbSymbol** symbols, int* constant, int n) {
    if (coef == NULL || symbols == NULL || constant == NULL) return 0;
    // The records are gathered in a fixed array of 100 below, so a larger n must be refused before
    // the loop. Missing output arguments give 0 and too many symbols give -1. A negative n skips
    // the loop and is passed on as 0.
    if (n > 100) {
        Message(" Too many symbols in linearRepresentation ", 0);
        return -1;
    }
    symb* recs[100];
    for (int i = 0; i < n; i++) recs[i] = rec(symbols[i]);
    return buildLinearRep(thellnd, coef, recs, n < 0 ? 0 : n, constant);
}

int DbExpression::isInteger() {
    struct eval_value* v = evaluateExpression(thellnd);
    // State 0 means that the expression has a known value. The evaluation result is a heap block
    // owned by this method, so the answer is taken from it before it is freed.
    int known = v->state == 0 ? 1 : 0;
    free(v);
    return known;
}

int DbExpression::valueInteger() {
    struct eval_value* v = evaluateExpression(thellnd);
    // An unknown value also gives 0, so a caller that must tell it from a real zero has to ask
    // isInteger first. Each of the two calls evaluates the expression anew.
    int value = v->state == 0 ? v->value : 0;
    free(v);
    return value;
}

DbExpression* DbExpression::lhs() { return LlndMapping(llnd_operand1_node(thellnd)); }

DbExpression* DbExpression::rhs() { return LlndMapping(thellnd->operand2); }

DbType* DbExpression::type() { return TypeMapping(thellnd->type); }

void DbExpression::setType(DbType* t) { thellnd->type = rec(t); }

const char* DbExpression::text() const {
    // The value word is a text pointer just for some kinds; for the others it may hold a symbol or
    // a number, so NULL is returned instead of misreading it.
    return expr_holds_text(thellnd->variant) ? thellnd->value.text : NULL;
}

// Does not test the kind: use it on expressions for which text() reads the word, as the old value
// is treated as a text pointer. NULL is stored as an empty string.
void DbExpression::setText(const char* text) {
    // The old text may be shared with a copy of the record: it lives as long
    // as the run.
    retire_text(thellnd->value.text);
    thellnd->value.text = strdup(text != NULL ? text : "");
}

const char* DbExpression::unparsedText() { return Tool_Unparse2_LLnode(thellnd); }

// ---------------------------------------------------------------------------
// Symbols

DbSymbol::DbSymbol(int variant, const char* name) {
    if (!isASymbNode(variant)) {
        Message("Attempt to create a symbol node with a variant that is not", 0);
        variant = VARIABLE_SYMB;
    }
    // A symbol made without a type starts as int. The constructors that take a scope but no type
    // delegate here and so get int too.
    thesymb = must_make<symb>(newSymbol(variant, name, GetAtomicType(T_INT)));
    SetMappingInTableForSymb(thesymb, this);
}

DbSymbol::DbSymbol(int variant) : DbSymbol(variant, (const char*)NULL) {}

DbSymbol::DbSymbol(symb* node) : thesymb(node) {
    SetMappingInTableForSymb(node, this);
    attach_attributes(GetMappingInTableForSymbolAttribute(node), this);
}

DbSymbol::DbSymbol(int variant, const char* name, DbType& t, DbStatement& scope)
    : DbSymbol(variant, name, &t, &scope) {}

// Makes its own record instead of delegating to the two-argument form, because the type is the
// caller's and not the int default.
DbSymbol::DbSymbol(int variant, const char* name, DbType* t, DbStatement* scope) {
    if (!isASymbNode(variant)) {
        Message("Attempt to create a symbol node with a variant that is not", 0);
        variant = VARIABLE_SYMB;
    }
    thesymb = must_make<symb>(newSymbol(variant, name, rec(t)));
    thesymb->scope = rec(scope);
    SetMappingInTableForSymb(thesymb, this);
}

DbSymbol::DbSymbol(int variant, const char* name, DbStatement& scope) : DbSymbol(variant, name) {
    thesymb->scope = scope.record();
}

DbSymbol::DbSymbol(int variant, const char* name, DbStatement* scope) : DbSymbol(variant, name) {
    thesymb->scope = rec(scope);
}

DbSymbol::DbSymbol(int variant, const char* name, DbType* t, DbStatement* scope, DbSymbol* s1, DbSymbol* s2)
    : DbSymbol(variant, name, t, scope) {
    if (s1 != NULL) {
        // The same argument lands in different words depending on the kind: the class for a member
        // function, the parameter list for others. The record's variant is tested, not the
        // argument, because the constructor may have replaced an unsuitable one. A NULL s1 or s2
        // leaves its word as it was made.
        if (thesymb->variant == MEMBER_FUNC_SYMB)
            SYMB_MEMBER_CLASS(thesymb) = s1->record();
        else
            SYMB_PARAM_LIST(thesymb) = s1->record(); // also the owner word
    }
    if (s2 != NULL) {
        if (thesymb->variant == FIELD_SYMB)
            SYMB_NEXT_FIELD(thesymb) = s2->record();
        else
            SYMB_NEXT_MEMBER(thesymb) = s2->record();
    }
}

DbSymbol::~DbSymbol() {
    detach_attributes(GetMappingInTableForSymbolAttribute(thesymb), this);
    RemoveFromTableSymb(this);
}

DbStatement* DbSymbol::declaredInStmt() { return BfndMapping(LibWhereIsSymbDeclare(thesymb)); }

DbStatement* DbSymbol::body() {
    switch (thesymb->variant) {
        case CLASS_SYMB:
        case COLLECTION_SYMB:
        case SYMB_522:
            // A class is reached through its type, which knows the declaring statement. A type
            // without a declaration gives NULL with no message; the message is for a missing type.
            if (thesymb->type != NULL) return BfndMapping(TYPE_DECLARATION(thesymb->type));
            Message("Body of collection or class not found", 0);
            return NULL;
        case FUNCTION_SYMB:
        case PROGRAM_SYMB:
        case PROCEDURE_SYMB:
        case PROCESS_SYMB:
        case MEMBER_FUNC_SYMB:
            // The header statement stored in the symbol is preferred. When it is not set,
            // getFunctionHeader is asked for it, and its answer is not stored here, so the next
            // call asks again.
            if (SYMB_HEADER_STMT(thesymb) != NULL) return BfndMapping(SYMB_HEADER_STMT(thesymb));
            return BfndMapping(getFunctionHeader(thesymb));
        default:
            Message("Body not found, may not be implemented yet", 0);
            Message("Sorry, not implemented yet", 0);
            return NULL;
    }
}

DbType* DbSymbol::type() { return TypeMapping(thesymb->type); }

void DbSymbol::setType(DbType* t) { thesymb->type = rec(t); }

DbStatement* DbSymbol::scope() { return BfndMapping(thesymb->scope); }

bool DbSymbol::atFileLevel() const {
    // A symbol with no scope counts as file level too, and testing that first keeps the second
    // test from reading through NULL.
    return thesymb->scope == NULL || thesymb->scope->variant == GLOBAL_SCOPE_STMT;
}

DbSymbol* DbSymbol::nextInFile() { return SymbMapping(thesymb->thread); }

void DbSymbol::setScope(DbStatement* s) { thesymb->scope = rec(s); }

void DbSymbol::setIdentifier(const char* name) {
    // Each symbol owns its name (copies of symbols get their own).
    char* old = thesymb->name;
    // The new copy is made before the old name is freed, so the argument may be the symbol's own
    // present name or a part of it.
    thesymb->name = strdup(name != NULL ? name : "");
    free(old);
}

// The owner shares its word with the parameter list, so the answer is an owner just for kinds that
// do not keep parameters there.
DbSymbol* DbSymbol::owner() { return SymbMapping(SYMB_OWNER(thesymb)); }

DbSymbol* DbSymbol::nextField() { return SymbMapping(SYMB_NEXT_FIELD(thesymb)); }

DbSymbol* DbSymbol::firstParameter() { return SymbMapping(SYMB_PARAM_LIST(thesymb)); }

DbSymbol* DbSymbol::nextParameter() { return SymbMapping(SYMB_NEXT_PARAM(thesymb)); }

DbSymbol* DbSymbol::memberClass() { return SymbMapping(SYMB_MEMBER_CLASS(thesymb)); }

// Walks the symbol chain of the current file, whatever the scope of each symbol. The symbol itself
// is skipped by comparing records, so keeping its own name is no clash; with a NULL own, nothing
// is skipped. Without a current file the answer is 0.
int isNameOfOtherSymbol(const char* name, const DbSymbol* own) {
    file_obj* f = DbState::ofRun().pointer_on_file_proj;
    const void* self = own != NULL ? own->identity() : NULL;
    for (symb* s = f != NULL ? f->first_symb : NULL; s != NULL; s = s->thread)
        if (s != self && s->name != NULL && strcmp(name, s->name) == 0) return 1;
    return 0;
}

// Starting point for a walk over the file's symbols, continued with nextInFile until it gives
// NULL.
DbSymbol* firstSymbolOfCurrentFile() {
    file_obj* f = DbState::ofRun().pointer_on_file_proj;
    return f != NULL ? SymbMapping(f->first_symb) : NULL;
}

// ---------------------------------------------------------------------------
// Types

DbType::DbType(int variant) {
    if (!isATypeNode(variant)) {
        Message("Attempt to create a type node with a variant that is not", 0);
        variant = T_INT;
    }
    thetype = must_make<data_type>(newNode(variant));
    SetMappingInTableForType(thetype, this);
}

DbType::DbType(int variant, DbExpression* ranges, DbType* base) : DbType(variant) {
    // Parts passed as NULL are not written, so the word keeps what newNode put there.
    if (ranges != NULL) TYPE_RANGES(thetype) = ranges->record();
    if (base != NULL) TYPE_BASE_TYPE(thetype) = base->record();
}

DbType::DbType(int variant, DbSymbol* s) : DbType(variant) {
    if (s != NULL) TYPE_TYPE_SYMBOL(thetype) = s->record();
}

DbType::DbType(int variant, DbSymbol* firstField, DbStatement* decl) : DbType(variant) {
    if (decl != NULL) TYPE_DECLARATION(thetype) = decl->record();
    if (firstField != NULL) TYPE_FIRST_FIELD(thetype) = firstField->record();
}

DbType::DbType(data_type* node) : thetype(node) {
    SetMappingInTableForType(node, this);
    attach_attributes(GetMappingInTableForTypeAttribute(node), this);
}

DbType::~DbType() {
    detach_attributes(GetMappingInTableForTypeAttribute(thetype), this);
    RemoveFromTableType(this);
}

DbType* DbType::baseType() {
    // The kind is checked before the base type word is read, as not all kinds have one.
    // setBaseType and the accessors below do no such check, so their callers must know the kind.
    if (!hasTypeBaseType(thetype->variant)) return NULL;
    return TypeMapping(TYPE_BASE_TYPE(thetype));
}

void DbType::setBaseType(DbType* base) { TYPE_BASE_TYPE(thetype) = rec(base); }

DbExpression* DbType::dimensions() { return LlndMapping(TYPE_RANGES(thetype)); }

DbSymbol* DbType::typeName() { return SymbMapping(TYPE_TYPE_SYMBOL(thetype)); }

DbSymbol* DbType::firstField() { return SymbMapping(TYPE_FIRST_FIELD(thetype)); }

DbStatement* DbType::declaration() { return BfndMapping(TYPE_DECLARATION(thetype)); }

DbSymbol* DbType::nameSymbol() { return SymbMapping(thetype->name); }

const char* DbType::unparsedText() { return Tool_Unparse_Type(thetype, 0); }

// Yields a new record with its own wrapper, so changing the duplicate's own words leaves this type
// alone.
DbType* DbType::duplicate() { return TypeMapping(duplicateType(thetype)); }

int DbType::isEquivalent(DbType* other) {
    if (other == NULL) return 0;
    return isTypeEquivalent(thetype, other->record());
}

namespace {

DbType* int_type() { return TypeMapping(GetAtomicType(T_INT)); }

[[noreturn]] void bad_dereference(data_type* b) {
    // A NULL type is reported as variant -1.
    int variant = b != NULL ? b->variant : -1;
    if (b != NULL && b->variant == T_DESCRIPT)
        dbFailf("Error in getTrueType: <%d>, descriptor type %d", variant, TYPE_DECL_BITS(b));
    dbFailf("Error in getTrueType: <%d>", variant);
}

} // namespace

// Peels one layer per round until it meets a type it must not look through. follow says whether
// typedef names and references may be passed, stop can hold back single typedef names by returning
// nonzero, and mask says which descriptor bits count. The answer is the wrapper of an existing
// record, unless a descriptor had to be narrowed.
DbType* DbType::getTrueType(int mask, int follow, int (*stop)(const char*)) {
    DbType* t = this;
    for (;;) {
        data_type* r = t->record();
        switch (r->variant) {
            case T_DERIVED_TYPE: {
                if ((follow & TYPE_FOLLOW_TYPEDEFS) == 0) return t;
                symb* s = TYPE_TYPE_SYMBOL(r);
                if (s == NULL || s->type == NULL || (stop != NULL && stop(s->name) != 0)) return t;
                t = TypeMapping(s->type);
                break;
            }
            case T_REFERENCE:
                if ((follow & TYPE_FOLLOW_REFERENCES) == 0 || TYPE_BASE_TYPE(r) == NULL) return t;
                t = TypeMapping(TYPE_BASE_TYPE(r));
                break;
            case T_ARRAY:
                // An array with at least one dimension is a type of its own. One without
                // dimensions is passed through to its element type, or to int when none is
                // recorded.
                if (exprListLength(TYPE_RANGES(r)) >= 1) return t;
                if (TYPE_BASE_TYPE(r) == NULL) return int_type();
                t = TypeMapping(TYPE_BASE_TYPE(r));
                break;
            case T_DESCRIPT:
                // maskDescriptors calls back with the same arguments when it drops the descriptor,
                // so the peeling goes on beneath it.
                return t->maskDescriptors(mask, follow, stop);
            case T_POINTER: {
                // The sign of the count decides: positive is a real pointer and ends the search,
                // zero adds no level and is passed through, negative means that many dereferences
                // are still to be matched against levels below.
                int n = TYPE_INDIRECTION(r);
                if (n > 0 || TYPE_BASE_TYPE(r) == NULL) return t;
                if (n < 0) {
                    // A dereferenced pointer: find the type it points into. The
                    // pointee must be found whatever the caller follows, so
                    // typedef names and descriptor layers are seen through here,
                    // and an array without dimensions counts as one level.
                    data_type* p = r;
                    // Each round moves down to the next pointer or array and adds its levels until
                    // n is no longer negative. With n = -1 over a pointer of one level to char, n
                    // becomes 0 and the result is char. With n = -2 over a one-dimensional array
                    // of such pointers, the array brings n to -1 and the pointer to 0, again
                    // giving char.
                    do {
                        data_type* b = TYPE_BASE_TYPE(p);
                        while (b != NULL && (b->variant == T_DERIVED_TYPE || b->variant == T_DESCRIPT)) {
                            if (b->variant == T_DESCRIPT) {
                                b = TYPE_BASE_TYPE(b);
                                continue;
                            }
                            symb* s = TYPE_TYPE_SYMBOL(b);
                            // A typedef that names no type, or names itself, would leave nothing
                            // to dereference or loop for ever, so it ends in the error.
                            if (s == NULL || s->type == NULL || s->type == b) bad_dereference(b);
                            b = s->type;
                        }
                        if (b == NULL) bad_dereference(b);
                        if (b->variant == T_POINTER) {
                            // The inner pointer's count may be negative itself. Then n falls
                            // further, say from -1 to -2, and more levels are needed below.
                            n += TYPE_INDIRECTION(b);
                        } else if (b->variant == T_ARRAY) {
                            int d = exprListLength(TYPE_RANGES(b));
                            n += d > 0 ? d : 1;
                        } else {
                            bad_dereference(b);
                        }
                        p = b;
                    } while (n < 0);
                    // The levels are matched but the last pointer or array records no base type,
                    // so that pointer or array is the best answer there is.
                    if (TYPE_BASE_TYPE(p) == NULL) return TypeMapping(p);
                    t = TypeMapping(TYPE_BASE_TYPE(p));
                } else {
                    t = TypeMapping(TYPE_BASE_TYPE(r));
                }
                break;
            }
            default:
                return t;
        }
    }
}

DbType* DbType::maskDescriptors(int mask, int follow, int (*stop)(const char*)) {
    if (thetype->variant != T_DESCRIPT) return this;
    int bits = TYPE_DECL_BITS(thetype);
    // Keeps the bits the caller cares about. With bits 6, a mask of 6 returns this type, a mask of
    // 2 gives a copy with bits 2, and a mask of 1 leaves nothing, so the descriptor is dropped and
    // the search goes on beneath it.
    int m = bits & mask;
    if (m != 0) {
        if (m == bits) return this;
        // Other types and symbols may point to this record, so the bits are narrowed on a
        // duplicate. Each such call makes a new record, so compare results with isEquivalent and
        // not by pointer.
        DbType* copy = TypeMapping(duplicateType(thetype));
        TYPE_DECL_BITS(copy->record()) = m;
        return copy;
    }
    if (TYPE_BASE_TYPE(thetype) == NULL) return int_type();
    return TypeMapping(TYPE_BASE_TYPE(thetype))->getTrueType(mask, follow, stop);
}

DbType* DbTypeAtomic(int variant) { return TypeMapping(GetAtomicType(variant)); }

// These are DbTypeAtomic with the kind fixed. They go through TypeMapping as well, so they share
// the registered wrapper of the atomic type's record.
DbType* DbTypeInt() { return TypeMapping(GetAtomicType(T_INT)); }
DbType* DbTypeChar() { return TypeMapping(GetAtomicType(T_CHAR)); }
DbType* DbTypeFloat() { return TypeMapping(GetAtomicType(T_FLOAT)); }
DbType* DbTypeDouble() { return TypeMapping(GetAtomicType(T_DOUBLE)); }
DbType* DbTypeVoid() { return TypeMapping(GetAtomicType(T_VOID)); }
DbType* DbTypeBool() { return TypeMapping(GetAtomicType(T_BOOL)); }
DbType* DbTypeDefault() { return TypeMapping(GetAtomicType(T_DEFAULT)); }
DbType* DbTypeIDLOctet() { return TypeMapping(GetAtomicType(T_IDL_OCTET)); }
DbType* DbTypeIDLAny() { return TypeMapping(GetAtomicType(T_IDL_ANY)); }

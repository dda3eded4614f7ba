// Type queries, type equivalence, replacement of types inside symbols,
// expressions and statements, fields of structures and the instantiation of
// collection classes.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/db/db.h"
#include "pdb/lowlevel/duplicate.h"
#include "pdb/lowlevel/lowlevel_shared.h"
#include "pdb/lowlevel/query.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/types.h"

using namespace pdb_lowlevel;

namespace {

// One descriptor layer is looked through to reach a structure type.
data_type* through_descriptor(data_type* t) {
    // A second descriptor below the first is not removed, and NULL or a node that is no type is
    // handed back as it came.
    if (is_type(t) && t->variant == T_DESCRIPT) return TYPE_BASE_TYPE(t);
    return t;
}

// A replacement for a symbol's or an expression's type: r when the type is
// x itself, a changed copy when x lies inside the type's chain (the chain
// may be shared), else the type unchanged.
data_type* replaced_type(data_type* type, data_type* x, data_type* r) {
    if (type == NULL) return NULL;
    // The test is equivalence, not identity: with an int node as x, a different int node is
    // replaced as well.
    if (isTypeEquivalent(type, x)) return r;
    if (!is_type(type) || !lookForTypeInType(type, x)) return type;
    // If no copy can be made, the old type is kept, since changing the shared chain would reach
    // its other users.
    data_type* copy = duplicateType(type);
    if (copy == NULL) return type;
    // The copy's chain holds copies of the original's nodes, and a copied
    // structure node is not equivalent to x; so the place is found on the
    // original chain and the change made at the same place in the copy.
    for (data_type *o = type, *c = copy; o != NULL && c != NULL;
         o = TYPE_BASE_TYPE(o), c = TYPE_BASE_TYPE(c)) {
        // Both chains advance in step. For a pointer to an array of x, the first round sees the
        // array as base and moves on; the second finds x below the original array and writes r
        // below the copied one.
        if (!hasTypeBaseType(o->variant) || TYPE_BASE_TYPE(o) == NULL) break;
        if (isTypeEquivalent(TYPE_BASE_TYPE(o), x)) {
            TYPE_BASE_TYPE(c) = r;
            break;
        }
    }
    return copy;
}

int symbol_in_file(file_obj* f, symb* p) {
    for (symb* s = f != NULL ? f->first_symb : NULL; s != NULL; s = s->thread)
        if (s == p) return 1;
    return 0;
}

// Compares the pointer only; never follows it.
int is_database_symbol(symb* p) {
    // The current file is searched first. The other files of the open project follow, and the
    // current one is skipped there so that its symbols are not walked twice.
    DbState& db = DbState::ofRun();
    if (p == NULL) return 0;
    if (symbol_in_file(db.pointer_on_file_proj, p)) return 1;
    if (db.cur_proj != NULL)
        for (blob* b = db.cur_proj->file_list; b != NULL; b = b->next)
            if (cell_file(b) != db.pointer_on_file_proj && symbol_in_file(cell_file(b), p)) return 1;
    return 0;
}

// The symbol that names a type. A T_DERIVED_CLASS read from a database
// file keeps an int in that word; only one made by a collection
// instantiation holds a symbol there, so the word is taken as a symbol only
// when it is one of the database's.
symb* type_symbol(data_type* t) {
    symb* s = TYPE_TYPE_SYMBOL(t);
    // Searching the database means walking whole symbol lists, so it is done just for
    // T_DERIVED_CLASS; for other variants the word is used as it stands. Callers must be ready for
    // NULL.
    if (t->variant == T_DERIVED_CLASS && !is_database_symbol(s)) return NULL;
    return s;
}

// Symbol that an element of a declaration list declares.
symb* declared_symbol(llnd* element) {
    // An element may yield no node with a symbol, so callers have to test for NULL.
    llnd* node = giveLlSymbInDeclList(element);
    return node != NULL ? node->value.symbol : NULL;
}

// Bodies being worked on by replaceTypeUsedInStmt: functions that declare
// each other would otherwise recurse without end.
struct body_stack {
    bfnd* body;
    // The entry of the calling activation, or NULL for the outermost one. Entries live in the
    // frames of the callers, so they need no release and must not be kept after the return.
    body_stack* outer;
};

// Finds bodies on the active call path only. A body that was finished earlier is not remembered
// and is walked again if another path leads to it.
int on_stack(body_stack* stack, bfnd* body) {
    for (; stack != NULL; stack = stack->outer)
        if (stack->body == body) return 1;
    return 0;
}

void replace_type_used(symb* s, bfnd* body, data_type* x, data_type* r, body_stack* outer) {
    // A body already on the path is being handled by a caller further out, so turning back here
    // loses nothing and ends the recursion.
    if (body == NULL || on_stack(outer, body)) return;
    body_stack here = {body, outer};
    bfnd* last = getLastNodeOfStmt(body);
    // The symbol's own type and its parameters are treated first, which is why the loop below can
    // skip s when it meets it in a declaration.
    if (s != NULL) replaceTypeForSymb(s, x, r);
    replaceTypeInStmts(body, last, x, r);
    for (bfnd* t = body; t != NULL; t = t->thread) {
        int decl = isADeclBif(t->variant);
        // With a symbol, a declaration counts when it belongs to the body; without one, each
        // declaration up to the last statement counts.
        if (decl && (s == NULL || isInStmt(body, t))) {
            int n = declListLength(t->expr[0]);
            for (int i = 0; i < n; i++) {
                symb* v = declared_symbol(declListElement(t->expr[0], i));
                if (v == NULL || v == s) continue;
                replaceTypeForSymb(v, x, r);
                // Without a symbol the work stays within the given statements, and the bodies of
                // declared functions are not entered.
                if (s == NULL) continue;
                bfnd* vbody = getBodyOfSymb(v);
                // A body nested in this one is covered by the present walk already, so the
                // recursion is kept for bodies that lie elsewhere.
                if (vbody != NULL && vbody != body && !isInStmt(body, vbody))
                    replace_type_used(v, vbody, x, r, &here);
            }
        }
        // The test stands at the end of the loop so that the last statement itself is still
        // processed.
        if (t == last) break;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Atomic types and base chains

data_type* GetAtomicType(int variant) {
    // A variant that is no type at all and a type that is not atomic are refused alike, with a
    // warning and NULL. A valid variant with no node in the file gives NULL silently.
    if (!isATypeNode(variant) || !isAtomicType(variant)) {
        Message("Misuse of GetAtomicType", 0);
        return NULL;
    }
    if (DbState::ofRun().pointer_on_file_proj == NULL) return NULL;
    // The first match in list order wins, so repeated calls give the same node even when the file
    // holds several of that variant.
    for (data_type* t = DbState::ofRun().pointer_on_file_proj->first_type; t != NULL; t = t->thread)
        if (t->variant == variant) return t;
    return NULL;
}

// Returns the innermost node reached, which is t itself when nothing lies below it. A pointer
// still without a base is returned as such, and addToBaseTypeList relies on this to find the open
// end.
data_type* lookForInternalBasetype(data_type* t) {
    while (is_type(t)) {
        data_type* next;
        // T_COLLBASE is tested first because its inner type is stored in the second-type word and
        // not in the base-type word.
        if (t->variant == T_COLLBASE)
            next = TYPE_SECOND_TYPE(t);
        else if (hasTypeBaseType(t->variant))
            next = TYPE_BASE_TYPE(t);
        else
            break;
        if (next == NULL) break;
        t = next;
    }
    return t;
}

data_type* lookForTypeDescript(data_type* t) {
    while (is_type(t)) {
        // The outermost descriptor is returned, which can be t itself. If the chain ends without
        // one the result is NULL, unlike lookForInternalBasetype, which returns the end of the
        // chain.
        if (t->variant == T_DESCRIPT) return t;
        if (t->variant == T_COLLBASE)
            t = TYPE_SECOND_TYPE(t);
        else if (hasTypeBaseType(t->variant))
            t = TYPE_BASE_TYPE(t);
        else
            break;
    }
    return NULL;
}

// Alternates two steps until neither gets further: down the base chain, then from a type name to
// the type it stands for. With rp naming a pointer to real and real naming double, two rounds lead
// to the double node.
data_type* FollowTypeBaseAndDerived(data_type* t) {
    while (is_type(t) && !isAtomicType(t->variant)) {
        t = lookForInternalBasetype(t);
        if (!is_type(t) || !hasTypeSymbol(t->variant)) break;
        symb* name = type_symbol(t);
        // A nameless type or a name without a type ends the walk at the present node. A name whose
        // type is this very node would otherwise keep the loop running for ever.
        if (name == NULL || name->type == NULL || name->type == t) break;
        t = name->type;
    }
    return t;
}

// Hangs base at the inner end of t's chain and returns the head t. NULL with both arguments given
// means that the chain had no place for it. The node is changed in place, so other users of the
// chain see the new base too.
data_type* addToBaseTypeList(data_type* base, data_type* t) {
    if (t == NULL) return base;
    if (base == NULL) return t;
    data_type* inner = lookForInternalBasetype(t);
    // Only a node with a base-type word can take the base; writing it into
    // an atomic or structure type would overwrite one of its own words.
    if (!is_type(inner) || (inner->variant != T_COLLBASE && !hasTypeBaseType(inner->variant))) {
        Message("error in addToBaseTypeList", 0);
        return NULL;
    }
    if (inner->variant == T_COLLBASE)
        TYPE_SECOND_TYPE(inner) = base;
    else
        TYPE_BASE_TYPE(inner) = base;
    return t;
}

int getTypeNumDimension(data_type* t) {
    // Only arrays and atomic types keep an expression in this word.
    if (!is_type(t) || (t->variant != T_ARRAY && !isAtomicType(t->variant))) return 0;
    int n = 0;
    // Each cell is one dimension, whatever its expression; an array without a list has 0.
    for (llnd* cell = TYPE_RANGES(t); cell != NULL; cell = cell->operand2) n++;
    return n;
}

// Looks at the node itself. A derived type that names int is not followed and gives 0.
int isIntegerType(data_type* t) { return t != NULL && t->variant == T_INT; }

int pointerType(data_type* t) { return is_type(t) && isPointerType(t->variant); }

// A variable whose type is a name for an array type gives 0, because names are not resolved here.
int arraySymbol(symb* s) { return s != NULL && s->type != NULL && s->type->variant == T_ARRAY; }

int isElementType(data_type* t) {
    if (t == NULL || t->variant != T_DERIVED_TYPE) return 0;
    // The word can be read as a symbol directly, since the variant has just been checked; the
    // doubt that type_symbol deals with concerns T_DERIVED_CLASS.
    symb* name = TYPE_TYPE_SYMBOL(t);
    return name != NULL && name->name != NULL && strcmp(name->name, "ElementType") == 0;
}

data_type* getDerivedTypeWithName(const char* name) {
    if (name == NULL || DbState::ofRun().pointer_on_file_proj == NULL) return NULL;
    // Only the current file is searched, and of several derived types with the same name the first
    // in the list is returned.
    for (data_type* t = DbState::ofRun().pointer_on_file_proj->first_type; t != NULL; t = t->thread) {
        if (t->variant != T_DERIVED_TYPE) continue;
        symb* s = TYPE_TYPE_SYMBOL(t);
        if (s != NULL && s->name != NULL && strcmp(s->name, name) == 0) return t;
    }
    return NULL;
}

int sameName(symb* a, symb* b) {
    // A symbol without a name matches nothing, not even itself, so callers that accept identical
    // symbols compare the pointers first.
    return a != NULL && b != NULL && a->name != NULL && b->name != NULL && strcmp(a->name, b->name) == 0;
}

// ---------------------------------------------------------------------------
// Equivalence

int isTypeEquivalent(data_type* a, data_type* b) {
    // Walks both types in step, one layer per round, until a difference or a final layer decides.
    for (;;) {
        // Structure types can be equivalent through this test alone, as no later step accepts two
        // different structure nodes. It also makes two missing element types of equally named
        // collections agree.
        if (a == b) return 1;
        if (a == NULL || b == NULL) return 0;
        if (!isATypeNode(a->variant)) {
            Message("isTypeEquivalent; arg1 Not a type node", 0);
            return 0;
        }
        if (!isATypeNode(b->variant)) {
            Message("isTypeEquivalent; arg2 Not a type node", 0);
            return 0;
        }
        int v = a->variant;
        if (v != b->variant) return 0;
        // The variant settles it for atomic types. Their ranges are not compared, so a different
        // length makes no difference.
        if (isAtomicType(v)) return 1;
        // Array ranges are not compared either: arrays of 10 and of 20 ints are equivalent. If
        // only a has a base, b becomes NULL and the next round answers 0.
        if (hasTypeBaseType(v) && TYPE_BASE_TYPE(a) != NULL) {
            a = TYPE_BASE_TYPE(a);
            b = TYPE_BASE_TYPE(b);
            continue;
        }
        if (v == T_DERIVED_COLLECTION) {
            symb *sa = TYPE_TYPE_SYMBOL(a), *sb = TYPE_TYPE_SYMBOL(b);
            // Identical symbols pass even when they have no name, which sameName would refuse. The
            // element types are then compared in the next round.
            if (sa == NULL || sb == NULL || (sa != sb && !sameName(sa, sb))) return 0;
            a = TYPE_SECOND_TYPE(a);
            b = TYPE_SECOND_TYPE(b);
            continue;
        }
        if (!hasTypeSymbol(v)) return 0;
        symb *sa = type_symbol(a), *sb = type_symbol(b);
        // Neither class type has a symbol, so the stored ints decide: 3 and 3 match, 3 and 5 do
        // not, and two zeros do not count as a match. If just one has a symbol, the next test
        // answers 0.
        if (v == T_DERIVED_CLASS && sa == NULL && sb == NULL)
            return a->payload[0].i != 0 && a->payload[0].i == b->payload[0].i;
        if (sa == NULL || sb == NULL) return 0;
        return sa == sb || sameName(sa, sb);
    }
}

// ---------------------------------------------------------------------------
// Replacement

namespace {

// The node of t's base chain whose base type is equivalent to x, or NULL; a
// node of the chain that is no type is reported with the caller's message.
data_type* link_above(data_type* t, data_type* x, const char* fault) {
    // The node above the match is returned, not the match itself, because a replacement has to
    // write into that node's base-type word. t as a whole is not compared with x, so callers
    // handle that case themselves.
    for (data_type* cur = t; cur != NULL;) {
        if (!is_type(cur)) {
            Message(fault, 0);
            return NULL;
        }
        if (!hasTypeBaseType(cur->variant)) return NULL;
        data_type* base = TYPE_BASE_TYPE(cur);
        if (base == NULL) return NULL;
        if (!is_type(base)) {
            Message(fault, 0);
            return NULL;
        }
        if (isTypeEquivalent(base, x)) return cur;
        cur = base;
    }
    return NULL;
}

} // namespace

int lookForTypeInType(data_type* t, data_type* x) {
    // A chain with a broken node gives 0 as well, so the message is the only sign that tells it
    // from a plain miss.
    return link_above(t, x, "lookForTypeInType; arg1 Not a type node") != NULL;
}

int replaceTypeInType(data_type* t, data_type* x, data_type* r) {
    data_type* cur = link_above(t, x, "replaceTypeInType; arg1 Not a type node");
    if (cur == NULL) return 0;
    // Changes the chain in place, so all users of this node see r. Where a chain may be shared,
    // replaced_type works on a copy instead. Only the outermost match is changed.
    TYPE_BASE_TYPE(cur) = r;
    return 1;
}

// Does nothing when an argument is NULL. Otherwise x is checked before s, so with both wrong the
// message is the one about the type.
void replaceTypeForSymb(symb* s, data_type* x, data_type* r) {
    if (s == NULL || x == NULL || r == NULL) return;
    if (!is_type(x)) {
        Message(" not a type node in replaceTypeForSymb", 0);
        return;
    }
    if (!is_symbol(s)) {
        Message(" not a symbol node in replaceTypeForSymb", 0);
        return;
    }
    s->type = replaced_type(s->type, x, r);
    // The recursion also treats the parameters of a parameter that is itself function-like.
    if (is_function_like(s->variant))
        for (symb* p = SYMB_PARAM_LIST(s); p != NULL; p = SYMB_NEXT_PARAM(p)) replaceTypeForSymb(p, x, r);
}

void replaceTypeInExpression(llnd* e, data_type* x, data_type* r) {
    if (e == NULL || x == NULL || r == NULL) return;
    if (!is_type(x) || !is_type(r)) {
        Message(" not a type node in replaceTypeInExpression", 0);
        return;
    }
    // Following operand2 in a loop keeps a long list from deepening the recursion, which grows
    // only along operand1.
    for (llnd* n = e; n != NULL; n = n->operand2) {
        n->type = replaced_type(n->type, x, r);
        // Some node kinds store a number in operand1, and taking it for a pointer would read
        // arbitrary memory.
        if (!llnd_operand1_is_int(n)) replaceTypeInExpression(n->operand1, x, r);
    }
}

// The range includes last. With last NULL or not on the thread after first, the walk goes on to
// the end of the thread.
void replaceTypeInStmts(bfnd* first, bfnd* last, data_type* x, data_type* r) {
    for (bfnd* s = first; s != NULL; s = s->thread) {
        for (int i = 0; i < 3; i++) replaceTypeInExpression(s->expr[i], x, r);
        if (s == last) break;
    }
}

void replaceTypeUsedInStmt(symb* s, bfnd* body, data_type* x, data_type* r) {
    // The chain of active bodies starts empty here and is extended by the recursion.
    replace_type_used(s, body, x, r, NULL);
}

// ---------------------------------------------------------------------------
// Fields and structure declarations

symb* getClassNextFieldOrMember(symb* f) {
    // The link to follow depends on the kind of the present element, so a list that mixes fields
    // and member functions must be walked through this function and not by a single link word.
    if (f == NULL) return NULL;
    if (f->variant == FIELD_SYMB) return SYMB_NEXT_FIELD(f);
    if (f->variant == MEMBER_FUNC_SYMB) return SYMB_NEXT_MEMBER(f);
    return f->next_symb;
}

int lenghtOfFieldListForType(data_type* t) {
    if (!is_structure_like(t)) return 0;
    int n = 0;
    // Member functions in the list are counted along with the data fields.
    for (symb* f = TYPE_FIRST_FIELD(t); f != NULL; f = getClassNextFieldOrMember(f)) n++;
    return n;
}

symb* GetThOfFieldListForType(data_type* t, int i) {
    if (!is_structure_like(t) || i < 1) return NULL;
    symb* f = TYPE_FIRST_FIELD(t);
    // Position 3 means two steps from the first field. Running off the end leaves f NULL, which is
    // then the result.
    for (int k = 1; f != NULL && k < i; k++) f = getClassNextFieldOrMember(f);
    return f;
}

int lenghtOfFieldList(symb* s) {
    // The symbol can be the structure's tag or a variable whose type is the structure node,
    // directly or behind one descriptor. A variable typed by a tag name is not resolved and gives
    // 0.
    return s != NULL ? lenghtOfFieldListForType(through_descriptor(s->type)) : 0;
}

symb* GetThOfFieldList(symb* s, int i) {
    return s != NULL ? GetThOfFieldListForType(through_descriptor(s->type), i) : NULL;
}

symb* getFieldOfStructWithName(const char* name, data_type* d) {
    if (name == NULL || !is_type(d) || d->variant != T_DERIVED_TYPE) return NULL;
    symb* tag = TYPE_TYPE_SYMBOL(d);
    if (tag == NULL) return NULL;
    data_type* st = through_descriptor(tag->type);
    symb* first = is_structure_like(st) ? TYPE_FIRST_FIELD(st) : NULL;
    // The message covers a tag without a structure type as well as a structure with no fields. A
    // name that is not among existing fields gives NULL without a message.
    if (first == NULL) {
        Message("did not find the first field\n", 0);
        return NULL;
    }
    for (symb* f = first; f != NULL; f = getClassNextFieldOrMember(f))
        if (f->name != NULL && strcmp(f->name, name) == 0) return f;
    return NULL;
}

// Returns the element that was last before the call, not the head and not f. The links of f are
// left alone, so whatever already follows f joins the list with it.
symb* addSymbToFieldList(symb* first, symb* f) {
    if (first == NULL || f == NULL) return NULL;
    symb* last = first;
    for (symb* next = getClassNextFieldOrMember(last); next != NULL; next = getClassNextFieldOrMember(last))
        last = next;
    // The link word is chosen by the variant of the element in front, because
    // getClassNextFieldOrMember reads it by that variant too.
    if (last->variant == FIELD_SYMB)
        SYMB_NEXT_FIELD(last) = f;
    else
        SYMB_NEXT_MEMBER(last) = f;
    // For elements that are neither field nor member function this is the link that the list walk
    // reads, so it must be set as well.
    last->next_symb = f;
    return last;
}

symb* getFirstFieldOfStruct(bfnd* d) {
    if (d == NULL || !isABifNode(d->variant)) return NULL;
    if (!isAStructDeclBif(d->variant) && !isAUnionDeclBif(d->variant) && !isAEnumDeclBif(d->variant))
        return NULL;
    // Reads the statements below the declaration, not the type's field list. Children without a
    // statement or a declared symbol are passed over until one yields a symbol.
    for (blob* b = d->child_list1; b != NULL; b = b->next) {
        if (b->stmt == NULL) continue;
        symb* s = declared_symbol(b->stmt->expr[0]);
        if (s != NULL) return s;
    }
    return NULL;
}

// Resolves names and base types first, so a pointer to a named structure leads to the structure's
// declaration too. A structure type with no declaration set gives NULL without the message.
bfnd* getObjectStmt(symb* s) {
    if (s == NULL) return NULL;
    data_type* t = FollowTypeBaseAndDerived(s->type);
    if (is_type(t) && (isStructType(t->variant) || isEnumType(t->variant) || isUnionType(t->variant)))
        return TYPE_DECLARATION(t);
    Message("unexpected class/struct constructs", 0);
    return NULL;
}

symb* doesClassInherit(bfnd* c) {
    if (c == NULL) return NULL;
    llnd* list = c->expr[1];
    if (list == NULL) return NULL;
    llnd* first = list;
    // The base may stand alone or in a list, and both forms are accepted. More than one list cell
    // causes a warning, but the first base is still the answer.
    if (list->variant == EXPR_LIST) {
        if (list->operand2 != NULL) Message("Multiple inheritance not allowed", c->line);
        first = list->operand1;
    }
    return declared_symbol(first);
}

symb* lookForNameInParamList(symb* f, const char* name) {
    // Symbols that are not function-like are refused before the parameter word is read.
    if (f == NULL || name == NULL || !is_function_like(f->variant)) return NULL;
    for (symb* p = SYMB_PARAM_LIST(f); p != NULL; p = SYMB_NEXT_PARAM(p))
        if (p->name != NULL && strcmp(p->name, name) == 0) return p;
    return NULL;
}

// ---------------------------------------------------------------------------
// Collections

data_type* createDerivedCollectionType(symb* c, data_type* e) {
    // A new node is made on each call, with no search for an equal one. Comparison still works,
    // because isTypeEquivalent goes by the collection's name and the element type.
    data_type* t = (data_type*)newNode(T_DERIVED_COLLECTION);
    if (t == NULL) return NULL;
    TYPE_TYPE_SYMBOL(t) = c;
    TYPE_SECOND_TYPE(t) = e;
    return t;
}

// Makes a copy of the collection class for one element type and returns the copy's statement. The
// steps build on each other: copy the class, rename it, give it symbols of its own, then replace
// types. A missing collection symbol or placeholder gives NULL, while an unsuitable element type
// ends the run.
bfnd* LibcreateCollectionWithType(data_type* coll, data_type* elem) {
    if (coll == NULL || elem == NULL) return NULL;
    symb* cs = is_type(coll) && hasTypeSymbol(coll->variant) ? type_symbol(coll) : NULL;
    data_type* et = getDerivedTypeWithName("ElementType");
    if (cs == NULL || et == NULL) {
        Message("internal error in libcreatecollectionwithtype", 0);
        return NULL;
    }
    symb* ec = elem->variant == T_DERIVED_TYPE ? TYPE_TYPE_SYMBOL(elem) : NULL;
    // dbFail ends the run, so the checks and steps below can use ec without testing it again.
    if (ec == NULL) dbFail("The element type must be a class type-1");
    if (ec->type == NULL) dbFail("The element type must be a class type-2");
    if (ec->type->variant != T_CLASS && ec->type->variant != TYPE_579)
        dbFail("The element type must be a class type-3");

    symb* k = duplicateSymbolLevel2(cs);
    if (k == NULL) {
        Message("internal error in LibcreateCollectionWithType", 0);
        return NULL;
    }
    const char* own = k->name != NULL ? k->name : "";
    const char* el = ec->name != NULL ? ec->name : "";
    // The 3 covers two underscores and the closing zero: List and Point need 4 + 5 + 3 = 12 bytes
    // for List__Point.
    size_t n = strlen(own) + strlen(el) + 3;
    char* name = (char*)must_realloc(NULL, n, 1);
    snprintf(name, n, "%s__%s", own, el);
    // The old name is released only now, because own may point to it and was still read while the
    // new name was put together.
    free(k->name);
    k->name = name;

    bfnd* body = getBodyOfSymb(k);
    // The copy needs its own symbols before any type is replaced; otherwise the next step would
    // change symbols that the original class still uses. The new name is already set, and the old
    // one is handed over separately.
    duplicateAllSymbolDeclaredInStmt(k, body, cs->name);
    replaceTypeUsedInStmt(k, body, et, elem);
    data_type* instance = (data_type*)newNode(T_DERIVED_CLASS);
    if (instance != NULL) {
        TYPE_TYPE_SYMBOL(instance) = k;
        // Mentions of the collection with the placeholder as element become the new class type.
        // The search type is built with et, not elem, because the first replacement writes
        // base-type words and leaves the second-type word of such a node as it was.
        replaceTypeUsedInStmt(k, body, createDerivedCollectionType(cs, et), instance);
    }
    return body;
}

// Accepts NULL, so LibfirstElementMethod can pass on the result of declared_symbol without a test
// of its own.
int LibisMethodOfElement(symb* s) { return s != NULL && (s->attr & 0x80) != 0; }

bfnd* LibfirstElementMethod(bfnd* c) {
    if (c == NULL) return NULL;
    bfnd* last = getLastNodeOfStmt(c);
    // The statement has nothing inside it, so there is no declaration to look at.
    if (last == c) return NULL;
    for (bfnd* t = c->thread; t != NULL; t = t->thread) {
        // The thread also runs through nested statements. Comparing the parent keeps to
        // declarations directly in the class and leaves out those inside its member functions.
        if (t->control_parent == c && isADeclBif(t->variant)) {
            int n = declListLength(t->expr[0]);
            // One marked symbol anywhere in the list is enough, and the result is the whole
            // declaration statement, not the symbol.
            for (int i = 0; i < n; i++)
                if (LibisMethodOfElement(declared_symbol(declListElement(t->expr[0], i)))) return t;
        }
        if (t == last) break;
    }
    return NULL;
}

// Template unparser engine: template table and its loading, the output
// buffer, the flag store, %IF conditions and indentation.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/unparse/unparse_internal.h"

struct unparse_template_entry TemplateTable[VARIANT_TABLE_SIZE];
int LoadedTemplateSet = 0;

namespace {

// Makes room for `more` characters and the terminating 0 behind the text.
bool reserve(size_t more) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    size_t need = (size_t)u.UnparseBufferLength + more + 1;
    if (u.UnparseBuffer != NULL && need <= u.UnparseBufferCapacity) return true;
    size_t cap = u.UnparseBufferCapacity ? u.UnparseBufferCapacity : (size_t)UNPARSE_BUFFER_INITIAL;
    while (cap < need) {
        if (cap > ((size_t)1 << 30)) return false; // beyond any sensible text; refuse rather than overflow
        cap *= 2;
    }
    // The first buffer comes zeroed from the allocator (fresh pages, not
    // written over here).
    char* grown = u.UnparseBuffer == NULL ? (char*)calloc(cap, 1) : (char*)realloc(u.UnparseBuffer, cap);
    if (grown == NULL) return false;
    if (u.UnparseBuffer != NULL) memset(grown + u.UnparseBufferCapacity, 0, cap - u.UnparseBufferCapacity);
    u.UnparseBuffer = grown;
    u.UnparseBufferStart = grown;
    u.UnparseBufferCapacity = cap;
    return true;
}

void touched(size_t bytes) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    if (bytes > u.UnparseBufferTouched) u.UnparseBufferTouched = bytes;
}

// The buffer must exist before any text is started.
void ensure_buffer(void) {
    if (!reserve(0) && UnparseEngineState::ofRun().UnparseBuffer == NULL) {
        dbFail("No memory for the unparse buffer");
    }
}

// Only the entries in use are cleared: a new flag sets its own name and
// value, and clearing the whole store made every reset of the unparser cost
// more than the text it wrote. A stack keeps its memory for the next text.
void clear_flags(void) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    for (int i = 0; i < u.FlagCount; i++) {
        u.FlagNames[i][0] = 0;
        u.FlagValues[i].clear();
    }
    u.FlagCount = 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Loading and resets

int unparse_fortran_project(void) { return Check_Lang_Fortran(DbState::ofRun().cur_proj) != 0; }

const char* unparse_template_for(int variant) {
    if (variant < 0 || variant >= VARIANT_TABLE_SIZE) return NULL;
    return TemplateTable[variant].text;
}

void Init_Unparser(void) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    int wanted = unparse_fortran_project() ? 2 : 1;
    if (LoadedTemplateSet != wanted) {
        const struct unparse_template_row* rows = wanted == 1 ? CTemplateSet : FortranTemplateSet;
        int count = wanted == 1 ? CTemplateSetSize : FortranTemplateSetSize;
        for (int i = 0; rows != NULL && i < count; i++) {
            int v = rows[i].variant;
            if (v < 0 || v >= VARIANT_TABLE_SIZE) continue;
            // The other set's text of the variant goes with the switch.
            free(TemplateTable[v].text);
            TemplateTable[v].text = create_unp_str(rows[i].text);
            TemplateTable[v].handler = NULL;
        }
        LoadedTemplateSet = wanted;
    }
    // A run set up for Fortran starts at the first level of the statement
    // field.
    if (u.setUpFor != wanted) {
        if (wanted == 2) u.TabLevel = 1;
        u.setUpFor = wanted;
    }
    clear_flags();
    ensure_buffer();
    u.UnparseBufferLength = 0;
    u.UnparseBufferStart = u.UnparseBuffer;
    // Only what a text reached can be other than zero: clearing the whole
    // buffer cost more than some runs' texts.
    memset(u.UnparseBuffer, 0, u.UnparseBufferTouched);
    u.UnparseBufferTouched = 0;
}

void Reset_Unparser2(int n) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    clear_flags();
    ensure_buffer();
    u.UnparseBufferLength = 0;
    u.UnparseBufferStart = u.UnparseBuffer;
    if (n < 0) n = 0;
    if ((size_t)n > u.UnparseBufferCapacity) n = (int)u.UnparseBufferCapacity;
    memset(u.UnparseBuffer, 0, (size_t)n);
    u.UnparseBuffer[0] = 0;
}

void Reset_Unparser(void) { Reset_Unparser2(UNPARSE_BUFFER_INITIAL); }

// ---------------------------------------------------------------------------
// Appending

static int put_bytes(const char* s, size_t n) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    if (!reserve(n)) {
        Message("Unparse Buffer Full", 0);
        return 0;
    }
    memcpy(u.UnparseBuffer + u.UnparseBufferLength, s, n);
    u.UnparseBufferLength += (int)n;
    u.UnparseBuffer[u.UnparseBufferLength] = 0;
    touched((size_t)u.UnparseBufferLength + 1);
    return 1;
}

int BufPutChar(int c) {
    char ch = (char)c;
    return put_bytes(&ch, 1);
}

int BufPutString(const char* s, int n) {
    if (s == NULL) {
        Message("Null String in BufPutString", 0);
        return 0;
    }
    size_t len = strlen(s);
    if (n > 0 && (size_t)n < len) len = (size_t)n;
    return put_bytes(s, len);
}

int BufPutInt(int v) {
    char text[16];
    snprintf(text, sizeof text, "%d", v);
    return put_bytes(text, strlen(text));
}

char* create_unp_str(const char* s) {
    if (s == NULL) return NULL;
    size_t len = strlen(s);
    char* copy = (char*)xmalloc(len + 1);
    if (copy == NULL) return NULL;
    memset(copy, 0, len + 1);
    memcpy(copy, s, len);
    return copy;
}

char* alloc_str(int n) {
    if (n <= 0) return NULL;
    char* p = (char*)xmalloc((size_t)n + 1);
    if (p != NULL) memset(p, 0, (size_t)n + 1);
    return p;
}

void unparse_separate_tokens(int start) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    if (start <= 0 || start >= u.UnparseBufferLength) return;
    if (!c_tokens_join((unsigned char)u.UnparseBuffer[start - 1], (unsigned char)u.UnparseBuffer[start]))
        return;
    if (!reserve(1)) {
        Message("Unparse Buffer Full", 0);
        return;
    }
    memmove(u.UnparseBuffer + start + 1, u.UnparseBuffer + start,
            (size_t)(u.UnparseBufferLength - start) + 1);
    u.UnparseBuffer[start] = ' ';
    u.UnparseBufferLength++;
    touched((size_t)u.UnparseBufferLength + 1);
}

int unparse_word_at(const char* t, const char* word) {
    size_t n = strlen(word);
    return strncmp(t, word, n) == 0 ? (int)n : 0;
}

// ---------------------------------------------------------------------------
// Indentation

void unparse_put_tab(void) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    if (u.TabLevel <= 0) return;
    if (unparse_fortran_project()) {
        for (int i = 0; i < 6; i++) {
            if (u.HasLabel == 0) BufPutChar(' ');
            u.HasLabel /= 10;
        }
    } else {
        BufPutString("      ", 0);
    }
    for (int level = 2; level <= u.TabLevel; level++) BufPutString("   ", 0);
}

// ---------------------------------------------------------------------------
// Flags

int unparse_flag_index(const char* t, int* pos, char* name_out) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    int p = *pos;
    if (t[p] == '(') p++;
    int start = p;
    while (t[p] != 0 && t[p] != ')') p++;
    int len = p - start;
    if (len > UNPARSE_FLAG_NAME_SIZE - 1)
        len = UNPARSE_FLAG_NAME_SIZE - 1; // longer names compare by their first 255 characters
    memcpy(name_out, t + start, (size_t)len);
    name_out[len] = 0;
    if (t[p] == ')') p++;
    *pos = p;
    for (int i = 0; i < u.FlagCount; i++)
        if (strcmp(u.FlagNames[i], name_out) == 0) return i;
    return -1;
}

int Treat_Flag(const char* t, int* pos, int delta) {
    UnparseEngineState& u = UnparseEngineState::ofRun();
    char name[UNPARSE_FLAG_NAME_SIZE];
    int i = unparse_flag_index(t, pos, name);
    if (i >= 0) {
        u.FlagValues[i].back() += delta;
        return 1;
    }
    if (u.FlagCount >= UNPARSE_MAX_FLAGS) {
        Message("Too many flags in unparse templates; flag ignored", 0);
        return 0;
    }
    i = u.FlagCount++;
    strcpy(u.FlagNames[i], name);
    u.FlagValues[i].assign(1, delta);
    return 1;
}

int PushPop_Flag(const char* t, int* pos, int delta) {
    char name[UNPARSE_FLAG_NAME_SIZE];
    int i = unparse_flag_index(t, pos, name);
    if (i < 0) return 0;
    std::vector<int>& stack = UnparseEngineState::ofRun().FlagValues[i];
    if (delta > 0) {
        stack.push_back(0);
    } else {
        stack.back() = 0;
        if (stack.size() > 1) // level 0 stays
            stack.pop_back();
    }
    return 1;
}

int Get_Flag_val(const char* t, int* pos) {
    char name[UNPARSE_FLAG_NAME_SIZE];
    int i = unparse_flag_index(t, pos, name);
    return i < 0 ? 0 : UnparseEngineState::ofRun().FlagValues[i].back();
}

// ---------------------------------------------------------------------------
// Conditions

int GetComp(const char* c, int* pos) {
    if (c[*pos] == '=' && c[*pos + 1] == '=') {
        *pos += 2;
        return 0;
    }
    if (c[*pos] == '!' && c[*pos + 1] == '=') {
        *pos += 2;
        return 1;
    }
    Message(" *** Unknown comparison operator in %IF (condition) *** ", 0);
    return -1;
}

void unparse_read_strcst(const char* c, int* pos, struct CondOperand* out) {
    int p = *pos;
    while (c[p] == ' ') p++;
    char quote = c[p];
    if (quote != '\'') Message(" *** Missing \"'\" after %STRCST *** ", 0);
    if (quote != 0) p++;
    int start = p;
    while (c[p] != 0 && c[p] != quote) p++;
    // A copy keeps the operand terminated at its quote. The two operands of
    // one condition are alive together, so the copies take turns in two
    // slots.
    static char* slots[2] = {NULL, NULL};
    static int turn = 0;
    turn ^= 1;
    free(slots[turn]);
    char* last = slots[turn] = (char*)malloc((size_t)(p - start) + 1);
    if (last != NULL) {
        memcpy(last, c + start, (size_t)(p - start));
        last[p - start] = 0;
    }
    if (c[p] != 0) p++;
    out->kind = 1;
    out->text = last != NULL ? last : "";
    *pos = p;
}

// Scans from p (inside a %IF text) to behind the matching %ENDIF, or behind
// a %ELSE of the same level when else_too; returns the new position.
static int skip_branch(const char* c, int p, bool else_too) {
    int depth = 1;
    while (c[p] != 0) {
        if (c[p] != '%') {
            p++;
            continue;
        }
        if (c[p + 1] == '%') {
            p += 2;
            continue;
        }
        p++;
        if (unparse_word_at(c + p, "IF")) {
            depth++;
            p += 2;
        } else if (unparse_word_at(c + p, "ENDIF")) {
            p += 5;
            if (--depth == 0) return p;
        } else if (else_too && unparse_word_at(c + p, "ELSE")) {
            p += 4;
            if (depth == 1) return p;
        }
    }
    return p;
}

// A false then-text ends at its %ELSE or %ENDIF.
static int skip_false_branch(const char* c, int p) { return skip_branch(c, p, true); }

int SkipToEndif(const char* c) { return skip_branch(c, 0, false); }

static void read_operand_safely(const char* c, int* pos, void* node, unparse_operand_reader read,
                                struct CondOperand* out) {
    out->kind = 0;
    out->text = NULL;
    out->value = 0;
    read(c, pos, node, out);
    if (out->kind == 1 && out->text == NULL)
        out->text = ""; // an operand without text compares as the empty text
}

int unparse_eval_condition(const char* c, void* node, unparse_operand_reader read, int which) {
    int p = 0;
    while (c[p] == ' ') p++;
    if (c[p] != '(') {
        Message(" *** Missing (condition) after %IF *** ", 0);
        return 0;
    }
    p++;
    while (c[p] == ' ') p++;
    struct CondOperand a, b;
    read_operand_safely(c, &p, node, read, &a);
    while (c[p] == ' ') p++;
    int comp = GetComp(c, &p);
    while (c[p] == ' ') p++;
    read_operand_safely(c, &p, node, read, &b);
    while (c[p] == ' ') p++;
    if (c[p] != ')') {
        Message(" *** Missing ')' after %IF (condition *** ", 0);
        return (which == 2 && c[p] != 0) ? p + 1 : p;
    }
    p++;
    if (a.kind == 0 || a.kind != b.kind || comp == -1) {
        char text[64];
        snprintf(text, sizeof text, " *** Error in condition for %%IF command *** %d", which);
        Message(text, 0);
        return p;
    }
    bool equal = a.kind == 1 ? strcmp(a.text, b.text) == 0 : a.value == b.value;
    bool truth = comp == 0 ? equal : !equal;
    if (truth) return p;
    return skip_false_branch(c, p);
}

// The Fortran template set is defined with its rows in
// fortran_template_set.cpp.

// Strings, source locations, ranges and tokens: the part of the layer
// (cindex.h says why it exists) that tells c2pdb where things are written.
// Every location, extent and token of every cursor is in the dumps that
// scripts/same-cursors and c2pdb_cindex_oracle compare with the shared
// library's, so a change here shows there at once.
#include "cindex.h"

#include "clang/Lex/Lexer.h"
#include "clang/Lex/Preprocessor.h"

#include <stdlib.h>
#include <string.h>

using namespace clang;

namespace cindex {

// private_flags 1: the text is the string's own, freed by
// clang_disposeString; 0: nothing to free.
CXString make_string(const std::string& s) {
    char* p = static_cast<char*>(malloc(s.size() + 1));
    memcpy(p, s.data(), s.size());
    p[s.size()] = 0;
    CXString r;
    r.data = p;
    r.private_flags = 1;
    return r;
}

CXString null_string() {
    CXString r;
    r.data = nullptr;
    r.private_flags = 0;
    return r;
}

CXSourceLocation make_location(TU* tu, SourceLocation loc) {
    if (loc.isInvalid()) return clang_getNullLocation();
    CXSourceLocation r = {{&tu->sources(), &tu->context().getLangOpts()}, loc.getRawEncoding()};
    return r;
}

SourceLocation location_of(CXSourceLocation loc) { return SourceLocation::getFromRawEncoding(loc.int_data); }

static const SourceManager* manager_of(CXSourceLocation loc) {
    return static_cast<const SourceManager*>(loc.ptr_data[0]);
}

// The length of the token at a file location. The compiler's measure
// builds a lexer (and a copy of the language options) for each token; an
// identifier followed by a character that cannot continue it, or one of the
// brackets and separators that are always one character, is measured here
// alike. Anything that could be a literal's prefix, a continued line, a
// trigraph, a character name or a character beyond ASCII goes to the lexer.
static unsigned token_length(SourceLocation loc, const SourceManager& sm, const LangOptions& lo) {
    bool invalid = false;
    const char* p = sm.getCharacterData(loc, &invalid);
    if (!invalid) {
        switch (*p) {
            case '(':
            case ')':
            case '[':
            case ']':
            case '{':
            case '}':
            case ',':
            case ';':
                return 1;
            default:
                break;
        }
        if (isAsciiIdentifierStart(*p)) {
            const char* q = p + 1;
            while (isAsciiIdentifierContinue(*q)) q++;
            unsigned char next = *q;
            if (next < 0x80 && next != '$' && next != '\\' && next != '?' && next != '"' && next != '\'')
                return unsigned(q - p);
        }
    }
    return Lexer::MeasureTokenLength(loc, sm, lo);
}

CXSourceRange make_range(TU* tu, SourceRange r) {
    if (r.isInvalid()) return clang_getNullRange();
    SourceManager& sm = tu->sources();
    const LangOptions& lo = tu->context().getLangOpts();
    // The end is the end of the last token, not its start. An end inside a
    // macro's expansion (not in one of its arguments) is taken where the
    // macro is used; when that range already ends at a character, no token
    // is measured.
    SourceLocation end = r.getEnd();
    bool token = true;
    if (end.isValid() && end.isMacroID() && !sm.isMacroArgExpansion(end)) {
        CharSourceRange e = sm.getExpansionRange(end);
        end = e.getEnd();
        token = e.isTokenRange();
    }
    if (token && end.isValid()) end = end.getLocWithOffset(token_length(sm.getSpellingLoc(end), sm, lo));
    CXSourceRange out = {{&sm, &lo}, r.getBegin().getRawEncoding(), end.getRawEncoding()};
    return out;
}

} // namespace cindex

using namespace cindex;

extern "C" {

const char* clang_getCString(CXString s) { return static_cast<const char*>(s.data); }

void clang_disposeString(CXString s) {
    if (s.private_flags == 1) free(const_cast<void*>(s.data));
}

CXSourceLocation clang_getNullLocation(void) {
    CXSourceLocation r = {{nullptr, nullptr}, 0};
    return r;
}

CXSourceRange clang_getNullRange(void) {
    CXSourceRange r = {{nullptr, nullptr}, 0, 0};
    return r;
}

// Two locations of different units (or a null one) make no range.
CXSourceRange clang_getRange(CXSourceLocation begin, CXSourceLocation end) {
    if (begin.ptr_data[0] != end.ptr_data[0] || begin.ptr_data[1] != end.ptr_data[1])
        return clang_getNullRange();
    CXSourceRange r = {{begin.ptr_data[0], begin.ptr_data[1]}, begin.int_data, end.int_data};
    return r;
}

CXSourceLocation clang_getRangeStart(CXSourceRange r) {
    if ((r.ptr_data[0] == nullptr && r.ptr_data[1] == nullptr) || r.begin_int_data == 0)
        return clang_getNullLocation();
    CXSourceLocation l = {{r.ptr_data[0], r.ptr_data[1]}, r.begin_int_data};
    return l;
}

CXSourceLocation clang_getRangeEnd(CXSourceRange r) {
    if (r.ptr_data[0] == nullptr || r.end_int_data == 0) return clang_getNullLocation();
    CXSourceLocation l = {{r.ptr_data[0], r.ptr_data[1]}, r.end_int_data};
    return l;
}

CXSourceLocation clang_getLocationForOffset(CXTranslationUnit tu, CXFile file, unsigned offset) {
    if (tu == nullptr || file == nullptr) return clang_getNullLocation();
    SourceManager& sm = tu->sources();
    SourceLocation start = sm.translateFileLineCol(static_cast<const FileEntry*>(file), 1, 1);
    if (start.isInvalid()) return clang_getNullLocation();
    // A place inside a macro argument is taken where the argument is used,
    // as the cursors there are.
    return make_location(tu, sm.getMacroArgExpandedLocation(start.getLocWithOffset(offset)));
}

// The file, line, column and offset of a file location; all null or 0 for
// a location in no file on disk (the compiler's predefined macros).
static void file_position(const SourceManager* sm, SourceLocation loc, CXFile* file, unsigned* line,
                          unsigned* column, unsigned* offset) {
    std::pair<FileID, unsigned> d =
        sm == nullptr || loc.isInvalid() ? std::make_pair(FileID(), 0u) : sm->getDecomposedLoc(loc);
    const FileEntry* fe = d.first.isValid() ? sm->getFileEntryForID(d.first) : nullptr;
    if (fe == nullptr) {
        if (file) *file = nullptr;
        if (line) *line = 0;
        if (column) *column = 0;
        if (offset) *offset = 0;
        return;
    }
    if (file) *file = const_cast<FileEntry*>(fe);
    if (line) *line = sm->getLineNumber(d.first, d.second);
    if (column) *column = sm->getColumnNumber(d.first, d.second);
    if (offset) *offset = d.second;
}

// The file position of loc after the source manager's mapping (to where it
// is spelled or where its macro is expanded).
static void mapped_position(CXSourceLocation loc, SourceLocation (SourceManager::*map)(SourceLocation) const,
                            CXFile* file, unsigned* line, unsigned* column, unsigned* offset) {
    const SourceManager* sm = manager_of(loc);
    SourceLocation l = location_of(loc);
    if (sm != nullptr && l.isValid()) l = (sm->*map)(l);
    file_position(sm, l, file, line, column, offset);
}

void clang_getSpellingLocation(CXSourceLocation loc, CXFile* file, unsigned* line, unsigned* column,
                               unsigned* offset) {
    mapped_position(loc, &SourceManager::getSpellingLoc, file, line, column, offset);
}

void clang_getExpansionLocation(CXSourceLocation loc, CXFile* file, unsigned* line, unsigned* column,
                                unsigned* offset) {
    mapped_position(loc, &SourceManager::getExpansionLoc, file, line, column, offset);
}

// The place the line markers of the preprocessed file name (the user's file
// and line), at the macro's use for a place inside a macro.
void clang_getPresumedLocation(CXSourceLocation loc, CXString* filename, unsigned* line, unsigned* column) {
    const SourceManager* sm = manager_of(loc);
    SourceLocation l = location_of(loc);
    PresumedLoc p;
    if (sm != nullptr && l.isValid()) p = sm->getPresumedLoc(sm->getExpansionLoc(l));
    if (p.isInvalid()) {
        if (filename) *filename = make_string("");
        if (line) *line = 0;
        if (column) *column = 0;
        return;
    }
    if (filename) *filename = make_string(p.getFilename());
    if (line) *line = p.getLine();
    if (column) *column = p.getColumn();
}

int clang_Location_isInSystemHeader(CXSourceLocation loc) {
    const SourceManager* sm = manager_of(loc);
    SourceLocation l = location_of(loc);
    if (sm == nullptr || l.isInvalid()) return 0;
    return sm->isInSystemHeader(l);
}

// The tokens of a range, lexed again from the file's text (raw: no macro is
// expanded), comments included. A token keeps its kind, its raw location
// and length, and for a literal its text, for an identifier or keyword the
// identifier's entry, from which its spelling is read. The range may not
// span two files.
void clang_tokenize(CXTranslationUnit tu, CXSourceRange range, CXToken** tokens, unsigned* num_tokens) {
    if (tokens) *tokens = nullptr;
    if (num_tokens) *num_tokens = 0;
    if (tu == nullptr || tokens == nullptr || num_tokens == nullptr) return;
    SourceManager& sm = tu->sources();
    SourceLocation b = SourceLocation::getFromRawEncoding(range.begin_int_data);
    SourceLocation e = SourceLocation::getFromRawEncoding(range.end_int_data);
    if (b.isInvalid() || e.isInvalid()) return;
    std::pair<FileID, unsigned> bi = sm.getDecomposedSpellingLoc(b), ei = sm.getDecomposedSpellingLoc(e);
    if (bi.first != ei.first) return;
    bool invalid = false;
    llvm::StringRef buf = sm.getBufferData(bi.first, &invalid);
    if (invalid) return;
    Preprocessor& pp = tu->unit->getPreprocessor();
    Lexer lex(sm.getLocForStartOfFile(bi.first), tu->context().getLangOpts(), buf.begin(),
              buf.data() + bi.second, buf.end());
    lex.SetCommentRetentionState(true);
    const char* stop = buf.data() + ei.second;
    std::vector<CXToken> out;
    bool after_at = false;
    Token tok;
    do {
        lex.LexFromRawLexer(tok);
        if (tok.is(tok::eof)) break;
        CXToken t;
        t.int_data[1] = tok.getLocation().getRawEncoding();
        t.int_data[2] = tok.getLength();
        t.int_data[3] = 0;
        t.ptr_data = nullptr;
        if (tok.isLiteral()) {
            t.int_data[0] = CXToken_Literal;
            t.ptr_data = const_cast<char*>(tok.getLiteralData());
        } else if (tok.is(tok::raw_identifier)) {
            IdentifierInfo* ii = pp.LookUpIdentifierInfo(tok);
            // The lookup tells keywords from identifiers; a word after '@'
            // is a keyword of the Objective-C directives.
            if (ii->getObjCKeywordID() != tok::objc_not_keyword && after_at)
                t.int_data[0] = CXToken_Keyword;
            else
                t.int_data[0] = tok.is(tok::identifier) ? CXToken_Identifier : CXToken_Keyword;
            t.ptr_data = ii;
        } else if (tok.is(tok::comment)) {
            t.int_data[0] = CXToken_Comment;
        } else {
            t.int_data[0] = CXToken_Punctuation;
        }
        out.push_back(t);
        after_at = tok.is(tok::at);
    } while (lex.getBufferLocation() < stop);
    // The caller frees the array with clang_disposeTokens.
    if (out.empty()) return;
    *tokens = static_cast<CXToken*>(malloc(out.size() * sizeof(CXToken)));
    memcpy(*tokens, out.data(), out.size() * sizeof(CXToken));
    *num_tokens = (unsigned)out.size();
}

void clang_disposeTokens(CXTranslationUnit, CXToken* tokens, unsigned) { free(tokens); }

CXTokenKind clang_getTokenKind(CXToken t) { return (CXTokenKind)t.int_data[0]; }

CXString clang_getTokenSpelling(CXTranslationUnit tu, CXToken t) {
    if (tu == nullptr) return null_string();
    switch (t.int_data[0]) {
        case CXToken_Identifier:
            return make_string(static_cast<IdentifierInfo*>(t.ptr_data)->getName().str());
        case CXToken_Literal:
            return make_string(std::string(static_cast<const char*>(t.ptr_data), t.int_data[2]));
        default:
            break;
    }
    SourceManager& sm = tu->sources();
    std::pair<FileID, unsigned> d =
        sm.getDecomposedSpellingLoc(SourceLocation::getFromRawEncoding(t.int_data[1]));
    bool invalid = false;
    llvm::StringRef buf = sm.getBufferData(d.first, &invalid);
    if (invalid) return make_string("");
    return make_string(buf.substr(d.second, t.int_data[2]).str());
}

CXSourceLocation clang_getTokenLocation(CXTranslationUnit tu, CXToken t) {
    if (tu == nullptr) return clang_getNullLocation();
    return make_location(tu, SourceLocation::getFromRawEncoding(t.int_data[1]));
}

CXSourceRange clang_getTokenExtent(CXTranslationUnit tu, CXToken t) {
    if (tu == nullptr) return clang_getNullRange();
    SourceLocation b = SourceLocation::getFromRawEncoding(t.int_data[1]);
    SourceManager& sm = tu->sources();
    CXSourceRange r = {{&sm, &tu->context().getLangOpts()},
                       b.getRawEncoding(),
                       b.getLocWithOffset(t.int_data[2]).getRawEncoding()};
    return r;
}

} // extern "C"

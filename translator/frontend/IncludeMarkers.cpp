/*
 * Turns the marker declarations found in the statement stream into include lines, define lines or
 * nothing, so that an included text is either converted in place or stands as one include line.
 * Each statement goes through classify, which recognises a marker by its shape and name; handle
 * then recodes or drops it according to the current state. outerId and nestedId remember which
 * include is open, so that only the end marker with the same number closes it. Statements must
 * therefore arrive in source order, and one handler's state must not be carried into another file
 * without init.
 */
#include "translator/frontend/IncludeMarkers.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "lib/OXRList.h"
#include "lib/OXRString.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/symbols/UsedNames.h"
#include "translator/driver/Driver.h"
#include "translator/driver/StateManager.h"

namespace {

// What classify reads off one statement. The defaults describe a statement that is no marker, so
// classify can return early at any failed test.
struct Marker {
    IncludeHandler::Signal signal = IncludeHandler::SIGNAL_NONE;
    bool isDefine = false;
    bool guarded = false; // a define in an #ifndef of its own name
    bool isMarker = false;
    long id = 0;
    DbExpression* init = nullptr; // the string constant
};

// Matched from the start of the name; no prefix begins another one, so the order of the rows does
// not matter.
const struct {
    const char* prefix;
    IncludeHandler::Signal signal;
    bool define;
    bool guarded;
} kPrefixes[] = {
    {"g_ad_USER_DEFINE_DEF", IncludeHandler::SIGNAL_NONE, true, false},
    {"g_ad_USER_DEFINE_IFNDEF", IncludeHandler::SIGNAL_NONE, true, true},
    {"g_ad_USER_INCLUDE_END", IncludeHandler::SIGNAL_USER_END, false, false},
    {"g_ad_SYSTEM_INCLUDE_END", IncludeHandler::SIGNAL_SYSTEM_END, false, false},
    {"g_ad_SYSTEM_INCLUDE_BEGIN", IncludeHandler::SIGNAL_SYSTEM_BEGIN, false, false},
    {"g_ad_USER_INCLUDE_BEGIN", IncludeHandler::SIGNAL_USER_BEGIN, false, false},
};

// The marker's number: the decimal digits after the prefix, 0 when there
// are none or the value does not fit.
long markerNumber(const char* digits) {
    // strtol would also take leading blanks and a sign; only a digit directly after the prefix
    // counts.
    if (*digits < '0' || *digits > '9') return 0;
    char* end = nullptr;
    long n = strtol(digits, &end, 10);
    // On overflow strtol gives LONG_MAX, which the upper bound turns into 0 as well. "12" gives
    // 12, "1000000000" gives 0.
    return n > 0 && n < 1000000000L ? n : 0;
}

// Accepts only a char declaration whose first declarator is a pointer variable with an
// initializer. Further declarators are not looked at, and any other shape gives isMarker false.
Marker classify(DbStatement* s) {
    Marker m;
    if (s == nullptr || s->variant() != VAR_DECL_STMT) return m;
    DbExpression* list = s->expr(0);
    if (list == nullptr || list->type() == nullptr || list->type()->variant() != T_CHAR) return m;
    DbExpression* first = list->variant() == EXPR_LIST ? list->lhs() : list;
    if (first == nullptr || first->variant() != ASSIGN_OP) return m;
    DbExpression* deref = first->lhs();
    if (deref == nullptr || deref->variant() != DEREF_OP) return m;
    DbExpression* var = deref->lhs();
    if (var == nullptr || var->variant() != VAR_REF || var->symbol() == nullptr) return m;
    const char* name = var->symbol()->identifier();
    if (name == nullptr) return m;
    for (const auto& p : kPrefixes) {
        size_t n = strlen(p.prefix);
        if (strncmp(name, p.prefix, n) == 0) {
            m.isMarker = true;
            m.signal = p.signal;
            m.isDefine = p.define;
            m.guarded = p.guarded;
            m.id = markerNumber(name + n);
            m.init = first->rhs();
            return m;
        }
    }
    return m;
}

// Text of a string constant; empty when there is none.
std::string constantText(DbExpression* e) {
    if (e == nullptr) return std::string();
    if (e->variant() != STRING_VAL && e->variant() != KEYWORD_VAL) return std::string();
    const char* t = e->text();
    return t != nullptr ? std::string(t) : std::string();
}

void setConstantText(DbExpression* e, const std::string& text) { e->setText(text.c_str()); }

// Reads the initializer without checking the declaration's shape, so it is meant for statements
// already known to be include markers. It must run before changeToIncludeStatement, which
// overwrites that constant.
std::string markerFileName(DbExpression* list) {
    if (list == nullptr) return std::string();
    DbExpression* first = list->variant() == EXPR_LIST ? list->lhs() : list;
    return first != nullptr ? constantText(first->rhs()) : std::string();
}

// Compares whole names: "x.h" in the list does not match a marker that says "sys/x.h".
bool inList(OXRList& names, const std::string& name) {
    for (Element* e = names.getHead(); e != nullptr; e = e->getNext()) {
        Object* o = e->getData();
        if (o != nullptr && name == static_cast<const char*>(*static_cast<OXRString*>(o))) return true;
    }
    return false;
}

// The name a #define line defines goes into the used names: the output
// defines it again, so a name tavo makes up must not be it.
void noteMacroName(const std::string& line) {
    std::string name = FeatureMacros::definedName(line);
    if (!name.empty()) UsedNames::addMacro(name);
}

} // namespace

IncludeHandler::IncludeHandler(StateManager& sm) : stateManager(&sm) { init(); }

// Markers without a usable number count as 0, just as handle drops them, so a reading walk and a
// converting walk see the same begins and ends.
int IncludeHandler::systemIncludeStep(DbStatement* s) {
    Marker m = classify(s);
    if (!m.isMarker || m.id <= 0) return 0;
    return m.signal == SIGNAL_SYSTEM_BEGIN ? 1 : m.signal == SIGNAL_SYSTEM_END ? -1 : 0;
}

void IncludeHandler::init() {
    inReplacedInclude = 0;
    inUserInclude = 0;
    inlining = 0;
    savedInlining = 0;
    outerId = 0;
    nestedId = 0;
    features = FeatureMacros();
}

// The option is asked first and applies to every file; without it, a file is inlined unless its
// name is listed.
int IncludeHandler::isInline(DbExpression* list) {
    if (stateManager->isOption(OPT_NO_INLINE_INCLUDES)) return 0;
    return inList(StateManager::getUninlinedIncludeNames(), markerFileName(list)) ? 0 : 1;
}

int IncludeHandler::isStandard(DbExpression* list) {
    return inList(StateManager::getStandardIncludeNames(), markerFileName(list)) ? 1 : 0;
}

std::string IncludeHandler::unescapeDefine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        // Of two backslashes before a quote only the second goes, since the first is followed by a
        // backslash.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') continue;
        out += text[i];
    }
    return out;
}

std::string IncludeHandler::includeText(const std::string& name, Signal sig, int standard) {
    if (name.empty()) return std::string();
    if (sig == SIGNAL_SYSTEM_BEGIN) {
        std::string t = "#include <" + name + ">";
        if (name == "math.h") t += "\n#include \"pdfunlib.h\"";
        return t;
    }
    if (standard) return "#include \"" + name + "\"";
    std::string guard = "AD_INCLUDE_";
    guard += static_cast<const char*>(encodeName(OXRString(name.c_str())));
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    std::string translated = name;
    // A dot before the last slash belongs to a directory: "v1.2/model" stays as it is, while
    // "lib/util.h" becomes "lib/util.ad.h".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        translated = name.substr(0, dot) + ".ad" + name.substr(dot);
    return "#if !defined(" + guard + ")\n#define " + guard + "\n#include \"" + translated + "\"\n#endif";
}

// The name and the standard test are taken first, because the include text then replaces the name
// in the same constant. Afterwards expression 0 is that constant, no longer a declarator list.
void IncludeHandler::changeToIncludeStatement(DbStatement* s, Signal sig) {
    DbExpression* list = s->expr(0);
    DbExpression* first = list != nullptr && list->variant() == EXPR_LIST ? list->lhs() : list;
    DbExpression* init = first != nullptr ? first->rhs() : nullptr;
    std::string name = markerFileName(list);
    std::string text = includeText(name, sig, isStandard(list));
    s->setVariant(INCLUDE_STMT);
    if (init != nullptr) {
        setConstantText(init, text);
        s->setExpression(0, *init);
    }
}

DbStatement* IncludeHandler::handle(DbStatement* s) {
    if (s == nullptr) return nullptr;
    Marker m = classify(s);
    if (m.isMarker && m.isDefine) {
        if (m.init == nullptr) return nullptr;
        s->setVariant(STRING_STMT);
        std::string line = unescapeDefine(constantText(m.init));
        noteMacroName(line);
        // The features get the bare line; the guard is added only to the text that is written.
        features.directive(line, m.guarded);
        std::string name = m.guarded ? FeatureMacros::definedName(line) : std::string();
        setConstantText(m.init, name.empty() ? line : FeatureMacros::guard(name, line));
        s->setExpression(0, *m.init);
        m.signal = SIGNAL_NONE;
    } else if (m.isMarker && m.id <= 0) {
        // Numbers pair a begin with its end; without one the marker could
        // only close or open the wrong include.
        return nullptr;
    }
    Signal sig = m.signal;
    long id = m.id;
    DbExpression* list = s->expr(0);
    // Asked before the states below, since they may overwrite the file name this test reads.
    if (sig == SIGNAL_SYSTEM_BEGIN ? !markerFileName(list).empty()
                                   : sig == SIGNAL_USER_BEGIN && isStandard(list))
        features.systemInclude();

    if (includeState() == STATE_TOP_LEVEL) {
        if (sig == SIGNAL_SYSTEM_BEGIN || (sig == SIGNAL_USER_BEGIN && isStandard(list))) {
            outerId = id;
            changeToIncludeStatement(s, sig);
            setIncludeState2();
            return s;
        }
        if (sig == SIGNAL_USER_BEGIN) {
            outerId = id;
            // An inlined file loses its marker, and the statements after it are converted like the
            // program's own.
            if (isInline(list)) {
                setIncludeState3(INLINED);
                return nullptr;
            }
            changeToIncludeStatement(s, sig);
            setIncludeState3(WRITTEN_AS_INCLUDE_LINE);
            return s;
        }
        return s;
    }
    if (includeState() == STATE_IN_INCLUDE_LINE) {
        // Both end kinds are accepted because a system include and a standard user include both
        // lead here. With outerId 3, an inner end numbered 4 passes unchanged and only number 3
        // closes.
        if ((sig == SIGNAL_SYSTEM_END || sig == SIGNAL_USER_END) && id == outerId) {
            s->setVariant(INCLUDE_END_STMT);
            setIncludeState1();
        }
        return s;
    }
    if (includeState() == STATE_IN_USER_INCLUDE) {
        // Inside a file written as an include line, the other markers are dropped and plain
        // statements are returned.
        if (!inlining) {
            if (sig == SIGNAL_USER_END && id == outerId) {
                s->setVariant(INCLUDE_END_STMT);
                setIncludeState1();
                return s;
            }
            return sig != SIGNAL_NONE ? nullptr : s;
        }
        if (nestedId == 0 && (sig == SIGNAL_SYSTEM_BEGIN || (sig == SIGNAL_USER_BEGIN && isStandard(list)))) {
            nestedId = id;
            changeToIncludeStatement(s, sig);
            setIncludeState4();
            return s;
        }
        // The state stays the same here; the nonzero nestedId alone keeps further begin markers
        // from opening anything until its end is met.
        if (nestedId == 0 && sig == SIGNAL_USER_BEGIN && !isInline(list)) {
            nestedId = id;
            changeToIncludeStatement(s, sig);
            return s;
        }
        if (sig == SIGNAL_USER_END && nestedId != 0 && id == nestedId) {
            nestedId = 0;
            s->setVariant(INCLUDE_END_STMT);
            return s;
        }
        // Markers left over, such as the begin of a further inlined file, are dropped; defines
        // carry SIGNAL_NONE by now and are kept.
        return sig != SIGNAL_NONE ? nullptr : s;
    }
    // STATE_IN_NESTED_INCLUDE_LINE.
    if ((sig == SIGNAL_SYSTEM_END || sig == SIGNAL_USER_END) && id == nestedId) {
        nestedId = 0;
        // savedInlining is passed by value, so setIncludeState3 can restore it to inlining and
        // then clear it.
        setIncludeState3(savedInlining);
        s->setVariant(INCLUDE_END_STMT);
    }
    return s;
}

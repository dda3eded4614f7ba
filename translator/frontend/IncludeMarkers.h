#ifndef TAVO_TRANSLATOR_FRONTEND_INCLUDEMARKERS_H
#define TAVO_TRANSLATOR_FRONTEND_INCLUDEMARKERS_H

// The marker declarations the preprocessing script leaves where an included
// text begins and ends, and after each user #define:
//     char *g_ad_<KIND><n> = "<file name or define line>";
// (USER_DEFINE_IFNDEF for a define alone in an #ifndef of its own name,
// written back with that guard).
// IncludeHandler::handle answers each database statement of a walk with the
// statement itself (maybe recoded as STRING_STMT, INCLUDE_STMT or
// INCLUDE_END_STMT) or NULL when it is dropped. Whether an included file is
// inlined or written as an include line depends on -u, UNINLINE_INCLUDES and
// STANDARD_INCLUDES. One handler per converted file, starting at top level.
//
// Markers that do not pair never end the run; an include marker whose
// number is not positive is dropped without changing the state. The define
// lines up to the first named system include (the empty-named pair around
// the macros file is none) also go to `features`, whatever the state.

#include <string>

#include "translator/ast/FeatureMacros.h"

class StateManager;
class DbStatement;
class DbExpression;

class IncludeHandler {
public:
    enum Signal {
        SIGNAL_NONE = 0,
        SIGNAL_SYSTEM_BEGIN = 1,
        SIGNAL_SYSTEM_END = 2,
        SIGNAL_USER_BEGIN = 3,
        SIGNAL_USER_END = 4
    };

    // Where the walk stands, the number of isIncludeStateN/setIncludeStateN.
    enum IncludeState {
        STATE_TOP_LEVEL = 1,
        // In an include written as an include line, opened at top level.
        STATE_IN_INCLUDE_LINE = 2,
        // In a user include opened at top level, inlined or not.
        STATE_IN_USER_INCLUDE = 3,
        // In an include written as an include line, opened in the above.
        STATE_IN_NESTED_INCLUDE_LINE = 4
    };
    // The argument of setIncludeState3.
    enum { WRITTEN_AS_INCLUDE_LINE = 0, INLINED = 1 };

    explicit IncludeHandler(StateManager& sm);
    virtual ~IncludeHandler() {}

    void init();
    DbStatement* handle(DbStatement* s);
    void changeToIncludeStatement(DbStatement* s, Signal sig);
    // The marker's declarator list (its expression 0) is the argument.
    int isInline(DbExpression* list);
    int isStandard(DbExpression* list);

    int isIncludeState1() const { return !inReplacedInclude && !inUserInclude; }
    int isIncludeState2() const { return inReplacedInclude && !inUserInclude; }
    int isIncludeState3() const { return !inReplacedInclude && inUserInclude; }
    int isIncludeState4() const { return inReplacedInclude && inUserInclude; }
    IncludeState includeState() const {
        return isIncludeState1() ? STATE_TOP_LEVEL
            : isIncludeState2()  ? STATE_IN_INCLUDE_LINE
            : isIncludeState3()  ? STATE_IN_USER_INCLUDE
                                 : STATE_IN_NESTED_INCLUDE_LINE;
    }
    void setIncludeState1() {
        inReplacedInclude = 0;
        inUserInclude = 0;
    }
    void setIncludeState2() {
        inReplacedInclude = 1;
        inUserInclude = 0;
    }
    void setIncludeState3(int inl) {
        inReplacedInclude = 0;
        inUserInclude = 1;
        inlining = inl;
        savedInlining = 0;
    }
    void setIncludeState4() {
        inReplacedInclude = 1;
        inUserInclude = 1;
        savedInlining = inlining;
    }

    // The include text for file name N (pure; exposed for tests): for a
    // system include "#include <N>" (plus the intrinsic-derivative header
    // after math.h), for a standard include "#include \"N\"", else the four
    // guarded lines including N with ".ad" before the last '.' of its last
    // path component (N unchanged when that component has none).
    static std::string includeText(const std::string& name, Signal sig, int standard);
    // For a walk that only reads the statements, before any handler has
    // recoded them: 1 where a system include's text begins, -1 where it
    // ends, 0 for any other statement.
    static int systemIncludeStep(DbStatement* s);
    // The define text with every backslash directly before '"' removed.
    static std::string unescapeDefine(const std::string& text);

    StateManager* stateManager;
    int inReplacedInclude;
    int inUserInclude;
    int inlining;
    int savedInlining;
    int outerId;
    int nestedId;
    FeatureMacros features;
};

#endif

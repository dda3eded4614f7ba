#include "translator/ast/DeclarationList.h"

#include "lib/Messages.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/unparse/Unparser.h"

void DeclarationList::unparse(std::string* buf, UnparseState& us) {
    if (isNull() && count() > 0) msg("Added to null list!");
    // Only this list, not the lists nested in it, may go without braces.
    int saved = us.clearFlags(UNPARSE_NO_BRACES);
    bool braces = !(saved & UNPARSE_NO_BRACES);
    bool statementList = separator == ';';

    char savedSep = Unparser::sep;
    int savedLnMode = Unparser::lnMode;
    size_t start = buf ? buf->size() : 0;
    if (statementList) {
        if (braces) {
            Unparser::outln(buf, "{");
            Unparser::nLevel++;
        }
    } else {
        Unparser::sep = ',';
        Unparser::lnMode = 0;
    }

    OXRDListIterator it(decls);
    while (it) static_cast<Declaration*>(it++)->unparse(buf, us);

    if (statementList) {
        if (braces) {
            Unparser::nLevel--;
            Unparser::outln(buf, "}");
        }
    } else {
        // Cut the separator written after the last element, and only one
        // that this list wrote.
        if (count() > 0 && buf) {
            size_t comma = buf->rfind(',');
            if (comma != std::string::npos && comma >= start) buf->erase(comma);
        }
        Unparser::sep = savedSep;
        Unparser::lnMode = savedLnMode;
    }
    us.restoreFlags(saved);
}

/*
 * Compares the contents of a loaded init store with fixed lists and with the program's own names,
 * and turns mismatches into warnings that suggest the closest known word. Two separate passes
 * share nearest() and warnAt(): checkLayout looks at section headers and keys, checkNames at names
 * listed as entries. Both need the init and control files to have been read first. listedNames
 * takes the same walk as checkNames, so given the same rules it hands out the names that are
 * looked up later. No state is kept between calls.
 */
#include "translator/driver/InitFileCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "lib/Messages.h"
#include "lib/NameDistance.h"
#include "translator/driver/InitFile.h"

namespace {

// Matched byte for byte and used as candidates for suggestions too. A section name missing here is
// warned about unless it is a module's.
const char* const kSections[] = {"GENERAL",
                                 "SYSTEM",
                                 "INTRINSIC_CONTROL",
                                 "SOURCE_FILES",
                                 "INTRINSIC_FUNCTIONS",
                                 "ACTIVE_FUNCTIONS",
                                 "INACTIVE_FUNCTIONS",
                                 "NO_PREFIX_FUNCTIONS",
                                 "ACTIVE_VARIABLES",
                                 "INACTIVE_VARIABLES",
                                 "UNINLINE_INCLUDES",
                                 "STANDARD_INCLUDES",
                                 "INACTIVE_TYPES",
                                 "DEFINES",
                                 "UNEXPANDED_MACROS",
                                 "MODULES"};

struct SectionKeys {
    const char* section;
    std::vector<std::string> keys;
};

// INCLUDE of GENERAL is taken when the file is read and never stored.
const SectionKeys kKeys[] = {
    {"GENERAL",
     {"INCLUDE", "oxr_version", "prefix", "var_prefix", "class_prefix", "type_prefix", "filename_trans",
      "guard", "include_dirs"}},
    {"SYSTEM", {"cpp", "CPP"}},
    {"INTRINSIC_CONTROL", {"reporting"}},
};

// The bindings every module receives, and the shipped module's own.
const std::vector<std::string> kModuleKeys = {"AD_OXR_VERSION",   "AD_DERIV_ORDER",  "AD_PREFIX",
                                              "AD_POINTER_DERIV", "AD_GENERATE_MPI", "grad_max"};

// The order here is the order of the warnings. INTRINSIC_FUNCTIONS is also compared by its text
// further down, so a change of that spelling has to be made there as well.
const char* const kNameSections[] = {"ACTIVE_FUNCTIONS", "INACTIVE_FUNCTIONS", "INACTIVE_VARIABLES",
                                     "INACTIVE_TYPES", "INTRINSIC_FUNCTIONS"};

// An empty `near` gives an empty text, so callers can append the result. With brackets, DEFINES
// becomes "; did you mean [DEFINES]?".
std::string didYouMean(const std::string& near, const char* open = "", const char* close = "") {
    return near.empty() ? "" : std::string("; did you mean ") + open + near + close + "?";
}

// The cap is the text's own length, so a long name is never cut short. The result goes to msg as
// an argument, not as the format, so a percent sign in a name is harmless.
void warnAt(const InitPlace* place, const std::string& text) {
    // The names in it are the file's bytes, whatever they are.
    std::string shown = printableText(text, text.size());
    if (place)
        msg("Warning: %s, line %d: %s", place->file.c_str(), place->line, shown.c_str());
    else
        msg("Warning: %s", shown.c_str());
}

} // namespace

size_t InitFileCheck::distance(const std::string& a, const std::string& b) { return nameEdits(a, b, true); }

std::string InitFileCheck::nearest(const std::string& word, const std::vector<std::string>& candidates) {
    size_t allowed = nameSlipsAllowed(word);
    std::string best;
    // One above the limit means "nothing found yet": the first candidate within the limit is
    // always taken, so the initial bestExact is never compared.
    size_t bestDistance = allowed + 1;
    size_t bestExact = 0;
    for (const std::string& c : candidates) {
        if (c == word) continue;
        // A length far off cannot be close: most candidates go here.
        size_t gap = c.size() > word.size() ? c.size() - word.size() : word.size() - c.size();
        // One edit changes the length by at most one, so the gap is a lower bound of the distance.
        // With 2 edits allowed, a word of 6 letters skips a candidate of 9 without the costlier
        // count.
        if (gap > allowed) continue;
        size_t d = distance(word, c);
        // Ties go on to the comparison below; only a strictly worse candidate is dropped here.
        if (d > bestDistance) continue;
        size_t exact = nameEdits(word, c, false);
        // For the key Cpp, both cpp and CPP are at distance 0 without regard to case; counting
        // case, cpp is 1 edit away and CPP 2, so cpp wins whatever the order of the candidates.
        if (d < bestDistance || exact < bestExact || (exact == bestExact && c < best)) {
            best = c;
            bestDistance = d;
            bestExact = exact;
        }
    }
    return bestDistance <= allowed ? best : std::string();
}

void InitFileCheck::checkLayout(InitManager& files) {
    std::vector<std::string> sections(std::begin(kSections), std::end(kSections));
    std::set<std::string> modules;
    // Module names join the known sections before any header is checked, so a [MODULES] section
    // may come after the sections of its modules.
    if (InitSection* table = files.findSection("MODULES")) {
        OXRListIterator it(*table);
        while (it) {
            const char* name = *static_cast<StringPair*>(it++);
            modules.insert(name);
            sections.push_back(name);
        }
    }
    std::set<std::string> reported;
    for (const auto& [name, place] : files.getHeaders()) {
        // The insert runs only for an unknown name, and fails on its second header: a misspelt
        // section opened three times is reported once, at the first place.
        if (std::find(sections.begin(), sections.end(), name) != sections.end() ||
            !reported.insert(name).second)
            continue;
        std::string near = nearest(name, sections);
        warnAt(&place,
               "tavo reads no section [" + name + "]" +
                   (near.empty() ? ": its entries are ignored." : didYouMean(near, "[", "]")));
    }
    OXRListIterator all(files.getSections());
    while (all) {
        InitSection* section = static_cast<InitSection*>(all++);
        std::string name = static_cast<const char*>(section->name);
        // Stays null for a section without a fixed key list. If a module bears the name of a
        // listed section, the fixed list is the one applied.
        const std::vector<std::string>* keys = nullptr;
        for (const SectionKeys& k : kKeys)
            if (name == k.section) keys = &k.keys;
        bool isModule = modules.count(name) != 0;
        // Other sections hold free entries, such as function names, so their keys are not checked
        // here.
        if (!keys && !isModule) continue;
        OXRListIterator entries(*section);
        while (entries) {
            const char* key = *static_cast<StringPair*>(entries++);
            const std::vector<std::string>& known = keys ? *keys : kModuleKeys;
            // The match is exact in case: Prefix under GENERAL is reported, with prefix suggested.
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            std::string near = nearest(key, known);
            // A module of the user's may read keys of its own.
            if (!keys && near.empty()) continue;
            warnAt(section->placeOf(key),
                   std::string("tavo reads no key ") + key + " in the section [" + name + "]" +
                       (near.empty() ? ": it is ignored." : didYouMean(near)));
        }
    }
}

namespace {

// Each entry of the name sections that checkNames looks up: not one of the
// home's files, nor a rule's name under INTRINSIC_FUNCTIONS. `bare` is the
// name a C++ member function, listed as Class::name, has in the units.
void forEachListed(InitManager& files, const std::vector<std::string>& rules,
                   const std::function<void(const char* section, const std::string& key,
                                            const std::string& bare, const InitPlace* place)>& fn) {
    for (const char* sectionName : kNameSections) {
        InitSection* section = files.findSection(sectionName);
        if (!section) continue;
        OXRListIterator entries(*section);
        while (entries) {
            std::string key = static_cast<const char*>(*static_cast<StringPair*>(entries++));
            const InitPlace* place = section->placeOf(key.c_str());
            // An entry without a recorded place is still checked.
            if (place && place->inHome) continue;
            // The last "::" counts, so A::B::f is looked up as f.
            size_t colons = key.rfind("::");
            std::string bare = colons == std::string::npos ? key : key.substr(colons + 2);
            bool intrinsic = strcmp(sectionName, "INTRINSIC_FUNCTIONS") == 0;
            // Rules are compared with the whole key, so a qualified name is not exempted by a rule
            // for its bare name.
            if (intrinsic && std::find(rules.begin(), rules.end(), key) != rules.end()) continue;
            fn(sectionName, key, bare, place);
        }
    }
}

} // namespace

std::vector<std::string> InitFileCheck::listedNames(InitManager& files,
                                                    const std::vector<std::string>& rules) {
    std::vector<std::string> out;
    forEachListed(files, rules,
                  [&out](const char*, const std::string&, const std::string& bare, const InitPlace*) {
                      // A name listed in two sections is handed out twice.
                      out.push_back(bare);
                  });
    return out;
}

void InitFileCheck::checkNames(
    InitManager& files, const std::function<bool(const std::string&)>& known,
    const std::function<void(const std::function<void(const std::string&, bool own)>&)>& forEachName,
    const std::vector<std::string>& rules) {
    std::vector<std::string> own, names;
    // Walking all the names is put off until the first unknown one, then done once for all later
    // entries; a run without misspellings never pays for it.
    bool collected = false;
    forEachListed(
        files, rules,
        [&](const char* sectionName, const std::string& key, const std::string& bare,
            const InitPlace* place) {
            if (known(bare)) return;
            if (!collected) {
                forEachName([&](const std::string& n, bool isOwn) { (isOwn ? own : names).push_back(n); });
                collected = true;
            }
            // Any own name close enough is taken, even when one in `names` is closer; those are
            // tried only if this finds nothing.
            std::string near = nearest(bare, own);
            if (near.empty()) near = nearest(bare, names);
            // An intrinsic is most likely one of those with a rule.
            if (strcmp(sectionName, "INTRINSIC_FUNCTIONS") == 0) {
                std::string rule = nearest(bare, rules);
                // A tie goes to the rule: at distance 1 each, the rule replaces the program's
                // name.
                if (!rule.empty() && (near.empty() || distance(bare, rule) <= distance(bare, near)))
                    near = rule;
            }
            size_t colons = key.rfind("::");
            // Only the bare name was compared, so the qualifier is put back as written: for
            // Mesh::sise with size found, the suggestion is Mesh::size.
            if (!near.empty() && colons != std::string::npos) near = key.substr(0, colons + 2) + near;
            warnAt(place,
                   "no translated unit defines, declares or uses " + key + ", listed under [" + sectionName +
                       "]" + (near.empty() ? ": the entry changes nothing." : didYouMean(near)));
        });
}

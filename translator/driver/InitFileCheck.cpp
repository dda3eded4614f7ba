#include "translator/driver/InitFileCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "lib/Messages.h"
#include "translator/driver/InitFile.h"

namespace {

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

const char* const kNameSections[] = {"ACTIVE_FUNCTIONS", "INACTIVE_FUNCTIONS", "INACTIVE_VARIABLES",
                                     "INACTIVE_TYPES", "INTRINSIC_FUNCTIONS"};

std::string didYouMean(const std::string& near, const char* open = "", const char* close = "") {
    return near.empty() ? "" : std::string("; did you mean ") + open + near + close + "?";
}

void warnAt(const InitPlace* place, const std::string& text) {
    // The names in it are the file's bytes, whatever they are.
    std::string shown = printableText(text, text.size());
    if (place)
        msg("Warning: %s, line %d: %s", place->file.c_str(), place->line, shown.c_str());
    else
        msg("Warning: %s", shown.c_str());
}

// Edits of the optimal string alignment: insert, delete, replace, and a
// swap of two neighbours; with `folded`, letters that differ only in case
// are the same.
size_t edits(const std::string& a, const std::string& b, bool folded) {
    auto same = [folded](char x, char y) {
        return folded ? tolower(static_cast<unsigned char>(x)) == tolower(static_cast<unsigned char>(y))
                      : x == y;
    };
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); i++) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); j++) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); i++)
        for (size_t j = 1; j <= b.size(); j++) {
            size_t cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

} // namespace

size_t InitFileCheck::distance(const std::string& a, const std::string& b) { return edits(a, b, true); }

std::string InitFileCheck::nearest(const std::string& word, const std::vector<std::string>& candidates) {
    // Room for one slip in a short word, up to three in a long one, and
    // never as many as the word has letters.
    size_t allowed = word.size() <= 4 ? 1 : word.size() <= 8 ? 2 : 3;
    if (allowed >= word.size()) allowed = word.size() - 1;
    std::string best;
    size_t bestDistance = allowed + 1;
    size_t bestExact = 0;
    for (const std::string& c : candidates) {
        if (c == word) continue;
        // A length far off cannot be close: most candidates go here.
        size_t gap = c.size() > word.size() ? c.size() - word.size() : word.size() - c.size();
        if (gap > allowed) continue;
        size_t d = distance(word, c);
        if (d > bestDistance) continue;
        size_t exact = edits(word, c, false);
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
        const std::vector<std::string>* keys = nullptr;
        for (const SectionKeys& k : kKeys)
            if (name == k.section) keys = &k.keys;
        bool isModule = modules.count(name) != 0;
        if (!keys && !isModule) continue;
        OXRListIterator entries(*section);
        while (entries) {
            const char* key = *static_cast<StringPair*>(entries++);
            const std::vector<std::string>& known = keys ? *keys : kModuleKeys;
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

void InitFileCheck::checkNames(
    InitManager& files, const std::function<bool(const std::string&)>& known,
    const std::function<void(const std::function<void(const std::string&, bool own)>&)>& forEachName,
    const std::vector<std::string>& rules) {
    std::vector<std::string> own, names;
    bool collected = false;
    for (const char* sectionName : kNameSections) {
        InitSection* section = files.findSection(sectionName);
        if (!section) continue;
        OXRListIterator entries(*section);
        while (entries) {
            std::string key = static_cast<const char*>(*static_cast<StringPair*>(entries++));
            const InitPlace* place = section->placeOf(key.c_str());
            if (place && place->inHome) continue;
            // A C++ member function may be listed as Class::name.
            size_t colons = key.rfind("::");
            std::string bare = colons == std::string::npos ? key : key.substr(colons + 2);
            bool intrinsic = strcmp(sectionName, "INTRINSIC_FUNCTIONS") == 0;
            if (known(bare) || (intrinsic && std::find(rules.begin(), rules.end(), key) != rules.end()))
                continue;
            if (!collected) {
                forEachName([&](const std::string& n, bool isOwn) { (isOwn ? own : names).push_back(n); });
                collected = true;
            }
            std::string near = nearest(bare, own);
            if (near.empty()) near = nearest(bare, names);
            // An intrinsic is most likely one of those with a rule.
            if (intrinsic) {
                std::string rule = nearest(bare, rules);
                if (!rule.empty() && (near.empty() || distance(bare, rule) <= distance(bare, near)))
                    near = rule;
            }
            if (!near.empty() && colons != std::string::npos) near = key.substr(0, colons + 2) + near;
            warnAt(place,
                   "no translated unit defines, declares or uses " + key + ", listed under [" + sectionName +
                       "]" + (near.empty() ? ": the entry changes nothing." : didYouMean(near)));
        }
    }
}

// Declarations, variables and constants that module programs return to the
// translator through their return bindings.
#include <cctype>
#include "lib/RunFailure.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "oxr/Module.h"

namespace {

// Indexed by the scope code, 0 to 2. The trailing blank belongs to each word and adds to the blank
// that declareType puts between the parts.
const char* const scopeWords[] = {"local ", "function ", "global "};
const char* const typeWords[] = {"integer ", "float ", "active ", "void "};

[[noreturn]] void unknownValue(const char* what, int code) {
    fprintf(stderr, "Module Error: unknown %s value: %d\n", what, code);
    failRun();
}

// NULL texts count as empty.
std::string str(const char* s) { return s ? s : ""; }

} // namespace

void Module::setReturnBindingText(const std::string& name, const std::string& value) {
    setReturnBinding(name.c_str(), value.c_str());
}

// Declarations that name a type go through here first, so the type must already be in `types`. An
// unknown name is printed and ends the run before a binding is written.
void Module::checkType(const char* typeName) {
    if (!types.exist(typeName, 0)) {
        fprintf(stderr, "The typename %s has not been defined!\n", str(typeName).c_str());
        failRun();
    }
}

// Registers the type under its name, then describes it in a return binding. ("0type", 2, 1,
// "scalar") gives AD_TYPE_0type the text "scope=global  type=float  shape=scalar", with two blanks
// between parts.
void Module::declareType(const char* name, int scope, int type, const char* shape) {
    types.addType(*new OXRType(name, scope, type, shape));
    std::string scopePart, typePart, shapePart;
    // The upper bound is tested before the table is indexed. A negative code is accepted and
    // leaves its part empty, while the separating blanks are still written; the type code below is
    // handled alike.
    if (scope > 2) unknownValue("scope", scope);
    if (scope >= 0) scopePart = std::string("scope=") + scopeWords[scope];
    if (type > 3) unknownValue("type", type);
    if (type >= 0) typePart = std::string("type=") + typeWords[type];
    if (shape) shapePart = "shape=" + str(shape);
    setReturnBindingText(std::string("AD_TYPE_") + str(name), scopePart + " " + typePart + " " + shapePart);
}

void Module::declareGlobalConstant(const char* name, const char* typeName, const char* defaultText) {
    checkType(typeName);
    std::string value = "typename=" + str(typeName);
    if (defaultText && *defaultText) value += " default=" + str(defaultText);
    setReturnBindingText(std::string("AD_CONST_") + str(name), value);
}

void Module::declareGlobalVar(const char* name, const char* typeName, const char* defaultText) {
    checkType(typeName);
    std::string value = "typename=" + str(typeName);
    // Unlike for a constant, an empty default text is still written, as " default=" with nothing
    // after it.
    if (defaultText) value += " default=" + str(defaultText);
    setReturnBindingText(std::string("AD_VAR_") + str(name), value);
}

void Module::declareDerivativeObject(const char* name, const char* typeName) {
    checkType(typeName);
    setReturnBindingText(std::string("AD_DERIV_") + str(name), "typename=" + str(typeName));
}

// Makes a type name from the global count, "0type" on the first call, then uses the overload that
// takes a type name. The type must be declared first, or checkType there would end the run.
void Module::declareGlobalConstant(const char* name, int type, const char* defaultText) {
    OXRString& generated = getNextGlobalCount();
    generated += "type";
    declareType(static_cast<const char*>(generated), 2, type, "scalar");
    declareGlobalConstant(name, static_cast<const char*>(generated), defaultText);
    delete &generated;
}

void Module::declareGlobalVar(const char* name, int type, const char* shape, const char* defaultText) {
    OXRString& generated = getNextGlobalCount();
    generated += "type";
    declareType(static_cast<const char*>(generated), 2, type, shape);
    declareGlobalVar(name, static_cast<const char*>(generated), defaultText);
    delete &generated;
}

void Module::declareDerivativeObject(const char* name, int type, const char* shape) {
    OXRString& generated = getNextGlobalCount();
    generated += "type";
    declareType(static_cast<const char*>(generated), 2, type, shape);
    declareDerivativeObject(name, static_cast<const char*>(generated));
    delete &generated;
}

OXR* Module::getVar(const char* name, const char* typeName) {
    OXRType* t = types.get(typeName);
    // An unknown type name is left to checkType, which prints it and ends the run.
    if (!t) checkType(typeName);
    OXRString varName("!!");
    varName += typeName;
    varName += "_";
    if (name && *name) {
        varName += name;
    } else {
        OXRString& n = getNextLocalCount();
        varName += n;
        delete &n;
    }
    // Names are compared by their text, so asking twice for one variable makes two nodes but a
    // single list entry.
    bool listed = false;
    ContainerIterator* it = varList.initIterator();
    while (*it && !listed) listed = *static_cast<OXRString*>((*it)++) == varName;
    delete it;
    if (!listed) varList.add(new OXRString(varName));
    OXR* node = new OXR(t->getType() == 2 ? VAR_T : LOC_T, nullptr);
    node->addAttr(NAME_A, varName);
    return node;
}

// Number 5 with type "0type" gives the name "!!0type_5", from which parseVarName gets 5 back.
OXR* Module::getVar(int number, const char* typeName) {
    return getVar(static_cast<const char*>(OXRString(number)), typeName);
}

// A NULL node, or one without NAME_A, gives an empty name and number 0.
void Module::parseVarName(OXR* node, OXRString& name, int& number) {
    const char* text = node ? node->getAttr(NAME_A) : nullptr;
    if (!text) text = "";
    if (strncmp(text, "!!", 2) == 0) text += 2;
    size_t len = 0;
    while (text[len] && !isspace(static_cast<unsigned char>(text[len]))) len++;
    std::string found(text, len);
    name = found.c_str();
    size_t us = found.find('_');
    // atoi stops at the first character that is no digit, and a suffix that does not start with a
    // number gives 0.
    number = us == std::string::npos ? 0 : atoi(found.c_str() + us + 1);
}

// Adds to what `list` already holds and leaves a comma after the last name too, as in
// "!!0type_0,!!0type_1,".
int Module::buildVarList(OXRString& list) {
    int n = 0;
    ContainerIterator* it = varList.initIterator();
    while (*it) {
        list += *static_cast<OXRString*>((*it)++);
        list += ",";
        n++;
    }
    delete it;
    return n;
}

OXR* Module::getConst(const char* text) {
    OXR* node = new OXR(CONST_T, nullptr);
    node->addAttr(VALUE_A, text);
    return node;
}

// The number becomes text first, so a numeric constant is stored the same way as one given as
// text.
OXR* Module::getConst(int value) { return getConst(static_cast<const char*>(OXRString(value))); }

OXR* Module::getConst(double value) { return getConst(static_cast<const char*>(OXRString(value))); }

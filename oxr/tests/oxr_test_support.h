// Files and attribute listings shared by the OXR tests.
#ifndef TAVO_OXR_TESTS_OXR_TEST_SUPPORT_H
#define TAVO_OXR_TESTS_OXR_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "oxr/OXR.h"

// A scratch path of this process, named after tag.
inline std::string tempName(const std::string& tag) {
    return ::testing::TempDir() + "oxr_" + tag + "_" + std::to_string(getpid());
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

inline std::string fileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// "name=value;" of every attribute an iterator gives ("<none>" without one);
// the iterator is released.
inline std::string attrList(ContainerIterator* it) {
    if (!it) return "<none>";
    std::string s;
    while (*it) {
        Attr* a = static_cast<Attr*>((*it)++);
        s += std::string(static_cast<const char*>(*a)) + "=" + static_cast<const char*>(a->getValue()) + ";";
    }
    delete it;
    return s;
}

#endif

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "translator/driver/TempFiles.h"

namespace {

bool exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

void touch(const std::string& name) {
    FILE* f = std::fopen(name.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

// A run removes its intermediates (named after the source) before it lets
// another run over that source go on; the removal at its exit must not then
// take the other run's files of the same names.
TEST(TempFilesTest, FilesForgottenAreNotRemovedAgain) {
    std::string name = "temp_files_test." + std::to_string(getpid()) + ".c_1.c";
    TempFiles files;
    touch(name);
    files.add(name);
    files.removeAndForget();
    EXPECT_FALSE(exists(name));
    touch(name); // another run's
    files.removeAll();
    EXPECT_TRUE(exists(name));
    std::remove(name.c_str());
}

} // namespace

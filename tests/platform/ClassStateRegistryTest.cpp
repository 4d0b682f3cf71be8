/*
 * Registers two reset functions under different names in a registry shared by the whole process,
 * then checks that resetting runs each one once, in the order of registration. The functions write
 * to a list that the test clears first, so the list shows which ran and when.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/ClassStateRegistry.h"

namespace {

std::vector<std::string> calls;

void resetFirst() { calls.push_back("first"); }
void resetSecond() { calls.push_back("second"); }

}  // namespace

TEST(ClassStateRegistry, ResetsEachClassOnceInRegistrationOrder) {
    // add answers true for a repeated name as well, so its result does not tell whether the
    // function was stored.
    EXPECT_TRUE(eng::ClassStateRegistry::add("RegistryProbeFirst", &resetFirst));
    EXPECT_TRUE(eng::ClassStateRegistry::add("RegistryProbeSecond", &resetSecond));
    // A repeated registration (a second static initialiser, a second call) is ignored.
    EXPECT_TRUE(eng::ClassStateRegistry::add("RegistryProbeFirst", &resetSecond));

    const std::vector<std::string> names = eng::ClassStateRegistry::names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "RegistryProbeFirst"), 1);
    const auto first = std::find(names.begin(), names.end(), "RegistryProbeFirst");
    const auto second = std::find(names.begin(), names.end(), "RegistryProbeSecond");
    // Without this check a missing second name would equal end() and still compare as later than
    // the first.
    ASSERT_NE(second, names.end());
    EXPECT_LT(first, second);

    calls.clear();
    eng::ClassStateRegistry::resetAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

/*
 * Pins which data folders are searched, and in what order, for a program at a given path; the
 * paths are plain strings handed to one static function, so the programs need not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Resources.h"

namespace {

const std::string kSourceAssets = std::string(OVERTAKE_SOURCE_DIR) + "/assets/resources";

// The canonical build tree: this test program lies in it.
std::string buildTree() {
    return std::filesystem::weakly_canonical(OVERTAKE_TEST_HELPER_DIR).parent_path().string();
}

TEST(DataDirectories, InstalledProgramLooksBesideItselfAndInItsShareFolderOnly) {
    EXPECT_EQ(eng::Resources::dataDirectoriesFor("/opt/game/bin/overtake"),
              (std::vector<std::string>{"/opt/game/bin/assets/resources", "/opt/game/share/overtake/assets/resources"}));
}

TEST(DataDirectories, SourceTreeOnlyForAProgramInsideTheBuildTreeOrOfUnknownPath) {
    struct Case {
        std::string exe;
        bool source;
    } cases[] = {
        {buildTree() + "/overtake", true},
        {buildTree() + "/tests/deeper/test_core", true},
        {buildTree() + "-copy/bin/overtake", false},  // a sibling folder sharing the name's start
        {"/usr/bin/overtake", false},
        {"", true},
    };
    for (const Case& c : cases) {
        const auto dirs = eng::Resources::dataDirectoriesFor(c.exe);
        ASSERT_FALSE(dirs.empty()) << c.exe;
        // When the source tree is searched at all it comes last, so folders near the program take
        // precedence.
        EXPECT_EQ(dirs.back() == kSourceAssets, c.source) << c.exe;
        // An unknown path leaves the source folder alone; otherwise there are two folders near the
        // program, plus the source one inside the build tree.
        EXPECT_EQ(dirs.size(), c.exe.empty() ? 1u : (c.source ? 3u : 2u)) << c.exe;
    }
}

}  // namespace

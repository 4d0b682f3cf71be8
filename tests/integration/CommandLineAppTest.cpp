// The program's start-up checks, in-process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/Content.h"
#include "data/DataAssets.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "shell/CommandLineApp.h"
#include "shell/CommandLineLog.h"

namespace fs = std::filesystem;

TEST(CommandLineApp, AMalformedDataAssetStopsTheProgramWithItsMessage) {
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/overtake-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path assets = dir / "assets";
    // A full copy of the resources with one field spoiled leaves SfxVolume, text in place of a
    // number, as the only difference from the shipped set.
    fs::copy(fs::path(OVERTAKE_SOURCE_DIR) / "assets/resources", assets, fs::copy_options::recursive);
    std::ofstream(assets / "SO_MainManager.json", std::ios::trunc)
        << "{\"type\":\"SO_MainManager\",\"ControlType\":0,\"QualityLevel\":2,\"SfxVolume\":\"loud\",\"MusicVolume\":1}";

    // The program runs inside the test process, so class-level state from earlier tests is reset
    // first, and reset again afterwards for the tests that follow.
    eng::ClassStateRegistry::resetAll();
    std::ostringstream out, err;
    const int status = CommandLineApp::run(
        {"--headless", "--level", "highway", "--data-dir", (dir / "data").string()},
        [&](eng::Engine& engine) {
            registerContent(engine);
            // Pointing the engine at the copy is what makes this run read the spoiled asset.
            engine.resources().setDataDirectories({assets.string()});
        },
        out, err);
    eng::ClassStateRegistry::resetAll();

    EXPECT_EQ(status, 2) << err.str();
    EXPECT_TRUE(out.str().empty()) << out.str();
    // rfind with position 0 can match only at the start, so this checks the prefix of the message.
    EXPECT_EQ(err.str().rfind("overtake: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find("SO_MainManager"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("SfxVolume"), std::string::npos) << err.str();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(CommandLineApp, TheDataFolderFollowsXdgThenHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The values are copied at once because setenv may invalidate the pointers getenv returned;
    // afterwards those pointers only tell whether each variable existed.
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";

    setenv("XDG_DATA_HOME", "/x/data", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(CommandLineApp::defaultDataDir(), "/x/data/overtake");
    // An empty XDG_DATA_HOME counts as unset, so the path falls back to HOME.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(CommandLineApp::defaultDataDir(), "/home/p/.local/share/overtake");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(CommandLineApp::defaultDataDir(), "");

    // Both variables are unset by now, so one that was absent at the start needs no restoring.
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

// Without --log only errors reach the error stream; with it every line goes
// to the file, tagged; a file that cannot be written is named.
TEST(CommandLineApp, TheLogGoesToItsFileOrItsErrorsToTheErrorStream) {
    char pattern[] = "/tmp/overtake-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    std::ostringstream err;
    std::string error;
    {
        eng::Log log;
        CommandLineLog target;
        ASSERT_TRUE(target.attach(log, "", err, error));
        log.info("quiet");
        log.error("loud");
    }
    EXPECT_EQ(err.str(), "overtake: error: loud\n");
    {
        // The block destroys the target and the log before the file is read, so the check does not
        // depend on when lines are flushed.
        eng::Log log;
        CommandLineLog target;
        ASSERT_TRUE(target.attach(log, (dir / "game.log").string(), err, error));
        log.info("started");
        log.error("broken");
    }
    std::ifstream file(dir / "game.log");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[info] started\n[error] broken\n");
    // Both blocks share err, so finding only the first block's line shows that "broken" went to
    // the file alone.
    EXPECT_EQ(err.str(), "overtake: error: loud\n") << "nothing more on the stream";

    eng::Log log;
    CommandLineLog target;
    // The parent folder does not exist and attach does not create it, so opening the file fails.
    const std::string missing = (dir / "no-such-folder" / "game.log").string();
    EXPECT_FALSE(target.attach(log, missing, err, error));
    EXPECT_EQ(error, missing + ": cannot write the log file");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

/*
 * Takes the program from its arguments to an exit status. main() packs the arguments for run(),
 * which settles what needs no engine, then makes the log and the engine and goes on to
 * runWithEngine(); that one fills the engine in and ends in a headless run or the window loop. A
 * failed step ends the start with one message and a status. The log is attached before the engine
 * is given any work here and finished after the engine is destroyed, so lines from its shutdown
 * are kept.
 */
#include "shell/CommandLineApp.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "data/DataAssets.h"
#include "data/SO_MainManager.h"
#include "platform/ads_sdk/AdService.h"
#include "platform/engine/Engine.h"
#ifdef __EMSCRIPTEN__
#include "platform/prefs/BrowserPrefStore.h"
#include "platform/prefs/LocalStorageText.h"
#else
#include "platform/prefs/SqlitePrefStore.h"
#endif
#include "shell/CommandLineLog.h"
#include "shell/CommandLineOptions.h"
#include "shell/DataFolderLock.h"
#include "shell/HeadlessCommand.h"
#include "shell/WindowLoop.h"

#ifndef OVERTAKE_VERSION
#define OVERTAKE_VERSION "unknown"
#endif

namespace {

constexpr int UsageError = CommandLineOptions::UsageError;

}  // namespace

std::string CommandLineApp::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset, here and for HOME, so an empty XDG_DATA_HOME falls
    // through to the home folder.
    if (xdg && *xdg) return std::string(xdg) + "/overtake";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/overtake";
    return "";
}

int CommandLineApp::main(int argc, char** argv, const ContentRegistrar& registerContent) {
    // Skips argv[0], so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    return run(args, registerContent, std::cout, std::cerr);
}

int CommandLineApp::run(const std::vector<std::string>& args, const ContentRegistrar& registerContent,
                        std::ostream& out, std::ostream& err) {
    CommandLineOptions options;
    std::string error;
    auto fail = [&](const std::string& message, int status) { return CommandLineOptions::fail(err, message, status); };
    if (!CommandLineOptions::parse(args, options, error)) return fail(error, UsageError);
    if (options.help) {
        out << CommandLineOptions::usage();
        return 0;
    }
    if (options.version) {
        out << "overtake " << OVERTAKE_VERSION << "\n";
        return 0;
    }

    const std::string dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    if (dataDir.empty()) return fail("no data folder: set XDG_DATA_HOME or HOME, or give --data-dir DIR", UsageError);

    std::error_code ec;
    // The error_code forms report failure without throwing. A folder that does not exist yet
    // passes this test.
    if (std::filesystem::exists(dataDir, ec) && !std::filesystem::is_directory(dataDir, ec))
        return fail(dataDir + ": the data folder is not a folder", UsageError);

    // The log outlives the engine: the engine logs while it shuts down.
    auto logTarget = std::make_unique<CommandLineLog>();
    int status = 0;
    {
        // This inner block exists for its closing brace: the engine is destroyed there, before
        // finish() closes the file its log sink writes to.
        auto engine = std::make_unique<eng::Engine>();
        if (!logTarget->attach(engine->log(), options.log, err, error)) return fail(error, UsageError);
        status = runWithEngine(*engine, options, dataDir, registerContent, out, err);
        if (status == WindowLoop::RunsInPage) {
            // The page's frames go on running the game: both live as long as the page.
            (void)engine.release();
            (void)logTarget.release();
            return 0;
        }
    }
    // finish() runs whatever the status, so the file is closed; its own failure turns a 0 into
    // UsageError but leaves an earlier failure's status as it was.
    if (!logTarget->finish(error) && status == 0) return fail(error, UsageError);
    return status;
}

int CommandLineApp::runWithEngine(eng::Engine& engine, const CommandLineOptions& options, const std::string& dataDir,
                                  const ContentRegistrar& registerContent, std::ostream& out, std::ostream& err) {
    std::string error;
    // One window per data folder; headless runs share it freely (the store adds their payments up).
    DataFolderLock lock;
    // Headless runs skip take() through the short circuit. The lock is a local, so it is held
    // until this method returns, which covers the whole of WindowLoop::run().
    if (!options.headless && !lock.take(dataDir, error))
        return CommandLineOptions::fail(err, error, WindowLoop::FolderInUse);
#ifdef __EMSCRIPTEN__
    engine.setPrefs(eng::BrowserPrefStore::open(std::make_unique<eng::LocalStorageText>("overtake.prefs"), engine.log()));
#else
    engine.setPrefs(eng::SqlitePrefStore::open(dataDir + "/prefs.sqlite", engine.log()));
#endif
    eng::AdOptions ads = options.ads;
    ads.seed = options.seed;  // the ad networks' own generator, apart from the game's
    engine.ads().setOptions(ads);

    // Without the data assets nothing can start: one line naming every folder searched.
    if (!engine.resources().dataAssetPath(SO_MainManager::ClassName)) {
        std::string where;
        for (const auto& d : engine.resources().dataDirectories()) where += (where.empty() ? "" : ", ") + d;
        return CommandLineOptions::fail(err, std::string("no game data found: none of these folders holds ") +
                                                 SO_MainManager::ClassName + ".json: " + where,
                                        UsageError);
    }
    registerContent(engine);
    // References are looked at after the assets have passed their own check; the first of the two
    // that fails ends the start.
    if (!DataAssets::validateAll(engine, error) || !DataAssets::checkReferences(engine, error))
        return CommandLineOptions::fail(err, error, UsageError);

    if (options.headless) return HeadlessCommand::run(engine, options, out, err);
    return WindowLoop::run(engine, options, dataDir, err);
}

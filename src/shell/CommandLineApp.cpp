#include "shell/CommandLineApp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "data/DataAssets.h"
#include "data/SO_PlayerVehicles.h"
#include "platform/system/AppServices.h"
#include "platform/app/WindowDriver.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "shell/CommandLineOptions.h"
#include "shell/HeadlessRecorder.h"
#include "shell/HeadlessRun.h"

#include <signal.h>

#ifndef OVERTAKE_VERSION
#define OVERTAKE_VERSION "unknown"
#endif

namespace {

constexpr int UsageError = CommandLineOptions::UsageError;

// Log lines to a file (all of them) or to stderr (errors only).
struct LogTarget {
    std::FILE* file = nullptr;
    ~LogTarget() {
        if (file) std::fclose(file);
    }
};

// Set by SIGTERM or SIGINT while a window runs.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStopSignal(int) { stopRequested = 1; }

// While it lives, SIGTERM and SIGINT end the window's loop the way closing
// the window does, so the quit save runs; the previous handlers come back after.
class StopSignals {
public:
    StopSignals() {
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &previousTerm_);
        sigaction(SIGINT, &action, &previousInt_);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &previousTerm_, nullptr);
        sigaction(SIGINT, &previousInt_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousTerm_ {}, previousInt_ {};
};

std::string sceneList(eng::Engine& engine, int from) {
    std::string list;
    for (int i = from; i < engine.scenes().sceneCount(); ++i)
        list += (list.empty() ? "" : ", ") + engine.scenes().entry(i)->name;
    return list.empty() ? "(none)" : list;
}

}  // namespace

std::string CommandLineApp::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/overtake";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/overtake";
    return "";
}

int CommandLineApp::main(int argc, char** argv, const ContentRegistrar& registerContent) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return run(args, registerContent, std::cout, std::cerr);
}

int CommandLineApp::run(const std::vector<std::string>& args, const ContentRegistrar& registerContent,
                        std::ostream& out, std::ostream& err) {
    CommandLineOptions options;
    std::string error;
    auto fail = [&](const std::string& message, int status) {
        err << "overtake: " << message << "\n";
        return status;
    };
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

    // The log file outlives the engine: the engine logs while it shuts down.
    LogTarget logTarget;
    eng::Engine engine;
    if (!options.log.empty()) {
        logTarget.file = std::fopen(options.log.c_str(), "w");
        if (!logTarget.file) return fail(options.log + ": cannot write the log file", UsageError);
        std::FILE* f = logTarget.file;
        engine.log().setSink([f](eng::LogLevel level, const std::string& text) {
            std::fprintf(f, "%s %s\n", level == eng::LogLevel::Error ? "[error]" : "[info]", text.c_str());
            if (level == eng::LogLevel::Error) std::fflush(f);
        });
    } else {
        engine.log().setSink([&err](eng::LogLevel level, const std::string& text) {
            if (level == eng::LogLevel::Error) err << "overtake: error: " << text << "\n";
        });
    }
    engine.setPrefs(eng::SqlitePrefStore::open(dataDir + "/prefs.sqlite", engine.log()));

    registerContent(engine);
    if (!DataAssets::validateAll(engine, error)) return fail(error, UsageError);

    if (options.headless) {
        HeadlessRun::Options run;
        run.level = options.level;
        run.car = options.car;
        run.seed = options.seed;
        run.seconds = options.seconds;
        run.drive = options.drive;
        run.autopilotSeconds = options.autopilotSeconds;
        run.trace = options.trace;
        run.noTraffic = options.noTraffic;
        HeadlessRun headless(engine, run);
        if (!headless.prepare(error)) return fail(error, UsageError);
        const HeadlessRun::Summary summary = headless.run();
        out << summary.json() << std::flush;
        if (headless.traceFailed()) return fail(options.trace + ": the trace could not be written completely", UsageError);
        return 0;
    }

    int index = 0;
    if (!options.level.empty()) {
        index = engine.scenes().indexOf(options.level);
        if (index < 0)
            return fail("unknown scene '" + options.level + "'; the scenes are: " + sceneList(engine, 0), UsageError);
    }
    if (options.car) {
        SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance();
        const int count = catalogue ? static_cast<int>(catalogue->ClsCars.size()) : 0;
        if (*options.car >= count)
            return fail("option --car: there is no car " + std::to_string(*options.car) +
                            "; the catalogue has cars 0 to " + std::to_string(count - 1),
                        UsageError);
    }
    engine.audio().setDeviceFactory(&eng::OpenAlDevice::open);  // the window opens it
    eng::WindowDriver window(engine);
    eng::WindowOptions windowOptions;
    windowOptions.programCacheDir = dataDir + "/gl-programs";
    // The first scene is built while the window and its GL context are made.
    bool loaded = false;
    const std::string why = window.open(windowOptions, [&] {
        engine.random().setSeed(options.seed);
        loaded = engine.loadSceneNow(index);
    });
    if (!why.empty()) return fail("cannot open a window: " + why, 1);
    if (!loaded) return fail("the first scene could not be loaded", 1);
    if (options.car)
        if (SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance()) catalogue->CurVehicleId = *options.car;
    // The same per-step trace as a headless run, sampled in every level the window shows.
    std::FILE* trace = nullptr;
    if (!options.trace.empty()) {
        trace = std::fopen(options.trace.c_str(), "w");
        if (!trace) return fail(options.trace + ": cannot write the trace file", UsageError);
    }
    eng::Ref<eng::GameObject> recorder;
    int tracedLevel = -1;
    const StopSignals signals;
    while (window.step()) {
        if (stopRequested) engine.app().quit();  // the next step ends the loop and saves
        if (!trace) continue;
        const int active = engine.scenes().activeIndex();
        if (active >= 2 && (active != tracedLevel || !recorder)) {
            // Made after the level's first frame, so it samples after the car and the controller.
            recorder = &engine.createObject("HeadlessRecorder");
            recorder->addComponent<HeadlessRecorder>(trace);
            tracedLevel = active;
        }
    }
    if (trace) std::fclose(trace);
    return 0;
}

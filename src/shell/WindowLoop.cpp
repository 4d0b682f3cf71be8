#include "shell/WindowLoop.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "data/SO_PlayerVehicles.h"
#include "platform/app/WindowDriver.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/engine/Engine.h"
#include "platform/system/AppServices.h"
#include "shell/CommandLineOptions.h"
#include "shell/HeadlessRecorder.h"

#include <signal.h>

namespace {

constexpr int UsageError = CommandLineOptions::UsageError;

// Set by SIGTERM, SIGINT or SIGHUP while a window runs.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStopSignal(int) { stopRequested = 1; }

// While it lives, SIGTERM, SIGINT and SIGHUP (the terminal closing) end the
// window's loop the way closing the window does, so the quit save runs; the
// previous handlers come back after.
class StopSignals {
public:
    StopSignals() {
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &previousTerm_);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGHUP, &action, &previousHup_);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &previousTerm_, nullptr);
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGHUP, &previousHup_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousTerm_ {}, previousInt_ {}, previousHup_ {};
};

std::string sceneList(eng::Engine& engine, int from) {
    std::string list;
    for (int i = from; i < engine.scenes().sceneCount(); ++i)
        list += (list.empty() ? "" : ", ") + engine.scenes().entry(i)->name;
    return list.empty() ? "(none)" : list;
}

}  // namespace

int WindowLoop::run(eng::Engine& engine, const CommandLineOptions& options, const std::string& dataDir,
                    std::ostream& err) {
    auto fail = [&](const std::string& message, int status) { return CommandLineOptions::fail(err, message, status); };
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

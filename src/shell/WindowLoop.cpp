#include "shell/WindowLoop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "data/SO_PlayerVehicles.h"
#include "platform/app/WindowDriver.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/engine/Engine.h"
#include "platform/system/AppServices.h"
#include "shell/CommandLineOptions.h"
#include "shell/HeadlessRecorder.h"

#ifdef __EMSCRIPTEN__
#include "platform/input/BrowserInput.h"
#else
#include <signal.h>
#endif

namespace {

constexpr int UsageError = CommandLineOptions::UsageError;

// Set by SIGTERM, SIGINT or SIGHUP while a window runs.
volatile std::sig_atomic_t stopRequested = 0;

#ifndef __EMSCRIPTEN__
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
#else
// A page gets no signals: closing the tab ends it (every set is already saved).
struct StopSignals {};
#endif

// What the loop uses, kept together on the heap: in the browser the loop goes
// on after WindowLoop::run has returned.
struct WindowSession {
    explicit WindowSession(eng::Engine& engine) : window(engine) {}
    ~WindowSession() {
        if (trace) std::fclose(trace);
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    eng::WindowDriver window;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<eng::BrowserInput> browserInput;
#endif
    std::FILE* trace = nullptr;
    eng::Ref<eng::GameObject> recorder;
    int tracedLevel = -1;
    // Set beside the loop once the sound device is known to be missing; the
    // loop then says so once on the terminal.
    std::shared_ptr<std::atomic<bool>> noSoundDevice = std::make_shared<std::atomic<bool>>(false);
    bool noSoundReported = false;
    std::ostream* err = &std::cerr;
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
    auto session = std::make_unique<WindowSession>(engine);
    // A page's loop outlives this call and the stream handed in.
    if (!eng::WindowDriver::loopOwnedByHost) session->err = &err;
    // The window opens it. Without a sound card the drivers stay quiet and the
    // terminal gets one line instead.
    eng::OpenAlDevice::quietDriverLogs();
    engine.audio().setDeviceFactory([missing = session->noSoundDevice]() -> std::unique_ptr<eng::AudioDevice> {
        std::unique_ptr<eng::OpenAlDevice> device = eng::OpenAlDevice::open();
        if (!device) missing->store(true);
        return device;
    });
    eng::WindowDriver& window = session->window;
    eng::WindowOptions windowOptions;
    // A page's GL keeps no program binaries.
    if (!eng::WindowDriver::loopOwnedByHost) windowOptions.programCacheDir = dataDir + "/gl-programs";
    // The first scene is built while the window and its GL context are made.
    bool loaded = false;
    const std::string why = window.open(windowOptions, [&] {
        // Each launch its own traffic unless --seed fixes it.
        const auto ticks = std::chrono::system_clock::now().time_since_epoch().count() ^
                           std::chrono::steady_clock::now().time_since_epoch().count();
        const std::uint32_t seed = options.windowSeed(static_cast<std::uint64_t>(ticks));
        engine.log().info("Seed " + std::to_string(seed));
        engine.random().setSeed(seed);
        loaded = engine.loadSceneNow(index);
    });
    if (!why.empty()) return fail("cannot open a window: " + why, 1);
    if (!loaded) return fail("the first scene could not be loaded", 1);
    if (options.car)
        if (SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance()) catalogue->CurVehicleId = *options.car;
    // The same per-step trace as a headless run, sampled in every level the window shows.
    if (!options.trace.empty()) {
        session->trace = std::fopen(options.trace.c_str(), "w");
        if (!session->trace) return fail(options.trace + ": cannot write the trace file", UsageError);
    }
#ifdef __EMSCRIPTEN__
    session->browserInput = std::make_unique<eng::BrowserInput>(engine);
    session->browserInput->attach();
#endif
    window.setAfterFrame([&engine, s = session.get()] {
        if (stopRequested) engine.app().quit();  // the next step ends the loop and saves
        if (!s->noSoundReported && s->noSoundDevice->load()) {
            s->noSoundReported = true;
            *s->err << "overtake: no sound device found; playing without sound" << std::endl;
        }
#ifdef __EMSCRIPTEN__
        s->browserInput->poll();
#endif
        if (!s->trace) return;
        const int active = engine.scenes().activeIndex();
        if (active >= 2 && (active != s->tracedLevel || !s->recorder)) {
            // Made after the level's first frame, so it samples after the car and the controller.
            s->recorder = &engine.createObject("HeadlessRecorder");
            s->recorder->addComponent<HeadlessRecorder>(s->trace);
            s->tracedLevel = active;
        }
    });
    [[maybe_unused]] const StopSignals signals;
    window.run();
    if (eng::WindowDriver::loopOwnedByHost) {
        (void)session.release();  // lives as long as the page
        return RunsInPage;
    }
    return 0;
}

#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "shell/HeadlessDriveScript.h"
#include "shell/HeadlessRecorder.h"

namespace eng {
class Engine;
}

class HeadlessAutopilot;
class PedalButton;

// A run without window or sound at a fixed frame time of 1/60 s and the
// engine's 0.02 s fixed step, fed by a drive script or the autopilot. The
// engine must already hold the content, the preference store and checked data
// assets.
//
// Started at a level (`level`, or `scene` naming one), it is one level's run:
// it ends at the time limit, 3 s after the tally's buttons have slid in, or
// when the level is left. Started at the splash or the menu, it follows the
// scene changes (menu, level, tally, menu ...) until the time limit or a quit.
// Either way it ends with the application's quit (so the settings host saves)
// and reports the run's figures.
class HeadlessRun {
public:
    struct Options {
        std::string level;           // a level's name; or empty and `scene`
        std::string scene;           // any scene of the build list, by name or build index
        std::optional<int> car;      // empty: the saved selection
        std::uint32_t seed = 1;
        double seconds = 600;        // frames x frame time
        std::string drive;           // "autopilot", a script path, or empty
        double autopilotSeconds = 90;
        std::string trace;           // empty: no trace
        bool noTraffic = false;
        // Called after every frame (benchmarks and tests watch the run with it).
        std::function<void(eng::Engine&)> afterEachFrame;
    };

    struct Summary {
        std::string level;           // the (last) level entered; empty for none
        std::string scene;           // the scene active at the end
        int car = 0;
        std::uint32_t seed = 1;
        std::int64_t steps = 0;
        HeadlessRecorder::Figures figures;
        int MoneyInBank = 0;
        int TotalCoins = 0;
        int highScore = 0;
        // The summary as one JSON line.
        std::string json() const;
    };

    static constexpr double frameSeconds = 1.0 / 60;

    HeadlessRun(eng::Engine& engine, Options options);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Checks the level, the car, the drive script and the trace file. False
    // with a message for the player (a bad input: exit status 2).
    bool prepare(std::string& error);
    // Runs to the end; call after prepare() succeeded.
    Summary run();
    // True when the trace file could not be written completely.
    bool traceFailed() const { return traceFailed_; }

    // Names of the levels (build index 2 on), in build order.
    static std::vector<std::string> levelNames(eng::Engine& engine);

private:
    bool resolveStart(std::string& error);
    void beforeFrame(std::int64_t frame);
    void afterFrame(std::int64_t frame);
    // A scene built while the run goes on.
    void sceneLoaded(const std::string& name, int index);
    void logSceneLoad(const std::string& name, int index, std::int64_t frame);
    // Replaces the trace recorder by one made now, after every object the
    // scene has so far (the level's car and run controller among them).
    void renewRecorder();
    bool inLevel() const;
    void apply(const HeadlessDriveScript::Action& action);
    void setPedal(HeadlessDriveScript::Pedal pedal, bool held);
    // Presses an on-screen pedal of the slot's kind (0 accelerator, 1 brake); false when none is there.
    bool pressOnScreenPedal(int slot);
    bool tallyDone();
    // A scripted drag under way: the pointer moves a step each frame, then lets go.
    void advanceDrag();

    eng::Engine& engine_;
    Options options_;
    int levelIndex_ = -1;     // the scene the run starts at
    std::string levelName_;
    // Started outside a level: the run follows the scene changes.
    bool follows_ = false;
    // Frames the active scene has run before the coming one (0: its first frame is next).
    std::int64_t sceneFrame_ = 0;
    std::int64_t frame_ = 0;  // frames of the run before the coming one
    // Fixed steps of a following run, counted by the recorders of its scenes.
    std::int64_t runSteps_ = 0;
    // The last level the run entered (a following run): its name, car and figures.
    std::string lastLevel_;
    int lastCar_ = -1;
    HeadlessRecorder::Figures lastFigures_;
    HeadlessDriveScript script_;
    std::unique_ptr<HeadlessAutopilot> autopilot_;
    std::FILE* trace_ = nullptr;
    eng::Ref<HeadlessRecorder> recorder_;
    int loadListener_ = 0;
    bool levelLeft_ = false;
    std::optional<double> endAt_;
    double endedAt_ = -1;
    bool traceFailed_ = false;
    struct Drag {
        eng::Vec2 from{0, 0}, to{0, 0};
        int frames = 0;  // moves before the release
        int done = -1;   // moves made; -1 when no drag is under way
    } drag_;
    bool autopilotBrake_ = false;
    // Pedals held through the interface: accelerator, brake.
    std::array<eng::Ref<PedalButton>, 2> pressedPedal_;
    // Pedals held without an on-screen pedal (through the panel or the flags).
    std::array<bool, 2> directHeld_{};
    // Pedals the script or the autopilot holds.
    std::array<bool, 2> wanted_{};
};

#include "shell/HeadlessRun.h"

#include "data/Prefs.h"
#include "data/SO_PlayerVehicles.h"
#include "platform/system/AppServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Ui.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run_ui/EndScoreDisplayer.h"
#include "run_ui/PedalButton.h"
#include "run_ui/UiGamePlay.h"
#include "shell/HeadlessAutopilot.h"
#include "shell/HeadlessJsonLine.h"
#include "shell/HeadlessTap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Seconds the run goes on after the tally's buttons have slid in.
constexpr double afterTallySeconds = 3.0;
// A run whose tally never finishes (a level without the in-run panel) ends this long after the crash.
constexpr double tallyTimeoutSeconds = 15.0;

}  // namespace

std::string HeadlessRun::Summary::json() const {
    HeadlessJsonLine line;
    line.add("level", level)
        .add("scene", scene)
        .add("car", car)
        .add("seed", static_cast<std::int64_t>(seed))
        .add("steps", steps)
        .add("distanceTravelled", figures.distanceTravelled)
        .add("finalScore", figures.finalScore)
        .add("totalHighSpeed", figures.totalHighSpeed)
        .add("totalOvertakes", figures.totalOvertakes)
        .add("checkpointsCount", figures.checkpointsCount)
        .add("checkpointsCash", figures.checkpointsCash)
        .add("distanceCash", figures.distanceCash)
        .add("highSpeedCash", figures.highSpeedCash)
        .add("overtakesCash", figures.overtakesCash)
        .add("totalCash", figures.totalCash)
        .add("crashed", figures.crashed)
        .add("MoneyInBank", MoneyInBank)
        .add("TotalCoins", TotalCoins)
        .add("highScore", highScore);
    return line.str();
}

HeadlessRun::HeadlessRun(eng::Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {}

HeadlessRun::~HeadlessRun() {
    if (loadListener_) engine_.scenes().removeListener(loadListener_);
    if (trace_) std::fclose(trace_);
}

std::vector<std::string> HeadlessRun::levelNames(eng::Engine& engine) {
    std::vector<std::string> names;
    for (int i = 2; i < engine.scenes().sceneCount(); ++i) names.push_back(engine.scenes().entry(i)->name);
    return names;
}

bool HeadlessRun::resolveStart(std::string& error) {
    eng::SceneManager& scenes = engine_.scenes();
    if (options_.scene.empty()) {
        levelIndex_ = scenes.indexOf(options_.level);
        if (levelIndex_ < 2) {
            std::string list;
            for (const std::string& n : levelNames(engine_)) list += (list.empty() ? "" : ", ") + n;
            error = (levelIndex_ < 0 ? "unknown level '" + options_.level + "'" : "'" + options_.level + "' is not a level") +
                    "; the levels are: " + (list.empty() ? "(none)" : list);
            return false;
        }
    } else {
        const std::string& s = options_.scene;
        const bool digits = s.size() <= 9 && s.find_first_not_of("0123456789") == std::string::npos;
        levelIndex_ = digits ? std::stoi(s) : scenes.indexOf(s);
        if (levelIndex_ < 0 || levelIndex_ >= scenes.sceneCount()) {
            std::string list;
            for (int i = 0; i < scenes.sceneCount(); ++i)
                list += (list.empty() ? "" : ", ") + std::to_string(i) + " " + scenes.entry(i)->name;
            error = "option --scene: there is no scene '" + eng::clipped(s) + "'; the scenes are: " +
                    (list.empty() ? "(none)" : list);
            return false;
        }
    }
    levelName_ = scenes.entry(levelIndex_)->name;
    follows_ = levelIndex_ < 2;
    return true;
}

bool HeadlessRun::prepare(std::string& error) {
    if (!resolveStart(error)) return false;

    if (options_.car) {
        SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance();
        const int count = catalogue ? static_cast<int>(catalogue->ClsCars.size()) : 0;
        if (*options_.car < 0 || *options_.car >= count) {
            error = "option --car: there is no car " + std::to_string(*options_.car) + "; the catalogue has cars 0 to " +
                    std::to_string(count - 1);
            return false;
        }
    }

    if (options_.drive == "autopilot") {
        autopilot_ = std::make_unique<HeadlessAutopilot>(options_.autopilotSeconds);
    } else if (!options_.drive.empty()) {
        if (!HeadlessDriveScript::parseFile(options_.drive, script_, error)) return false;
    }

    if (!options_.trace.empty()) {
        trace_ = std::fopen(options_.trace.c_str(), "wb");
        if (!trace_) {
            error = options_.trace + ": cannot write the trace file";
            return false;
        }
        std::setvbuf(trace_, nullptr, _IOFBF, 1 << 20);
    }
    return true;
}

bool HeadlessRun::pressOnScreenPedal(int slot) {
    const PedalButton::Kind kind = slot == 0 ? PedalButton::Kind::Accelerator : PedalButton::Kind::Brake;
    for (PedalButton* p : engine_.findObjectsOfType<PedalButton>()) {
        if (p->kind != kind || !engine_.ui().press(p->gameObject().name())) continue;
        pressedPedal_[slot] = p;
        return true;
    }
    return false;
}

void HeadlessRun::setPedal(HeadlessDriveScript::Pedal pedal, bool held) {
    const bool accelerate = pedal == HeadlessDriveScript::Pedal::Accelerate;
    const int slot = accelerate ? 0 : 1;
    eng::Ref<PedalButton>& pressed = pressedPedal_[slot];
    wanted_[slot] = held;
    // Outside a level the wish is kept for the next level's pedals.
    if (!inLevel()) return;
    if (held) {
        if (directHeld_[slot] || (pressed && pressed->held())) return;
        // As a finger on the on-screen pedal: press on its object.
        if (pressOnScreenPedal(slot)) return;
    } else {
        if (pressed) {
            // A pedal hidden while held has already let go.
            if (pressed->held()) engine_.ui().release(pressed->gameObject().name());
            pressed.reset();
        }
        if (!directHeld_[slot]) return;
    }
    // No pedal on screen: the in-run panel's pedal operations, or the flags themselves.
    directHeld_[slot] = held;
    UiGamePlay* ui = engine_.findObjectOfType<UiGamePlay>();
    if (accelerate) {
        if (ui) ui->UiAccelerate(held);
        else if (AccelerationIndicator::Static) AccelerationIndicator::Static->isAccelerationPressed = held;
    } else {
        if (ui) ui->UiBrakes(held);
        else UiGamePlay::IsBrakesOn = held && CarController::actualSpeed > 2.01f;
    }
}

void HeadlessRun::apply(const HeadlessDriveScript::Action& a) {
    using Kind = HeadlessDriveScript::Kind;
    eng::Input& input = engine_.input();
    switch (a.kind) {
    case Kind::Hold: setPedal(a.pedal, true); break;
    case Kind::Release: setPedal(a.pedal, false); break;
    case Kind::Axis: input.setVirtualAxis(a.name, a.value); break;
    case Kind::Tilt: {
        eng::Vec3 g = input.acceleration();
        g.x = a.value;
        input.setAcceleration(g);
        break;
    }
    case Kind::Key: input.queueKey(a.key, a.down); break;
    case Kind::Tap: {
        const HeadlessTap::Outcome tap = HeadlessTap::tap(engine_, a.name);
        const std::string where = options_.drive + ":" + std::to_string(a.line) + ": tap \"" + eng::clipped(a.name) + "\"";
        if (tap.ok) engine_.log().info(where + " reached " + tap.what);
        else engine_.log().error(where + ": " + tap.what);
        break;
    }
    case Kind::Drag:
        // Pressed before the next frame, then a move each frame, then let go.
        drag_.from = eng::Vec2(a.from[0], a.from[1]);
        drag_.to = eng::Vec2(a.to[0], a.to[1]);
        drag_.frames = std::max(1, static_cast<int>(std::lround(a.duration / frameSeconds)));
        drag_.done = 0;
        input.queuePointerButton(true, drag_.from);
        break;
    }
}

void HeadlessRun::advanceDrag() {
    if (drag_.done < 0) return;
    eng::Input& input = engine_.input();
    if (drag_.done < drag_.frames) {
        ++drag_.done;
        const float f = static_cast<float>(drag_.done) / static_cast<float>(drag_.frames);
        input.queuePointerMove(drag_.from + (drag_.to - drag_.from) * f);
        return;
    }
    input.queuePointerButton(false, drag_.to);
    drag_.done = -1;
}

bool HeadlessRun::inLevel() const { return engine_.scenes().activeIndex() >= 2; }

void HeadlessRun::beforeFrame(std::int64_t frame) {
    frame_ = frame;
    // The first frame of a scene starts its objects (in a level the run
    // controller makes the car, which clears the pedal state) and, for the
    // run's first scene, has no fixed step; input begins with the second, so
    // actions at t = 0 reach the first fixed step.
    if (sceneFrame_ == 0) return;
    const bool level = inLevel();
    if (follows_ && level && sceneFrame_ == 1) {
        // A level entered on the way: the pedals the script holds go down on its own pedals.
        for (int slot = 0; slot < 2; ++slot)
            if (wanted_[slot])
                setPedal(slot == 0 ? HeadlessDriveScript::Pedal::Accelerate : HeadlessDriveScript::Pedal::Brake, true);
    }
    // A pedal held by the script or the autopilot stays held: when its object
    // was hidden (another steering scheme's panel is shown), the finger moves
    // to the pedal now on screen, if there is one.
    for (int slot = 0; level && slot < 2; ++slot) {
        const eng::Ref<PedalButton>& pressed = pressedPedal_[slot];
        if (wanted_[slot] && !directHeld_[slot] && !(pressed && pressed->held())) pressOnScreenPedal(slot);
    }
    // The script's clock: frames run since the run started; it keeps going
    // while the game is paused, so a script can press resume.
    const double now = eng::Time::toSeconds(frame * eng::Time::toTicks(frameSeconds));
    advanceDrag();
    for (const HeadlessDriveScript::Action& a : script_.takeDue(now)) apply(a);
    if (autopilot_ && level) {
        autopilot_->beforeFrame(engine_, engine_.time().timeSinceLevelLoad());
        // Let go of one pedal before pressing the other.
        if (autopilotBrake_ != autopilot_->brake() || sceneFrame_ == 1) {
            autopilotBrake_ = autopilot_->brake();
            setPedal(autopilotBrake_ ? HeadlessDriveScript::Pedal::Accelerate : HeadlessDriveScript::Pedal::Brake, false);
            setPedal(autopilotBrake_ ? HeadlessDriveScript::Pedal::Brake : HeadlessDriveScript::Pedal::Accelerate, true);
        }
    }
}

bool HeadlessRun::tallyDone() {
    // The tally's last step resets the checkpoint offset and slides the two buttons in.
    if (GamePlayController::checkpointOffset != 0) return false;
    UiGamePlay* ui = engine_.findObjectOfType<UiGamePlay>();
    eng::TweenService& tweens = engine_.tweens();
    if (!ui) {
        // The classic tally's buttons.
        if (EndScoreDisplayer* classic = engine_.findObjectOfType<EndScoreDisplayer>())
            for (const eng::Ref<eng::GameObject>& b : {classic->playAgainButton, classic->mainMenuButton})
                if (b && tweens.isTweening(*b)) return false;
        return true;
    }
    for (const eng::Ref<eng::GameObject>& b : {ui->Ui.Buttons.Replay, ui->Ui.Buttons.MainMenu})
        if (b && tweens.isTweening(*b)) return false;
    return true;
}

void HeadlessRun::renewRecorder() {
    if (HeadlessRecorder* old = recorder_.get()) {
        old->retire();
        engine_.destroy(old->gameObject());
    }
    eng::GameObject& holder = engine_.createObject("HeadlessRecorder");
    recorder_ = eng::Ref<HeadlessRecorder>(
        holder.addComponent<HeadlessRecorder>(trace_, follows_ ? &runSteps_ : nullptr, inLevel()));
}

void HeadlessRun::logSceneLoad(const std::string& name, int index, std::int64_t frame) {
    char when[48];
    std::snprintf(when, sizeof when, "%.3f", eng::Time::toSeconds(frame * eng::Time::toTicks(frameSeconds)));
    engine_.log().info("Headless run: scene \"" + name + "\" (build index " + std::to_string(index) + ") loaded at " +
                       when + " s");
}

void HeadlessRun::sceneLoaded(const std::string& name, int index) {
    // Loaded at the end of the frame under way; the frames of the run so far
    // include it.
    logSceneLoad(name, index, frame_ + 1);
    if (!follows_) {
        levelLeft_ = true;
        return;
    }
    sceneFrame_ = -1;  // the frame under way ends this scene's frame count at 0
    pressedPedal_ = {};
    directHeld_ = {};
    autopilotBrake_ = false;
    // A recorder right away samples the steps of the scene's first frame; the
    // one made after that frame samples after the car (see afterFrame).
    renewRecorder();
    if (index < 2) return;
    lastLevel_ = name;
    SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance();
    lastCar_ = catalogue ? catalogue->CurVehicleId : 0;
    lastFigures_ = HeadlessRecorder::Figures{};
    if (options_.noTraffic)
        for (GamePlayController* c : engine_.findObjectsOfType<GamePlayController>()) c->trafficCars.clear();
    if (options_.drive == "autopilot") autopilot_ = std::make_unique<HeadlessAutopilot>(options_.autopilotSeconds);
}

void HeadlessRun::afterFrame(std::int64_t frame) {
    ++sceneFrame_;
    if (frame == 0 || (follows_ && sceneFrame_ == 1)) renewRecorder();
    if (follows_) {
        // The figures of the level under way, kept for the summary when the run leaves it.
        if (inLevel() && sceneFrame_ >= 1 && recorder_)
            lastFigures_ = recorder_->ended() ? recorder_->atEnd() : HeadlessRecorder::current();
        return;
    }
    if (levelLeft_) {
        engine_.app().quit();
        return;
    }
    if (!recorder_ || !recorder_->ended() || endAt_) return;
    const double now = engine_.time().timeSinceLevelLoad();
    if (endedAt_ < 0) endedAt_ = now;
    if (tallyDone()) {
        endAt_ = now + afterTallySeconds;
    } else if (now - endedAt_ >= tallyTimeoutSeconds) {
        engine_.log().error("The tally did not finish; ending the headless run");
        endAt_ = now;
    }
}

HeadlessRun::Summary HeadlessRun::run() {
    engine_.random().setSeed(options_.seed);
    engine_.loadSceneNow(levelIndex_);
    logSceneLoad(levelName_, levelIndex_, 0);

    // The settings host has loaded the catalogue while the scene was built; the
    // run controller creates the selected car before the first frame.
    SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance();
    if (catalogue && options_.car) catalogue->CurVehicleId = *options_.car;
    const int car = catalogue ? catalogue->CurVehicleId : 0;

    if (options_.noTraffic)
        for (GamePlayController* c : engine_.findObjectsOfType<GamePlayController>()) c->trafficCars.clear();

    loadListener_ = engine_.scenes().onLoaded([this](const std::string& name, int index) { sceneLoaded(name, index); });

    // Figures of the run, kept while the level's recorder lives.
    std::int64_t steps = 0;
    bool ended = false;
    HeadlessRecorder::Figures atEnd;

    eng::HeadlessDriver driver(engine_, frameSeconds);
    driver.setTimeLimit(options_.seconds);
    driver.setBeforeFrame([this](std::int64_t frame) { beforeFrame(frame); });
    driver.setAfterFrame([&](std::int64_t frame) {
        afterFrame(frame);
        if (recorder_) {
            steps = recorder_->steps();
            ended = recorder_->ended();
            if (ended) atEnd = recorder_->atEnd();
        }
        if (endAt_ && engine_.time().timeSinceLevelLoad() >= *endAt_) engine_.app().quit();
        if (options_.afterEachFrame) options_.afterEachFrame(engine_);
    });
    driver.run();
    if (trace_ && (std::fflush(trace_) != 0 || std::ferror(trace_))) traceFailed_ = true;

    Summary s;
    s.seed = options_.seed;
    s.scene = engine_.scenes().activeName();
    if (!follows_) {
        s.level = levelName_;
        s.car = car;
        s.steps = steps;
        s.figures = ended ? atEnd : HeadlessRecorder::current();
    } else {
        // The last level the run entered; the final scene's figures when it is that level.
        s.level = lastLevel_;
        s.car = !lastLevel_.empty() ? lastCar_ : catalogue ? catalogue->CurVehicleId : 0;
        s.steps = runSteps_;
        if (inLevel()) s.figures = recorder_ && recorder_->ended() ? recorder_->atEnd() : HeadlessRecorder::current();
        else s.figures = lastFigures_;
    }
    // What the store kept, not what the session meant to keep.
    s.MoneyInBank = engine_.prefs().keptInt(Prefs::MoneyInBank, 0);
    s.TotalCoins = engine_.prefs().keptInt(Prefs::TotalCoins, 0);
    s.highScore = s.level.empty() ? 0 : engine_.prefs().keptInt(Prefs::HighScoreKey(s.level), 0);
    return s;
}

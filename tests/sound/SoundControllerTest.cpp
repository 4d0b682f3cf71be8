/*
 * Checks SoundController through the state it leaves on its audio sources: one-shot history, clip,
 * pitch, volume and mute, without looking at mixed samples. The fixture resets the class statics
 * and registers the scenes; a test then loads a scene, builds a SoundRig in it, and either runs a
 * frame or calls onStart() itself. Order matters: carSelection::carTransformName must be set
 * before the controller starts, because the engine table is applied then, while CarController::RPM
 * may change later and is picked up by the next engine step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sound/SoundTestSupport.h"

using soundtest::SoundRig;

namespace {

struct SoundControllerTest : ::testing::Test {
    eng::Engine engine;

    // Statics outlive an engine, so a car name or RPM left by one test would otherwise reach the
    // next. The scenes must be registered before start() can load one by index.
    void SetUp() override {
        soundtest::resetStatics();
        soundtest::addScenes(engine);
    }
    // Loads the scene with that build index and starts a sound rig in it.
    SoundRig start(int sceneIndex) {
        engine.loadSceneNow(sceneIndex);
        SoundRig rig(engine);
        // The first frame runs the controller's onStart(). The rig can be returned by value
        // because it holds only pointers to objects the engine made.
        engine.frame(1.0 / 60);
        return rig;
    }
};

// Name of the newest one-shot's clip. The placeholder avoids calling back() on an empty history
// and reads well in a failure message.
std::string lastShot(const eng::AudioSource* source) {
    return source->oneShots().empty() ? "(none)" : source->oneShots().back().clip->name;
}

struct OneShotCase {
    const char* op;
    std::function<void(SoundController&)> play;
    // SoundRig names each clip after its field, so this name shows which field the operation
    // played.
    const char* clip;
    float scale;
    // True for operations that must add no one-shot in scenes 2 and 3.
    bool onlyInMenus;
};

// Every one-shot operation: which clip it plays on the generic source and at
// which volume scale, in a menu scene and in a driving scene.
TEST_F(SoundControllerTest, EachOneShotPlaysItsClipOnTheGenericSourceAtItsScale) {
    const std::vector<OneShotCase> cases = {
        {"PlayButtonClickSound", [](SoundController& s) { s.PlayButtonClickSound(); }, "buttonsClickSound", 1, true},
        {"PlayPaintWheelClickSound", [](SoundController& s) { s.PlayPaintWheelClickSound(); }, "paintWheelsClickSound",
         1, true},
        {"PlayCheckpointSound", [](SoundController& s) { s.PlayCheckpointSound(); }, "checkpointSound", 2, false},
        {"PlayCarCrashSound", [](SoundController& s) { s.PlayCarCrashSound(); }, "CarCrashSound", 1.5f, false},
        {"PlayTrafficCarBump", [](SoundController& s) { s.PlayTrafficCarBump(); }, "TrafficCarBump", 1.5f, false},
        {"PlayRoadSideBump", [](SoundController& s) { s.PlayRoadSideBump(); }, "RoadSideBump", 1, false},
        {"playCoinHit", [](SoundController& s) { s.playCoinHit(); }, "coinHitSound", 3, false},
        {"playCoinHit2", [](SoundController& s) { s.playCoinHit2(); }, "coinHitSound2", 1, false},
        {"playPoliceSound", [](SoundController& s) { s.playPoliceSound(); }, "PoliceSound", 1, false},
        {"playIceCreamTruckSound", [](SoundController& s) { s.playIceCreamTruckSound(); }, "IceCreamTruckSound", 3,
         false},
        {"PlaySlider", [](SoundController& s) { s.PlaySlider(); }, "Slider", 1, false},
        {"PlayShiftGearSound", [](SoundController& s) { s.PlayShiftGearSound(); }, "shiftGearSound", 2, false},
    };
    for (int scene : {0, 1, 2, 3}) {
        const bool menu = scene < 2;
        SoundRig rig = start(scene);
        for (const OneShotCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.op << " in scene " << scene);
            // The history keeps growing over the case list, so each call is judged by how much it
            // adds.
            const std::size_t before = rig.generic->oneShots().size();
            c.play(*rig.sc);
            if (c.onlyInMenus && !menu) {
                EXPECT_EQ(rig.generic->oneShots().size(), before) << "silent in a driving scene";
                continue;
            }
            ASSERT_EQ(rig.generic->oneShots().size(), before + 1);
            EXPECT_EQ(lastShot(rig.generic), c.clip);
            EXPECT_FLOAT_EQ(rig.generic->oneShots().back().volumeScale, c.scale);
        }
        // Checked once after the whole list, so a one-shot sent to the wrong source by any case
        // shows up here.
        EXPECT_TRUE(rig.woosh->oneShots().empty());
        EXPECT_TRUE(rig.boost->oneShots().empty());
    }
}

// Both horns come up, about as often each.
TEST_F(SoundControllerTest, AccidentHornPicksOneOfTwoHornsEvenly) {
    SoundRig rig = start(2);
    int first = 0, second = 0;
    for (int i = 0; i < 1000; ++i) {
        rig.sc->PlayAccidentCarHornSound();
        ASSERT_EQ(rig.generic->oneShots().size(), static_cast<std::size_t>(i + 1)) << "a horn every time";
        const std::string name = lastShot(rig.generic);
        EXPECT_FLOAT_EQ(rig.generic->oneShots().back().volumeScale, 1);
        if (name == "AccidentCarHornSound") ++first;
        else if (name == "AccidentCarHornSound2") ++second;
        else ADD_FAILURE() << name;
    }
    // For an even, independent pick the mean is 500 and the standard deviation about 16, so 400
    // lies some six deviations below and chance alone will hardly fail this.
    EXPECT_GT(first, 400);
    EXPECT_GT(second, 400);
}

TEST_F(SoundControllerTest, OvertakeWooshGetsARandomPitchAndIgnoresItsArgument) {
    SoundRig rig = start(2);
    // Both start outside the expected range, so the first pitch replaces them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 300; ++i) {
        // The argument alternates between 0 and 4, yet the scale below stays 2.5 and the pitch
        // keeps to the same range.
        rig.sc->PlayOvertakeWooshSound(i % 2 ? 4.0f : 0.0f);
        const float p = rig.woosh->pitch();
        lo = std::min(lo, p);
        hi = std::max(hi, p);
        EXPECT_EQ(lastShot(rig.woosh), "OvertakeWooshSound");
        EXPECT_FLOAT_EQ(rig.woosh->oneShots().back().volumeScale, 2.5f);
    }
    EXPECT_GE(lo, 0.8f);
    EXPECT_LE(hi, 1.6f);
    // Shows that the range is really used. With an even spread over 0.8 to 1.6, one draw falls
    // below 0.9 with chance 1/8, so 300 draws all missing it is practically impossible; the same
    // holds above 1.5.
    EXPECT_LT(lo, 0.9f);
    EXPECT_GT(hi, 1.5f);
    EXPECT_TRUE(rig.generic->oneShots().empty());

    rig.sc->StopOvertakeWooshSound();
    EXPECT_TRUE(rig.woosh->mute());
    rig.sc->PlayOvertakeWooshSound(4);
    EXPECT_TRUE(rig.woosh->mute()) << "nothing unmutes the woosh source";
}

// The skid loop is switched by mute and never stopped.
TEST_F(SoundControllerTest, SkidSoundSetsTheVolumeAndTogglesMute) {
    SoundRig rig = start(2);
    rig.brakes->setClip(soundtest::clip("skid"));
    rig.brakes->setLoop(true);
    // The test starts the loop itself; the two controller calls are then expected to change only
    // mute and volume.
    rig.brakes->play();
    rig.sc->StopSkidMarkSound();
    EXPECT_TRUE(rig.brakes->mute());
    rig.sc->PlaySkidMarkSound(0.4f);
    EXPECT_FALSE(rig.brakes->mute());
    EXPECT_FLOAT_EQ(rig.brakes->volume(), 0.4f);
    rig.sc->StopSkidMarkSound();
    EXPECT_TRUE(rig.brakes->mute());
    EXPECT_TRUE(rig.brakes->isPlaying());
    EXPECT_FLOAT_EQ(rig.brakes->volume(), 0.4f);
    rig.sc->PlaySkidMarkSound(2.5f);
    EXPECT_FLOAT_EQ(rig.brakes->volume(), 1.0f) << "a source's volume tops out at 1";
}

TEST_F(SoundControllerTest, StartPublishesTheInstanceAndSilencesTheEngine) {
    engine.loadSceneNow(2);
    SoundRig rig(engine);
    rig.boost->setVolume(0.8f);
    // Leftover values that differ from the expected ones, so the checks below prove that starting
    // replaced them.
    rig.sc->RPM = 500;
    rig.sc->volume = 7;
    // Creating the component does not publish it; only its start does.
    EXPECT_FALSE(SoundController::Static);
    engine.frame(1.0 / 60);
    EXPECT_EQ(SoundController::Static.get(), rig.sc);
    EXPECT_FLOAT_EQ(rig.sc->RPM, 0);
    EXPECT_FLOAT_EQ(rig.boost->volume(), 0);
    EXPECT_TRUE(rig.bg->activeSelf()) << "the ambience plays in a level";

    // A fresh controller, checked right at its start (before any engine step).
    soundtest::resetStatics();
    engine.loadSceneNow(2);
    SoundRig rig2(engine);
    rig2.boost->setVolume(0.8f);
    // Called directly because a frame may also run an engine step, which rewrites volume (0 revs
    // gives 0) and would hide the 0.399 set at the start.
    rig2.sc->onStart();
    EXPECT_FLOAT_EQ(rig2.sc->volume, 0.399f);
    EXPECT_FLOAT_EQ(rig2.boost->volume(), 0);
    EXPECT_FLOAT_EQ(rig2.sc->RPM, 0);
}

TEST_F(SoundControllerTest, MenuSceneSilencesTheEngineAndHidesTheAmbience) {
    // A name the engine table knows: in a level it would select the sport engine, so the missing
    // clip below shows that menu scenes skip the table.
    carSelection::carTransformName = "Lambo";
    for (int scene : {0, 1}) {
        SCOPED_TRACE(scene);
        engine.loadSceneNow(scene);
        SoundRig rig(engine);
        // A marker value that no row of the engine table uses; it must survive the start.
        rig.sc->rpmPitchDivisionFactor = 123;
        rig.boost->setVolume(0.8f);
        rig.sc->onStart();
        EXPECT_FLOAT_EQ(rig.boost->volume(), 0);
        EXPECT_FALSE(rig.bg->activeSelf());
        EXPECT_EQ(rig.boost->clip(), nullptr) << "no engine is chosen in a menu scene";
        EXPECT_FLOAT_EQ(rig.sc->rpmPitchDivisionFactor, 123);
        EXPECT_EQ(SoundController::Static.get(), rig.sc);
    }
}

struct EngineCase {
    const char* car;
    const char* clip;  // nullptr: the scene's clip stays
    // Values expected after the start. The engine step uses them as pitch = basePitch + RPM /
    // pitchDiv and volume = baseVolume + RPM / volumeDiv.
    float pitchDiv, volumeDiv, basePitch, baseVolume;
};

TEST_F(SoundControllerTest, EngineTableFollowsTheGarageCarName) {
    // An empty name counts as a sedan. Names are case-sensitive: "lambo" is as unknown as
    // "Bugatti", and an unknown name leaves the clip and all four numbers as they were.
    const std::vector<EngineCase> cases = {
        {"", "sedanEngineSound", 6000, 10000, 0.1f, 0.3f},
        {"Classic", "sedanEngineSound", 6000, 10000, 0.1f, 0.3f},
        {"BMW", "sedanEngineSound", 6000, 10000, 0.1f, 0.3f},
        {"Mitsu", "sedanEngineSound", 6000, 10000, 0.1f, 0.3f},
        {"Lambo", "sportEngineSound", 4800, 20000, 0.1f, 0.2f},
        {"Mustang", "muscleEngineSound", 4000, 18000, 0.45f, 0.3f},
        {"Truck", "muscleEngineSound", 4000, 18000, 0.45f, 0.3f},
        {"lambo", nullptr, 1, 2, 3, 4},
        {"Bugatti", nullptr, 1, 2, 3, 4},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.car);
        carSelection::carTransformName = c.car;
        engine.loadSceneNow(2);
        SoundRig rig(engine);
        const eng::AudioClipPtr sceneClip = soundtest::clip("sceneEngine");
        rig.boost->setClip(sceneClip);
        // Four distinct markers, matching the 1, 2, 3, 4 in the rows for unknown cars, so an
        // untouched field and a mixed-up one can both be told.
        rig.sc->rpmPitchDivisionFactor = 1;
        rig.sc->rpmVolumeDivisionFactor = 2;
        rig.sc->basePitch = 3;
        rig.sc->baseVolume = 4;
        rig.sc->onStart();
        EXPECT_EQ(rig.boost->clip()->name, c.clip ? c.clip : "sceneEngine");
        EXPECT_FLOAT_EQ(rig.sc->rpmPitchDivisionFactor, c.pitchDiv);
        EXPECT_FLOAT_EQ(rig.sc->rpmVolumeDivisionFactor, c.volumeDiv);
        EXPECT_FLOAT_EQ(rig.sc->basePitch, c.basePitch);
        EXPECT_FLOAT_EQ(rig.sc->baseVolume, c.baseVolume);
    }
}

struct RevCase {
    const char* car;
    float rpm;
    float pitch;        // unclamped, as kept in `pitch`
    float volume;       // as kept in `volume`
    float sourcePitch;  // clamped to [0.4, 2.5]
    float sourceVolume; // a source's volume tops out at 1
};

// The engine source follows CarController::RPM on every fixed step.
TEST_F(SoundControllerTest, EngineStepTurnsRevsIntoPitchAndVolume) {
    // At 0 revs or below, pitch and volume become 0 rather than the base values, leaving the
    // source at its 0.4 floor and silent. Above that the formula applies: 1200 gives 0.1 + 1200 /
    // 6000 = 0.3, raised to 0.4 on the source, and the BMW at 9000 gives 0.3 + 0.9 = 1.2, which
    // the source holds as 1.
    const std::vector<RevCase> cases = {
        {"", 6000, 1.1f, 0.9f, 1.1f, 0.9f},
        {"", 0, 0, 0, 0.4f, 0},
        {"", -50, 0, 0, 0.4f, 0},
        {"", 1200, 0.3f, 0.42f, 0.4f, 0.42f},
        {"Lambo", 4800, 1.1f, 0.44f, 1.1f, 0.44f},
        {"Mustang", 10000, 2.95f, 0.3f + 10000.0f / 18000, 2.5f, 0.3f + 10000.0f / 18000},
        {"BMW", 9000, 1.6f, 1.2f, 1.6f, 1.0f},
    };
    for (const RevCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.car << " at " << c.rpm);
        // Set before start(), which applies the engine table for this name.
        carSelection::carTransformName = c.car;
        SoundRig rig = start(2);
        CarController::RPM = c.rpm;
        // Relies on a frame of 0.02 s running at least one fixed step.
        engine.frame(0.02);
        EXPECT_FLOAT_EQ(rig.sc->RPM, c.rpm);
        EXPECT_FLOAT_EQ(rig.sc->pitch, c.pitch);
        EXPECT_FLOAT_EQ(rig.sc->volume, c.volume);
        EXPECT_FLOAT_EQ(rig.boost->pitch(), c.sourcePitch);
        EXPECT_FLOAT_EQ(rig.boost->volume(), c.sourceVolume);
    }
}

// Effects off: the engine sound keeps its last state; the level is not multiplied in.
TEST_F(SoundControllerTest, EngineStepStopsUpdatingWhileEffectsAreOff) {
    SoundRig rig = start(2);
    CarController::RPM = 6000;
    engine.frame(0.02);
    // Were the level multiplied in, the source would drop from 0.9 to 0.45.
    SO_MainManager::Instance()->SfxVolume = 0.5f;
    engine.frame(0.02);
    EXPECT_FLOAT_EQ(rig.boost->volume(), 0.9f) << "a level above 0 only switches the updating on";

    SO_MainManager::Instance()->SfxVolume = 0;
    // New revs arrive while effects are off; five frames must leave RPM, pitch and volume as they
    // were at 6000.
    CarController::RPM = 3000;
    for (int i = 0; i < 5; ++i) engine.frame(0.02);
    EXPECT_FLOAT_EQ(rig.sc->RPM, 6000);
    EXPECT_FLOAT_EQ(rig.boost->pitch(), 1.1f);
    EXPECT_FLOAT_EQ(rig.boost->volume(), 0.9f);

    // Switching back on picks up the waiting 3000 revs in one step: 0.1 + 3000 / 6000 = 0.6.
    SO_MainManager::Instance()->SfxVolume = 1;
    engine.frame(0.02);
    EXPECT_FLOAT_EQ(rig.sc->RPM, 3000);
    EXPECT_FLOAT_EQ(rig.boost->pitch(), 0.6f);
}

// Each scene's controller takes over Static when it starts.
TEST_F(SoundControllerTest, ANewSceneRepointsStatic) {
    // Held by handle: the first controller's address may be reused by the second.
    SoundRig first = start(1);
    const eng::Ref<SoundController> firstRef(first.sc);
    EXPECT_TRUE(SoundController::Static.sameTarget(firstRef));
    // Loading the next scene destroys the first one's objects, so first.sc dangles from here on
    // and only firstRef may still be asked.
    SoundRig second = start(2);
    EXPECT_FALSE(firstRef) << "the first scene's controller is gone";
    EXPECT_EQ(SoundController::Static.get(), second.sc);
    EXPECT_FALSE(SoundController::Static.sameTarget(firstRef));
}

}  // namespace

// Sound sources, the listener and how the device is opened (through the factory handed in).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentDevice.h"
#include "platform/engine/Engine.h"
#include "support/ToneClip.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60;
// Wide enough for rounding summed over many frames, yet far below one frame (about 0.0167 s), so
// being a frame off still fails.
constexpr double kEps = 1e-4;

using testsupport::tone;

// The members are initialised in the order they are declared, and each needs the one before it:
// the engine creates the object, which holds the source. Reordering them would use an engine or
// object not yet constructed.
struct AudioFixture : ::testing::Test {
    Engine engine;
    GameObject& obj = engine.createObject("speaker");
    AudioSource& source = obj.addComponent<AudioSource>();

    // Left on, a clip set in the frame the source was added would start by itself, and the tests
    // could not tell that from their own play().
    void SetUp() override { source.setPlayOnAwake(false); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // The list as of the last frame; a change to the source shows here after another frame has
    // run.
    const std::vector<Voice>& voices() { return engine.audio().voices(); }
};

}  // namespace

TEST_F(AudioFixture, PlayPauseUnPauseStopDriveTimeAndVoices) {
    source.setClip(tone(440, 1.0));
    source.play();
    EXPECT_TRUE(source.isPlaying());
    frames(6);
    EXPECT_NEAR(source.time(), 0.1, kEps);
    ASSERT_EQ(voices().size(), 1u);
    // Voices are submitted before the frame advances playback, so after six frames the source
    // stands at 6/60 s while its voice says 5/60 s.
    EXPECT_NEAR(voices()[0].position, 5 * kFrame, kEps) << "the voice is where playback stood when submitted";
    const auto firstId = voices()[0].id;

    source.pause();
    EXPECT_FALSE(source.isPlaying());
    frames(6);
    EXPECT_NEAR(source.time(), 0.1, kEps) << "paused time holds";
    ASSERT_EQ(voices().size(), 1u);
    // A paused source keeps its voice in the list, flagged, whereas a stopped one loses it.
    EXPECT_TRUE(voices()[0].paused);

    source.unPause();
    frames(3);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.15, kEps);
    EXPECT_EQ(voices()[0].id, firstId) << "resuming keeps the same voice";

    source.play();  // a restart is a new voice from the start
    frames(1);
    // The id tells a restart from a resume: unPause() kept it, play() gives a new one.
    EXPECT_NE(voices()[0].id, firstId);
    EXPECT_DOUBLE_EQ(voices()[0].position, 0);

    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0);
    // stop() resets the source at once, but the voice leaves the list with the next frame.
    frames(1);
    EXPECT_TRUE(voices().empty());
}

TEST_F(AudioFixture, ClipEndStopsUnlessLooping) {
    source.setClip(tone(440, 0.1));
    source.play();
    // Six frames would end right at the clip's 0.1 s, where rounding could decide either way; the
    // seventh is clearly past it.
    frames(7);  // 0.1166 s
    EXPECT_FALSE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0);
    frames(1);
    EXPECT_TRUE(voices().empty());

    source.setLoop(true);
    source.play();
    frames(15);  // 0.25 s wraps twice
    EXPECT_TRUE(source.isPlaying());
    // 0.25 s less two lengths of 0.1 s leaves 0.05 s; the remainder is carried over a wrap, not
    // dropped.
    EXPECT_NEAR(source.time(), 0.05, kEps);
}

TEST_F(AudioFixture, PitchScalesTimeAndTimeScaleDoesNot) {
    source.setClip(tone(440, 1.0));
    source.setPitch(2);
    engine.time().setTimeScale(0);  // game pause: sound runs on real time
    source.play();
    frames(6);
    // Six frames are 0.1 s of real time, doubled by the pitch, although the time scale is 0.
    EXPECT_NEAR(source.time(), 0.2, kEps);
    EXPECT_FLOAT_EQ(voices()[0].pitch, 2);

    source.setPitch(0);
    frames(3);
    EXPECT_NEAR(source.time(), 0.2, kEps) << "pitch 0 holds playback";
    EXPECT_TRUE(voices()[0].paused);
}

TEST_F(AudioFixture, GainIsVolumeTimesMasterAndMuteSilencesWithoutStopping) {
    source.setClip(tone(440, 1.0));
    source.setVolume(2);
    EXPECT_FLOAT_EQ(source.volume(), 1) << "volume is clamped to 0..1";
    source.setVolume(0.8f);
    engine.audio().setMasterVolume(0.5f);
    source.play();
    frames(1);
    // 0.8 for the source times 0.5 for the master.
    EXPECT_FLOAT_EQ(voices()[0].gain, 0.4f);

    source.setMute(true);
    frames(3);
    ASSERT_EQ(voices().size(), 1u);
    EXPECT_FLOAT_EQ(voices()[0].gain, 0);
    EXPECT_TRUE(source.isPlaying());
    // One audible frame and three muted ones.
    EXPECT_NEAR(source.time(), 4 * kFrame, kEps) << "muted playback goes on";
}

TEST_F(AudioFixture, OneShotsCarryTheirScaleAndPositionAndEnd) {
    auto shortClip = tone(880, 0.05);
    source.setClip(tone(440, 1.0));
    source.setVolume(0.5f);
    source.play();
    // The scale is not clamped as the volume is: 0.5 * 2.5 gives a gain of 1.25 below. Without a
    // scale, the second one-shot gets the plain volume, 0.5.
    source.playOneShot(shortClip, 2.5f);
    frames(2);
    source.playOneShot(shortClip);  // a second one, started later
    frames(1);
    // The clip's voice comes first, then the one-shots in the order they were started; the indexes
    // below rely on that.
    ASSERT_EQ(voices().size(), 3u);
    EXPECT_FALSE(voices()[0].oneShot);
    EXPECT_TRUE(voices()[1].oneShot);
    EXPECT_FLOAT_EQ(voices()[1].gain, 1.25f);
    // The third frame submits the first one-shot with two frames behind it and the second with
    // none.
    EXPECT_NEAR(voices()[1].position, 2 * kFrame, kEps);
    EXPECT_FLOAT_EQ(voices()[2].gain, 0.5f);
    EXPECT_DOUBLE_EQ(voices()[2].position, 0);
    EXPECT_NE(voices()[1].id, voices()[2].id);

    frames(1);  // the first one-shot has run its 0.05 s
    EXPECT_EQ(source.oneShots().size(), 1u);
    // Brings the second one-shot to five frames, about 0.083 s, past its 0.05 s.
    frames(3);
    EXPECT_TRUE(source.oneShots().empty());
    EXPECT_TRUE(source.isPlaying()) << "one-shots leave the clip alone";

    // Stop ends one-shots too; a one-shot alone does not make the source "playing".
    source.playOneShot(shortClip);
    source.stop();
    EXPECT_TRUE(source.oneShots().empty());
    source.playOneShot(shortClip);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, DisabledOrInactiveSourceIsSilent) {
    source.setClip(tone(440, 1.0));
    source.setLoop(true);
    source.play();
    source.playOneShot(tone(880, 0.5));
    frames(2);
    // Disabling stops the clip and drops the one-shots at once, even a looping clip; the voices
    // follow on the next frame.
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.oneShots().empty());
    frames(1);
    EXPECT_TRUE(voices().empty());

    source.play();
    source.playOneShot(tone(880, 0.5));
    EXPECT_FALSE(source.isPlaying()) << "a disabled source ignores play";
    EXPECT_TRUE(source.oneShots().empty());

    source.setEnabled(true);
    source.play();
    // Deactivating the object silences the source just as disabling the component does.
    obj.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    frames(1);
    EXPECT_TRUE(voices().empty());
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenActivated) {
    source.setPlayOnAwake(true);
    source.setClip(tone(440, 1.0));
    EXPECT_FALSE(source.isPlaying()) << "the enable that could start it is past";
    obj.setActive(false);
    obj.setActive(true);
    EXPECT_TRUE(source.isPlaying()) << "re-activation plays the clip from the start";

    // Clip given right after the source is added, in the same frame.
    GameObject& other = engine.createObject("late clip");
    auto& late = other.addComponent<AudioSource>();
    // Nothing can start without a clip, but the start on awake stays due for this frame, and
    // setClip() then carries it out.
    EXPECT_FALSE(late.isPlaying());
    late.setClip(tone(440, 1.0));
    EXPECT_TRUE(late.isPlaying());

    // Paused while disabled, it comes back paused at the start, and unPause resumes it.
    source.setEnabled(false);
    source.pause();
    source.setEnabled(true);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioFixture, ListenerPauseHoldsEverything) {
    source.setClip(tone(440, 1.0));
    source.play();
    source.playOneShot(tone(880, 0.5));
    frames(3);
    engine.audio().setPaused(true);
    // Ten frames that must add nothing: the clip and the one-shot both stay at three frames, and
    // their voices stay listed as paused.
    frames(10);
    EXPECT_NEAR(source.time(), 3 * kFrame, kEps);
    ASSERT_EQ(voices().size(), 2u);
    EXPECT_TRUE(voices()[0].paused && voices()[1].paused);
    EXPECT_NEAR(source.oneShots()[0].position, 3 * kFrame, kEps);
    engine.audio().setPaused(false);
    // Playback goes on from where it was held, so one frame makes four, not fourteen.
    frames(1);
    EXPECT_NEAR(source.time(), 4 * kFrame, kEps);
}

// What the factory made: a silent device with a name of its own.
struct MadeDevice : SilentDevice {
    const char* name() const override { return "made"; }
};

// name() returns a C string, so it is turned into a std::string to compare the text and not the
// pointers.
bool isSilent(Engine& engine) { return std::string(engine.audio().device().name()) == "silent"; }

TEST(AudioDevice, OpensThroughTheFactoryOrLogsOnceAndStaysSilent) {
    Engine engine;
    EXPECT_TRUE(isSilent(engine)) << "silent until a device opens";
    EXPECT_FALSE(engine.audio().openSoundDevice()) << "no factory: nothing to open";
    int calls = 0;
    engine.audio().setDeviceFactory([&]() -> std::unique_ptr<AudioDevice> {
        ++calls;
        return nullptr;
    });
    EXPECT_FALSE(engine.audio().openSoundDevice());
    engine.audio().openSoundDeviceInBackground();
    // Waits for the attempt on the worker thread. calls is a plain int that the worker changes, so
    // it may be read only after this.
    engine.audio().finishOpening();
    // One call for each attempt: a failure does not keep a later attempt from asking the factory
    // again, though it is logged only once.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(engine.log().count("No sound device; sound is silent"), 1u) << "one line however often";
    EXPECT_TRUE(isSilent(engine));

    engine.audio().setDeviceFactory([] { return std::make_unique<MadeDevice>(); });
    EXPECT_TRUE(engine.audio().openSoundDevice());
    EXPECT_STREQ(engine.audio().device().name(), "made");
}

// Opened on a worker thread: the frames go on with the silent device meanwhile,
// and the first update after the factory has returned switches to its device.
TEST(AudioDevice, OpensInTheBackgroundAndSwitchesOnAnUpdate) {
    Engine engine;
    std::promise<void> release;
    // A shared future can be copied into the factory; a plain one can only be moved, which would
    // make the lambda impossible to copy.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    engine.audio().setDeviceFactory([&, released]() -> std::unique_ptr<AudioDevice> {
        ++calls;
        // Holds the attempt open until the test sets the promise, so the three frames below surely
        // run while the device is still being opened.
        released.wait();
        return std::make_unique<MadeDevice>();
    });
    engine.audio().openSoundDeviceInBackground();
    engine.audio().openSoundDeviceInBackground();  // one attempt at a time
    for (int i = 0; i < 3; ++i) engine.frame(kFrame);
    EXPECT_TRUE(isSilent(engine)) << "the frames do not wait for the device";
    release.set_value();
    // When the worker finishes is not known, so this polls for up to 5000 rounds of at least 1 ms.
    // The frame belongs inside the loop because the switch happens in an update.
    for (int i = 0; i < 5000 && isSilent(engine); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.frame(kFrame);
    }
    EXPECT_STREQ(engine.audio().device().name(), "made");
    EXPECT_EQ(calls.load(), 1);
}

TEST(AudioDevice, ADeviceSetMeanwhileWinsOverOneBeingOpened) {
    Engine engine;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    engine.audio().setDeviceFactory([released] {
        released.wait();
        return std::make_unique<MadeDevice>();
    });
    engine.audio().openSoundDeviceInBackground();
    // From here the factory may return before or after setDevice(); the outcome must be the same
    // in both cases.
    release.set_value();
    // Null selects the silent device, and counts as a choice that the attempt under way must not
    // override.
    engine.audio().setDevice(nullptr);
    // Settles the attempt first, so the frame after it would show a late switch.
    engine.audio().finishOpening();
    engine.frame(kFrame);
    EXPECT_TRUE(isSilent(engine));
    // A device opened but not used is no failure, so nothing is logged.
    EXPECT_EQ(engine.log().count("No sound device; sound is silent"), 0u);
}

// Sound sources, the listener and the devices (silent and OpenAL loopback).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/SilentDevice.h"
#include "platform/engine/Engine.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kEps = 1e-4;

std::shared_ptr<AudioClip> tone(double hz, double seconds, float amplitude = 0.5f, int rate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->sampleRate = rate;
    const int n = static_cast<int>(seconds * rate);
    clip->samples.resize(n);
    for (int i = 0; i < n; ++i)
        clip->samples[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
    return clip;
}

struct AudioFixture : ::testing::Test {
    Engine engine;
    GameObject& obj = engine.createObject("speaker");
    AudioSource& source = obj.addComponent<AudioSource>();

    void SetUp() override { source.setPlayOnAwake(false); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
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
    EXPECT_NEAR(voices()[0].position, 5 * kFrame, kEps) << "the voice is where playback stood when submitted";
    const auto firstId = voices()[0].id;

    source.pause();
    EXPECT_FALSE(source.isPlaying());
    frames(6);
    EXPECT_NEAR(source.time(), 0.1, kEps) << "paused time holds";
    ASSERT_EQ(voices().size(), 1u);
    EXPECT_TRUE(voices()[0].paused);

    source.unPause();
    frames(3);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.15, kEps);
    EXPECT_EQ(voices()[0].id, firstId) << "resuming keeps the same voice";

    source.play();  // a restart is a new voice from the start
    frames(1);
    EXPECT_NE(voices()[0].id, firstId);
    EXPECT_DOUBLE_EQ(voices()[0].position, 0);

    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0);
    frames(1);
    EXPECT_TRUE(voices().empty());
}

TEST_F(AudioFixture, ClipEndStopsUnlessLooping) {
    source.setClip(tone(440, 0.1));
    source.play();
    frames(7);  // 0.1166 s
    EXPECT_FALSE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0);
    frames(1);
    EXPECT_TRUE(voices().empty());

    source.setLoop(true);
    source.play();
    frames(15);  // 0.25 s wraps twice
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.05, kEps);
}

TEST_F(AudioFixture, PitchScalesTimeAndTimeScaleDoesNot) {
    source.setClip(tone(440, 1.0));
    source.setPitch(2);
    engine.time().setTimeScale(0);  // game pause: sound runs on real time
    source.play();
    frames(6);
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
    EXPECT_FLOAT_EQ(voices()[0].gain, 0.4f);

    source.setMute(true);
    frames(3);
    ASSERT_EQ(voices().size(), 1u);
    EXPECT_FLOAT_EQ(voices()[0].gain, 0);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 4 * kFrame, kEps) << "muted playback goes on";
}

TEST_F(AudioFixture, OneShotsCarryTheirScaleAndPositionAndEnd) {
    auto shortClip = tone(880, 0.05);
    source.setClip(tone(440, 1.0));
    source.setVolume(0.5f);
    source.play();
    source.playOneShot(shortClip, 2.5f);
    frames(2);
    source.playOneShot(shortClip);  // a second one, started later
    frames(1);
    ASSERT_EQ(voices().size(), 3u);
    EXPECT_FALSE(voices()[0].oneShot);
    EXPECT_TRUE(voices()[1].oneShot);
    EXPECT_FLOAT_EQ(voices()[1].gain, 1.25f);
    EXPECT_NEAR(voices()[1].position, 2 * kFrame, kEps);
    EXPECT_FLOAT_EQ(voices()[2].gain, 0.5f);
    EXPECT_DOUBLE_EQ(voices()[2].position, 0);
    EXPECT_NE(voices()[1].id, voices()[2].id);

    frames(1);  // the first one-shot has run its 0.05 s
    EXPECT_EQ(source.oneShots().size(), 1u);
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
    frames(10);
    EXPECT_NEAR(source.time(), 3 * kFrame, kEps);
    ASSERT_EQ(voices().size(), 2u);
    EXPECT_TRUE(voices()[0].paused && voices()[1].paused);
    EXPECT_NEAR(source.oneShots()[0].position, 3 * kFrame, kEps);
    engine.audio().setPaused(false);
    frames(1);
    EXPECT_NEAR(source.time(), 4 * kFrame, kEps);
}

TEST(AudioDevice, SilentByDefaultAndMissingDeviceLogsOnce) {
    Engine engine;
    EXPECT_NE(dynamic_cast<SilentDevice*>(&engine.audio().device()), nullptr);
    if (engine.audio().openSoundDevice()) GTEST_SKIP() << "this machine has a sound device";
    engine.audio().openSoundDevice();
    EXPECT_EQ(engine.log().count("No sound device; sound is silent"), 1u);
    EXPECT_NE(dynamic_cast<SilentDevice*>(&engine.audio().device()), nullptr);
}

// Opened on a worker thread: the frames go on with the silent device meanwhile,
// and the outcome (a device, or the one line) is taken by an update.
TEST(AudioDevice, OpensInTheBackgroundAndSwitchesOnAnUpdate) {
    Engine engine;
    engine.audio().openSoundDeviceInBackground();
    engine.audio().openSoundDeviceInBackground();  // one attempt at a time
    engine.audio().update();
    engine.audio().finishOpening();
    engine.audio().update();
    const bool silent = dynamic_cast<SilentDevice*>(&engine.audio().device()) != nullptr;
    EXPECT_EQ(engine.log().count("No sound device; sound is silent"), silent ? 1u : 0u);
    // A device set meanwhile wins over one still being opened.
    engine.audio().openSoundDeviceInBackground();
    engine.audio().setDevice(nullptr);
    engine.audio().finishOpening();
    EXPECT_NE(dynamic_cast<SilentDevice*>(&engine.audio().device()), nullptr);
}

// What the OpenAL device would make heard, through the loopback device.
namespace {

constexpr int kRate = 44100;

struct Heard {
    std::vector<float> samples;  // first channel only
    std::size_t sources = 0;
};

// Builds a source with `setup`, runs one frame and mixes 0.25 s (skipping the
// start-up ramp).
bool hear(const std::function<void(AudioSource&)>& setup, Heard& out) {
    auto device = OpenAlDevice::openLoopback(kRate);
    if (!device) return false;
    OpenAlDevice* dev = device.get();
    Engine engine;
    engine.audio().setDevice(std::move(device));
    auto& s = engine.createObject("speaker").addComponent<AudioSource>();
    s.setPlayOnAwake(false);
    setup(s);
    engine.frame(kFrame);
    const int ch = dev->renderChannels();
    dev->render(1024);
    const std::vector<float> mixed = dev->render(kRate / 4);
    for (std::size_t i = 0; i < mixed.size(); i += ch) out.samples.push_back(mixed[i]);
    out.sources = dev->sourceCount();
    return true;
}

double rms(const std::vector<float>& v) {
    double sum = 0;
    for (float x : v) sum += double(x) * x;
    return v.empty() ? 0 : std::sqrt(sum / v.size());
}

int zeroCrossings(const std::vector<float>& v) {
    int n = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if ((v[i - 1] < 0) != (v[i] < 0)) ++n;
    return n;
}

#define HEAR_OR_SKIP(setup, out) \
    if (!hear(setup, out)) GTEST_SKIP() << "no ALC_SOFT_loopback"

}  // namespace

TEST(AudioLoopback, ToneIsHeardAndMuteIsSilent) {
    auto clip = tone(440, 1.0);
    Heard playing, muted;
    HEAR_OR_SKIP([&](AudioSource& s) { s.setClip(clip); s.play(); }, playing);
    HEAR_OR_SKIP([&](AudioSource& s) { s.setClip(clip); s.setMute(true); s.play(); }, muted);
    EXPECT_GT(rms(playing.samples), 0.1);
    EXPECT_LT(rms(muted.samples), 1e-4);
    EXPECT_EQ(playing.sources, 1u);
}

TEST(AudioLoopback, OneShotScaleSetsAmplitude) {
    auto clip = tone(440, 1.0, 0.25f);
    Heard full, half;
    HEAR_OR_SKIP([&](AudioSource& s) { s.playOneShot(clip, 1.0f); }, full);
    HEAR_OR_SKIP([&](AudioSource& s) { s.playOneShot(clip, 0.5f); }, half);
    ASSERT_GT(rms(full.samples), 0.05);
    EXPECT_NEAR(rms(half.samples) / rms(full.samples), 0.5, 0.05);
}

TEST(AudioLoopback, PitchTwoDoublesFrequency) {
    auto clip = tone(440, 2.0);
    Heard normal, doubled;
    HEAR_OR_SKIP([&](AudioSource& s) { s.setClip(clip); s.play(); }, normal);
    HEAR_OR_SKIP([&](AudioSource& s) { s.setClip(clip); s.setPitch(2); s.play(); }, doubled);
    const double ratio = double(zeroCrossings(doubled.samples)) / zeroCrossings(normal.samples);
    EXPECT_NEAR(zeroCrossings(normal.samples), 220, 4) << "440 Hz over 0.25 s";
    EXPECT_NEAR(ratio, 2.0, 0.05);
}

TEST(AudioLoopback, EndedVoicesAndReleasedClipsFreeTheirAlObjects) {
    auto device = OpenAlDevice::openLoopback(kRate);
    if (!device) GTEST_SKIP() << "no ALC_SOFT_loopback";
    OpenAlDevice* dev = device.get();
    Engine engine;
    engine.audio().setDevice(std::move(device));
    auto& s = engine.createObject("speaker").addComponent<AudioSource>();
    auto clip = tone(440, 0.05);
    s.playOneShot(clip);
    s.playOneShot(clip);
    engine.frame(kFrame);
    EXPECT_EQ(dev->sourceCount(), 2u);
    EXPECT_EQ(dev->bufferCount(), 1u) << "one upload per clip";
    for (int i = 0; i < 5; ++i) engine.frame(kFrame);
    EXPECT_EQ(dev->sourceCount(), 0u);
    clip.reset();
    engine.frame(kFrame);
    EXPECT_EQ(dev->bufferCount(), 0u);
}

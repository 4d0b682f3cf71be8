// The OpenAL device: opened as the engine's sound device, and what it would
// make heard, through the loopback device.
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
#include "support/ToneClip.h"

using namespace eng;

namespace {

// Checks the OpenAL device in two ways: as the engine's default sound device, and by reading back
// the samples it mixes. The loopback tests put a loopback device into a fresh engine, start a
// source, run a frame so that the voice reaches the device, and then measure what render returns
// or count the sources and buffers. Loudness is judged by root mean square and pitch by counting
// sign changes, so no exact waveform is compared. Where no loopback device can be opened, those
// tests skip.
constexpr double kFrame = 1.0 / 60;

using testsupport::tone;

}  // namespace

TEST(OpenAlDevice, AsTheFactoryGivesTheDefaultDeviceOrTheOneLine) {
    Engine engine;
    engine.audio().setDeviceFactory(&OpenAlDevice::open);
    if (engine.audio().openSoundDevice()) {
        EXPECT_EQ(dynamic_cast<SilentDevice*>(&engine.audio().device()), nullptr);
        GTEST_SKIP() << "this machine has a sound device";
    }
    // The second failed open must add no log line, so the count below is still one.
    engine.audio().openSoundDevice();
    EXPECT_EQ(engine.log().count("No sound device; sound is silent"), 1u);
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
    // Taken before the move empties the unique_ptr. The engine outlives every use in this
    // function, so the pointer stays good for the reads below.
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

// A macro because GTEST_SKIP returns from the function it stands in, which has to be the test
// itself. Commas in the setup lambda must sit inside parentheses, or the preprocessor splits the
// argument.
#define HEAR_OR_SKIP(setup, out) \
    if (!hear(setup, out)) GTEST_SKIP() << "no ALC_SOFT_loopback"

}  // namespace

TEST(OpenAlLoopback, ToneIsHeardAndMuteIsSilent) {
    auto clip = tone(440, 1.0);
    Heard playing, muted;
    HEAR_OR_SKIP([&](AudioSource& s) { s.setClip(clip); s.play(); }, playing);
    HEAR_OR_SKIP([&](AudioSource& s) { s.setClip(clip); s.setMute(true); s.play(); }, muted);
    EXPECT_GT(rms(playing.samples), 0.1);
    EXPECT_LT(rms(muted.samples), 1e-4);
    EXPECT_EQ(playing.sources, 1u);
}

TEST(OpenAlLoopback, OneShotScaleSetsAmplitude) {
    auto clip = tone(440, 1.0, 0.25f);
    Heard full, half;
    HEAR_OR_SKIP([&](AudioSource& s) { s.playOneShot(clip, 1.0f); }, full);
    HEAR_OR_SKIP([&](AudioSource& s) { s.playOneShot(clip, 0.5f); }, half);
    ASSERT_GT(rms(full.samples), 0.05);
    EXPECT_NEAR(rms(half.samples) / rms(full.samples), 0.5, 0.05);
}

TEST(OpenAlLoopback, PitchTwoDoublesFrequency) {
    auto clip = tone(440, 2.0);
    Heard normal, doubled;
    HEAR_OR_SKIP([&](AudioSource& s) { s.setClip(clip); s.play(); }, normal);
    HEAR_OR_SKIP([&](AudioSource& s) { s.setClip(clip); s.setPitch(2); s.play(); }, doubled);
    // A 440 Hz tone changes sign 880 times a second, so 0.25 s gives 220 and pitch 2 gives 440.
    // The clip lasts 2 s, so at double speed it still outlasts the mix.
    const double ratio = double(zeroCrossings(doubled.samples)) / zeroCrossings(normal.samples);
    EXPECT_NEAR(zeroCrossings(normal.samples), 220, 4) << "440 Hz over 0.25 s";
    EXPECT_NEAR(ratio, 2.0, 0.05);
}

TEST(OpenAlLoopback, EndedVoicesAndReleasedClipsFreeTheirAlObjects) {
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
    // With the frame above this makes 6/60 = 0.1 s, past the 0.05 s clip. The test renders
    // nothing, so the frames alone have to end the voices.
    for (int i = 0; i < 5; ++i) engine.frame(kFrame);
    EXPECT_EQ(dev->sourceCount(), 0u);
    clip.reset();
    engine.frame(kFrame);
    EXPECT_EQ(dev->bufferCount(), 0u);
}

// What the sound controller makes heard, rendered through OpenAL's loopback device.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/ClipLibrary.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlDevice.h"
#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

constexpr int kRate = 44100;

struct Heard {
    std::vector<float> samples;  // first channel
    // Root mean square of the samples, a loudness measure that ignores sign. No samples gives 0
    // instead of a division by zero.
    double rms() const {
        double sum = 0;
        for (float x : samples) sum += double(x) * x;
        return samples.empty() ? 0 : std::sqrt(sum / samples.size());
    }
    // Counts sign changes between neighbours, with 0 taken as non-negative, so pure silence counts
    // none. For clips of equal length the count grows with the pitch.
    int zeroCrossings() const {
        int n = 0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            if ((samples[i - 1] < 0) != (samples[i] < 0)) ++n;
        return n;
    }
};

// A driving scene with the sound controller rendering into a loopback device.
struct LoopbackScene {
    eng::Engine engine;
    // Borrowed: the engine's audio owns the device once setDevice() has taken it.
    eng::OpenAlDevice* device = nullptr;
    std::unique_ptr<SoundRig> rig;

    bool open() {
        resetStatics();
        auto dev = eng::OpenAlDevice::openLoopback(kRate);
        if (!dev) return false;
        device = dev.get();
        engine.audio().setDevice(std::move(dev));
        addScenes(engine);
        engine.loadSceneNow("highway");
        rig = std::make_unique<SoundRig>(engine);
        const auto& lib = content::ClipLibrary::shared();
        rig->sc->sedanEngineSound = lib.sedanEngine;
        rig->boost->setLoop(true);
        rig->brakes->setClip(lib.skid);
        rig->brakes->setLoop(true);
        engine.frame(1.0 / 60);  // start: the engine table gives the boost source its loop
        return true;
    }
    // Runs a few frames, then mixes `seconds` after a short settling period.
    Heard listen(double seconds) {
        // Six frames are 0.1 s of game time, so a newly set RPM reaches the source before anything
        // is mixed.
        for (int i = 0; i < 6; ++i) engine.frame(1.0 / 60);
        const int ch = device->renderChannels();
        // Thrown away: about 46 ms at 44100 Hz, so the change from the previous state is not
        // measured.
        device->render(2048);
        const std::vector<float> mixed = device->render(static_cast<int>(kRate * seconds));
        Heard h;
        for (std::size_t i = 0; i < mixed.size(); i += static_cast<std::size_t>(ch)) h.samples.push_back(mixed[i]);
        return h;
    }
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper.
#define OPEN_OR_SKIP(scene) \
    if (!(scene).open()) GTEST_SKIP() << "no OpenAL loopback device"

}  // namespace

TEST(HeardSound, EngineLoopFrequencyRisesWithTheRevs) {
    LoopbackScene s;
    OPEN_OR_SKIP(s);
    ASSERT_EQ(s.rig->boost->clip(), content::ClipLibrary::shared().sedanEngine);
    s.rig->boost->play();
    CarController::RPM = 1800;
    const Heard low = s.listen(0.5);
    CarController::RPM = 6000;
    const Heard high = s.listen(0.5);
    ASSERT_GT(low.rms(), 0.01) << "the engine loop is heard";
    // Pitch follows 0.1 + RPM / 6000: 0.4 (clamped) against 1.1.
    const double ratio = double(high.zeroCrossings()) / low.zeroCrossings();
    // 1.1 / 0.4 is 2.75. The bounds are wide because crossings of a real loop follow its pitch
    // only roughly.
    EXPECT_GT(ratio, 2.0);
    EXPECT_LT(ratio, 3.5);
}

TEST(HeardSound, MutedSkidIsSilentAndSoundsWhenPlayed) {
    LoopbackScene s;
    OPEN_OR_SKIP(s);
    s.rig->brakes->play();
    s.rig->sc->StopSkidMarkSound();
    // The loop was started above, so the silence here comes from mute and not from a source at
    // rest.
    EXPECT_LT(s.listen(0.25).rms(), 1e-4);
    s.rig->sc->PlaySkidMarkSound(0.4f);
    EXPECT_GT(s.listen(0.25).rms(), 0.005);
}

TEST(HeardSound, OneShotVolumeScaleSetsTheLevel) {
    // The checkpoint plays at scale 2, the road-side bump at 1: same clip, twice the level.
    const auto& clip = content::ClipLibrary::shared().checkpoint;
    // Kept outside the blocks so that the first scene and its device are gone before the second
    // opens.
    Heard bump, checkpoint;
    {
        LoopbackScene s;
        OPEN_OR_SKIP(s);
        s.rig->sc->RoadSideBump = clip;
        s.rig->sc->PlayRoadSideBump();
        bump = s.listen(0.1);
    }
    {
        LoopbackScene s;
        OPEN_OR_SKIP(s);
        s.rig->sc->checkpointSound = clip;
        s.rig->sc->PlayCheckpointSound();
        checkpoint = s.listen(0.1);
    }
    // Also guards the division below against a silent bump.
    ASSERT_GT(bump.rms(), 0.001);
    EXPECT_NEAR(checkpoint.rms() / bump.rms(), 2.0, 0.2);
}

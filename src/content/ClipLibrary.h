#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"

namespace content {

// The game's sounds, synthesized once per process from oscillators and noise
// (22050 Hz mono, deterministic) and shared by every scene. Loops last 1 s and
// wrap without a click; one-shots are a fraction of a second.
struct ClipLibrary {
    static constexpr int sampleRate = 22050;

    // Engine loops.
    eng::AudioClipPtr sedanEngine, muscleEngine, sportEngine;
    // Skid loop and the background ambience loop.
    eng::AudioClipPtr skid, ambience;
    // One-shots.
    eng::AudioClipPtr whoosh, horn1, horn2, coinHit, coinHit2, checkpoint, gearShift, trafficBump,
        roadSideBump, crash, buttonClick, paintWheelsClick, slider, police, iceCreamTruck;

    // Every clip above, loops first.
    std::vector<eng::AudioClipPtr> all() const;

    // Starts the synthesis on a worker thread and returns at once; shared()
    // then waits for it. Without it, the first shared() builds and waits.
    static void prepare();
    static const ClipLibrary& shared();
};

}  // namespace content

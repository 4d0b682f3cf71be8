#pragma once
// A sine tone as a clip, for the audio tests.
#include <cmath>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace testsupport {

inline std::shared_ptr<eng::AudioClip> tone(double hz, double seconds, float amplitude = 0.5f, int rate = 44100) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = rate;
    const int n = static_cast<int>(seconds * rate);
    clip->samples.resize(n);
    for (int i = 0; i < n; ++i)
        clip->samples[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
    return clip;
}

}  // namespace testsupport

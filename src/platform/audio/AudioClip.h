#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A sound as PCM: float samples in -1..1, interleaved when stereo. Shared by
// the sources that play it; treat it as read-only once it has been played
// (a device uploads it once).
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    // Seconds of sound at normal pitch.
    double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng

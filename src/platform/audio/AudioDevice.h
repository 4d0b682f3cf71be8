#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

// One sound being heard: a source's clip or one of its one-shots. A restart
// of the same source is a new voice with a new id.
struct Voice {
    std::uint64_t id = 0;        // unique per playback
    std::uint64_t sourceId = 0;  // creation index of the source component
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // seconds into the clip, where playback stands now
    float gain = 1;       // volume * master * (mute ? 0 : 1) * one-shot scale
    float pitch = 1;
    bool loop = false;
    bool paused = false;  // source or listener paused, or pitch 0
    bool oneShot = false;
};

// Where the frame's voices go. Receives the whole set once per frame: voices
// that are new start at their position, known ones take the new gain, pitch,
// loop and pause, and voices missing from the set stop.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void submit(const std::vector<Voice>& voices) = 0;
    virtual const char* name() const = 0;
};

}  // namespace eng

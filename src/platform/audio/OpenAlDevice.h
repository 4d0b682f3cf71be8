#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace eng {

// Plays voices through OpenAL: one AL source per voice, one AL buffer per clip
// (uploaded on first use, released when the clip is gone), gain, pitch, loop
// and pause updated on every submit, sources stopped when their voice ends.
class OpenAlDevice : public AudioDevice {
public:
    // The default output device; nullptr when none opens.
    static std::unique_ptr<OpenAlDevice> open();
    // Keeps the sound drivers' own diagnostics (OpenAL Soft's log, ALSA's
    // error printer) off the terminal: a machine without a sound card is
    // reported once by the caller instead. A user who sets ALSOFT_LOGLEVEL
    // gets both back. Call on the main thread before the first open.
    static void quietDriverLogs();
    // A device that mixes only when asked (ALC_SOFT_loopback), for checking
    // what would be heard; nullptr when the extension is missing.
    static std::unique_ptr<OpenAlDevice> openLoopback(int sampleRate);

    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    void submit(const std::vector<Voice>& voices) override;
    const char* name() const override { return "openal"; }

    // Loopback only: mixes `frames` sample frames, interleaved with
    // renderChannels() values per frame. Empty on a real device.
    std::vector<float> render(int frames);
    int renderChannels() const;
    int sampleRate() const;

    std::size_t sourceCount() const;
    std::size_t bufferCount() const;

private:
    struct State;
    explicit OpenAlDevice(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace eng

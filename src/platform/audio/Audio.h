#pragma once
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace eng {

class AudioSource;
class Engine;

// Opens a sound device; nullptr when there is none. The backend's, handed in
// by the program's start-up (the engine names no backend).
using AudioDeviceFactory = std::function<std::unique_ptr<AudioDevice>()>;

// The engine's sound: gathers the voices of every active source once per
// frame, hands them to the device and advances the sources' playback clocks.
// Also the listener's global state (master volume, pause). The device is the
// silent one until a real one is set or opened.
class Audio {
public:
    explicit Audio(Engine& engine);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Pushes source state to the device once per frame, then moves playback on
    // by the unscaled frame time (frame step 7).
    void update();

    // nullptr goes back to the silent device. A device being opened in the
    // background is waited for and dropped.
    void setDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }
    // What openSoundDevice uses; without one there is no sound device to open.
    void setDeviceFactory(AudioDeviceFactory factory) { factory_ = std::move(factory); }
    // Opens a device through the factory; without one, logs a single line and
    // keeps the silent device. True when a sound device is in use.
    bool openSoundDevice();
    // The same on a worker thread (inline where there are no threads): the
    // silent device plays until the real one is open, and the first update
    // after that switches to it (or logs the line). Opening a device takes a
    // while; the window need not wait.
    void openSoundDeviceInBackground();
    // Waits for a device being opened in the background and takes it.
    void finishOpening();

    // Listener: master volume (0..1) and pause of everything.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // The voices handed to the device by the last update.
    const std::vector<Voice>& voices() const { return voices_; }

private:
    void adopt(std::unique_ptr<AudioDevice> device);

    Engine& engine_;
    AudioDeviceFactory factory_;
    std::future<std::unique_ptr<AudioDevice>> opening_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    std::vector<AudioSource*> sources_;  // this frame's playing sources
    float masterVolume_ = 1;
    bool paused_ = false;
    bool noDeviceLogged_ = false;
};

}  // namespace eng

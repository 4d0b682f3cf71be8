#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/SilentDevice.h"
#include "platform/core/Engine.h"

namespace eng {

Audio::Audio(Engine& engine) : engine_(engine), device_(std::make_unique<SilentDevice>()) {}

Audio::~Audio() = default;

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<SilentDevice>();
}

bool Audio::openSoundDevice() {
    if (auto device = OpenAlDevice::open()) {
        device_ = std::move(device);
        return true;
    }
    if (!noDeviceLogged_) {
        engine_.log().info("No sound device; sound is silent");
        noDeviceLogged_ = true;
    }
    return false;
}

void Audio::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void Audio::update() {
    std::vector<AudioSource*> sources;
    for (Component* c : engine_.componentsOfType<AudioSource>())
        if (c->isActiveAndEnabled()) sources.push_back(static_cast<AudioSource*>(c));
    voices_.clear();
    for (AudioSource* s : sources) s->collectVoices(voices_, masterVolume_, paused_);
    device_->submit(voices_);
    // The voices just submitted are heard from their positions now; the clocks
    // move on by this frame for the next submit.
    const double dt = engine_.time().unscaledDeltaTime();
    for (AudioSource* s : sources) s->advance(dt, paused_);
}

}  // namespace eng

#include "platform/audio/Audio.h"

#include <algorithm>
#include <chrono>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentDevice.h"
#include "platform/core/BackgroundWork.h"
#include "platform/engine/Engine.h"

namespace eng {

Audio::Audio(Engine& engine) : engine_(engine), device_(std::make_unique<SilentDevice>()) {}

Audio::~Audio() {
    // A device still being opened is closed with its owner.
    if (opening_.valid()) opening_.wait();
}

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
    // A device set now wins over one still being opened.
    if (opening_.valid()) opening_.get();
    device_ = device ? std::move(device) : std::make_unique<SilentDevice>();
}

bool Audio::openSoundDevice() {
    finishOpening();
    std::unique_ptr<AudioDevice> device = factory_ ? factory_() : nullptr;
    const bool opened = device != nullptr;
    adopt(std::move(device));
    return opened;
}

void Audio::openSoundDeviceInBackground() {
    if (opening_.valid()) return;
    if (!hasThreads || !factory_) {
        openSoundDevice();
        return;
    }
    // The worker has its own copy: the factory may be replaced meanwhile.
    opening_ = runBeside(factory_);
}

void Audio::finishOpening() {
    if (opening_.valid()) adopt(opening_.get());
}

void Audio::adopt(std::unique_ptr<AudioDevice> device) {
    if (device) {
        device_ = std::move(device);
        return;
    }
    if (!noDeviceLogged_) {
        engine_.log().info("No sound device; sound is silent");
        noDeviceLogged_ = true;
    }
}

void Audio::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void Audio::update() {
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) finishOpening();
    // Kept between frames so that a frame allocates nothing.
    std::vector<AudioSource*>& sources = sources_;
    sources.clear();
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

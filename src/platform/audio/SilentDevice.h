#pragma once
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace eng {

// Keeps the last set of voices and outputs nothing: headless runs, tests and
// machines without a sound device.
class SilentDevice : public AudioDevice {
public:
    void submit(const std::vector<Voice>& voices) override;
    const char* name() const override { return "silent"; }

    const std::vector<Voice>& voices() const { return voices_; }
    int submits() const { return submits_; }

private:
    std::vector<Voice> voices_;
    int submits_ = 0;
};

}  // namespace eng

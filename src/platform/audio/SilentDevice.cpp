/*
 * Each submit replaces the kept voices with a copy and counts the call.
 */
#include "platform/audio/SilentDevice.h"

namespace eng {

void SilentDevice::submit(const std::vector<Voice>& voices) {
    voices_ = voices;
    ++submits_;
}

}  // namespace eng

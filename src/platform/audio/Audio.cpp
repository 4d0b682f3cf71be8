#include "platform/audio/Audio.h"
namespace eng {
void Audio::update() { (void)engine_; }
}  // namespace eng

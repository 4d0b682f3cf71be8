#include "platform/tween/TweenService.h"
namespace eng {
void TweenService::update(float, float) { (void)engine_; }
}  // namespace eng

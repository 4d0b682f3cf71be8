#include "platform/input/Input.h"
namespace eng {
void Input::beginFrame(float) { (void)engine_; }
void Input::endFrame() {}
}  // namespace eng

#include "platform/physics/Physics.h"
namespace eng {
void Physics::step(float) { (void)engine_; }
}  // namespace eng

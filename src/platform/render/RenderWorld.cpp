#include "platform/render/RenderWorld.h"
namespace eng {
void RenderWorld::updateVisibility() { (void)engine_; }
void RenderWorld::draw() {}
}  // namespace eng

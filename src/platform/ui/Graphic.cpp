/*
 * Clamps an alpha set on its own; setColor() stores its colour as given.
 */
#include "platform/ui/Graphic.h"

namespace eng {

void Graphic::setAlpha(float a) { color_.a = clamp01(a); }

} // namespace eng

/*
 * Clamps the fill so that readers get a fraction between 0 and 1.
 */
#include "platform/ui/Image.h"

namespace eng {

void Image::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

} // namespace eng

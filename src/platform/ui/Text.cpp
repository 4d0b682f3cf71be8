/*
 * Raises font sizes below 1, zero and negative ones included, to 1.
 */
#include "platform/ui/Text.h"

#include <algorithm>

namespace eng {

void Text::setFontSize(int size) { fontSize_ = std::max(1, size); }

} // namespace eng

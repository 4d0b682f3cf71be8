/*
 * Changes of the value go through setValue(), which constrains it, stores it and updates the fill
 * before notifying, so a listener finds the new state in place.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace eng {

float Slider::constrain(float v) const {
    // std::clamp needs min_ <= max_, which setRange() ensures by ordering its arguments.
    v = std::clamp(v, min_, max_);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::setValue(float v, bool notify) {
    const float next = constrain(v);
    if (next == value_) return;
    value_ = next;
    showFill();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setRange(float min, float max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    setValue(value_);
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

void Slider::setNormalizedValue(float t, bool notify) { setValue(min_ + (max_ - min_) * clamp01(t), notify); }

void Slider::setFillImage(Image* image) {
    fill_ = image;
    showFill();
}

void Slider::pointerAt(const Vec2& screenPosition) {
    if (!isInteractable()) return;
    const Rect r = RectTransform::layoutOf(gameObject()).rect;
    if (r.width <= 0) return;
    // In a rect 200 wide starting at x = 100, a press at 150 gives 0.25; a drag past either end is
    // clamped to that end.
    setNormalizedValue((screenPosition.x - r.x) / r.width);
}

void Slider::showFill() {
    if (Image* fill = fill_.get()) fill->setFillAmount(normalizedValue());
}

} // namespace eng

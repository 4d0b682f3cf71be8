#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace eng {

// A value between a minimum and a maximum, set from left to right by pressing
// or dragging across the element. The optional fill image shows the
// normalised value as its fill amount.
class Slider : public Selectable {
public:
    Slider() = default;

    EventList<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded with whole numbers); notifies only on change.
    void setValue(float v, bool notify = true);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // A reversed range is put in order; the value is clamped into it.
    void setRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    // The value as a fraction of the range, 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float t, bool notify = true);

    Image* fillImage() const { return fill_.get(); }
    void setFillImage(Image* image);

    // A press or drag at a screen position sets the value from where it lies
    // across the element's rect; nothing while not interactable.
    void pointerAt(const Vec2& screenPosition);

private:
    float constrain(float v) const;
    void showFill();

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    Ref<Image> fill_;
};

} // namespace eng

#pragma once
#include <string>
#include <utility>

#include "platform/ui/Graphic.h"

namespace eng {

// A coloured picture: a named sprite (or a plain colour when the name is
// empty), shown in part when filled to less than 1. A raycast target takes
// presses (and keeps them from what lies beneath).
class Image : public Graphic {
public:
    // Horizontal fills from the left, Vertical from the bottom, Radial
    // clockwise from the top.
    enum class FillMethod { Horizontal, Vertical, Radial };

    Image() = default;

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string name) { sprite_ = std::move(name); }
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void setFillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

private:
    std::string sprite_;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    bool raycastTarget_ = true;
};

} // namespace eng

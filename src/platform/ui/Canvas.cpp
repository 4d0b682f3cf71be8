/*
 * Works out how many pixels one layout unit takes and the screen rectangle that goes with it, from
 * the current screen size on each call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/system/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"

namespace eng {

float Canvas::scaleFactor() const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    const AppServices& app = engine().app();
    const float w = static_cast<float>(app.screenWidth());
    const float h = static_cast<float>(app.screenHeight());
    if (w <= 0 || h <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
    // Blend in log space so that doubling one side and halving the other cancels out.
    const float logW = std::log2(w / referenceResolution_.x);
    const float logH = std::log2(h / referenceResolution_.y);
    // With a 1280 x 720 reference, a 2560 x 720 window and match 0.5, the logs are 1 and 0, giving
    // a scale of about 1.41.
    const float blended = std::exp2(logW + (logH - logW) * match_);
    if (minSide_ <= 0) return blended;
    // Capping the scale keeps the shorter side at least minSide_ units long.
    return std::min(blended, std::min(w, h) / minSide_);
}

RectLayout Canvas::screenLayout() const {
    const AppServices& app = engine().app();
    const float s = scaleFactor();
    return {{0, 0, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())}, {s, s}};
}

bool Canvas::isRootCanvas() const {
    const GameObject* parent = gameObject().parent();
    // The search starts at the parent so that this canvas does not find itself.
    return !parent || !parent->getComponentInParent<Canvas>();
}

} // namespace eng

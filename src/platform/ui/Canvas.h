#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace eng {

// The root of a tree of interface elements; it covers the whole screen.
// Layout units are reference pixels: with ScaleWithScreenSize a layout made
// for the reference resolution scales with the window, matching the width
// (0), the height (1) or a blend of both (0.5, the default).
class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    Canvas() = default;

    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode m) { scaleMode_ = m; }
    const Vec2& referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(const Vec2& r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m) { match_ = clamp01(m); }
    // With ScaleWithScreenSize: the layout is never narrower or shorter than this many units (0: no floor),
    // so a layout that fits the floor on its short side fits a tall phone too.
    float minimumLayoutSide() const { return minSide_; }
    void setMinimumLayoutSide(float units) { minSide_ = units > 0 ? units : 0; }
    // Pixels per layout unit with ConstantPixelSize.
    float constantScale() const { return constantScale_; }
    void setConstantScale(float s) { constantScale_ = s; }
    // Canvases draw (and take presses) in ascending sort order; equal orders
    // keep the order the canvases were created in.
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    // Pixels per layout unit at the current screen size.
    float scaleFactor() const;
    // The screen rect and the scale the elements below are laid out with.
    RectLayout screenLayout() const;
    // No canvas above it. A canvas inside another is laid out as an element
    // of that one and draws with it.
    bool isRootCanvas() const;

private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{1280, 720};
    float match_ = 0.5f;
    float minSide_ = 0;
    float constantScale_ = 1;
    int sortOrder_ = 0;
};

} // namespace eng

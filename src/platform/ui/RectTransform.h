#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class GameObject;

// A screen rectangle in pixels, origin at the bottom-left corner, y up.
// The immediate-mode pass uses the same record with a top-left origin, y down.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Half-open: the low edges are inside, the high edges are not.
    bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    // The overlap of two rects; empty (zero size) when they do not overlap.
    Rect intersect(const Rect& o) const;

    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// A laid-out rect and the pixels per layout unit along each axis (the canvas
// scale times the local scales on the way down).
struct RectLayout {
    Rect rect;
    Vec2 scale{1, 1};
};

// Places an interface element inside its parent's rect. The anchors are
// fractions of the parent's rect; the pivot is a fraction of this rect;
// anchoredPosition moves the pivot from its anchor point and sizeDelta adds
// to the size the anchors span, both in layout units (reference pixels of the
// canvas). The object's Transform local position (x, y) adds to
// anchoredPosition and its local scale (x, y) scales the rect about the pivot,
// so moving or scaling the transform (as tweens do) moves or scales the
// element and everything under it. Rotation is not applied.
class RectTransform : public Component {
public:
    RectTransform() = default;

    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    const Vec2& pivot() const { return pivot_; }
    const Vec2& anchoredPosition() const { return anchoredPosition_; }
    const Vec2& sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(const Vec2& v) { anchorMin_ = v; }
    void setAnchorMax(const Vec2& v) { anchorMax_ = v; }
    void setAnchors(const Vec2& min, const Vec2& max) { anchorMin_ = min; anchorMax_ = max; }
    void setPivot(const Vec2& v) { pivot_ = v; }
    void setAnchoredPosition(const Vec2& v) { anchoredPosition_ = v; }
    void setSizeDelta(const Vec2& v) { sizeDelta_ = v; }
    // Stretches over the whole parent rect.
    void stretch();

    // This element's rect on the screen now.
    Rect rect() const;
    RectLayout layout() const;
    // The layout inside a parent's laid-out rect.
    RectLayout layoutIn(const RectLayout& parent) const;

    // The layout an object's children are placed in: a root canvas covers the
    // screen, a rect transform places itself in its parent's, any other
    // object passes its parent's through (the screen at the top).
    static RectLayout layoutOf(const GameObject& object);

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

} // namespace eng

/*
 * Works out screen rects by recursing up to a root canvas, or to the screen when there is none,
 * and placing each rect transform inside its parent's result on the way back. Nothing is cached,
 * so a result reflects the current anchors and transforms and costs one step per ancestor.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/system/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace eng {

Rect Rect::intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Rects that merely share an edge count as apart; returning here keeps the size from going
    // negative.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {0, 0};
    sizeDelta_ = {0, 0};
}

Rect RectTransform::rect() const { return layout().rect; }

RectLayout RectTransform::layout() const { return layoutOf(gameObject()); }

// With the default fields in an 800 by 600 parent at the origin and a scale of 2, the size is 100
// * 2 = 200 each way, the pivot lands on (400, 300), and the rect starts at (300, 200).
RectLayout RectTransform::layoutIn(const RectLayout& parent) const {
    const Vec2 s = parent.scale;
    const Vec2 origin = parent.rect.position();
    const Vec2 span = parent.rect.size();
    const Vec2 cornerMin = origin + anchorMin_ * span;
    const Vec2 cornerMax = origin + anchorMax_ * span;
    const Vec3& local = gameObject().transform().localPosition();
    const Vec3& localScale = gameObject().transform().localScale();
    const Vec2 ls{localScale.x, localScale.y};

    const Vec2 size = ((cornerMax - cornerMin) + sizeDelta_ * s) * ls;
    const Vec2 pivotPoint =
        cornerMin + (cornerMax - cornerMin) * pivot_ + (anchoredPosition_ + Vec2(local.x, local.y)) * s;
    Rect r{pivotPoint.x - pivot_.x * size.x, pivotPoint.y - pivot_.y * size.y, size.x, size.y};
    // A negative scale mirrors the element; the rect itself stays well formed.
    if (r.width < 0) { r.x += r.width; r.width = -r.width; }
    if (r.height < 0) { r.y += r.height; r.height = -r.height; }
    return {r, s * ls};
}

RectLayout RectTransform::layoutOf(const GameObject& object) {
    // Only a root canvas ends the recursion; a nested one is placed like any other object.
    if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->screenLayout();
    RectLayout parent;
    if (object.parent()) {
        parent = layoutOf(*object.parent());
    } else {
        const AppServices& app = object.engine().app();
        parent.rect = {0, 0, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
    }
    if (const auto* rt = object.getComponent<RectTransform>()) return rt->layoutIn(parent);
    return parent;
}

} // namespace eng

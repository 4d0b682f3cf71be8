/*
 * Slides an element to the position stored for a named state. It drives the move with a value
 * tween owned by the animator and keeps that tween's id, so the next play can stop it first.
 */
#include "platform/ui/Animator.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"

namespace eng {

bool Animator::hasState(const std::string& name) const {
    return std::any_of(states.begin(), states.end(), [&](const State& s) { return s.name == name; });
}

void Animator::play(const std::string& name) {
    auto it = std::find_if(states.begin(), states.end(), [&](const State& s) { return s.name == name; });
    if (it == states.end()) {
        engine().log().error("Animator on \"" + gameObject().name() + "\" has no state \"" + name + "\"");
        return;
    }
    current_ = name;
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return;
    TweenService& tweens = engine().tweens();
    // Value tweens do not replace each other, so without this two slides would write the same
    // position.
    if (tween_) tweens.cancel(*tween_);
    tween_.reset();
    // Read after the cancel, so an interrupted slide continues from where it stands.
    const Vec2 from = rect->anchoredPosition();
    const Vec2 to = it->anchoredPosition;
    if (it->seconds <= 0) {
        rect->setAnchoredPosition(to);
        return;
    }
    // The rect is held weakly because it could go away before the animator does.
    Ref<RectTransform> target(rect);
    tween_ = tweens.value(Ref<Object>(this), 0, 1, it->seconds, [target, from, to](float t) {
                       if (RectTransform* r = target.get()) r->setAnchoredPosition(from + (to - from) * t);
                   })
                 .ease(Ease::OutCubic)
                 .id();
}

}  // namespace eng

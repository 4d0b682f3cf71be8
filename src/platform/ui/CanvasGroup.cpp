/*
 * Folds the groups on an object and on its ancestors into one answer, walking up to the root at
 * each call and caching nothing, so a changed group counts from the next query on.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace eng {

void CanvasGroup::setAlpha(float a) { alpha_ = clamp01(a); }

// The product starts at 1, so an object without groups is unaffected; groups of 0.5 and 0.4 on the
// way up give 0.2.
float CanvasGroup::alphaAt(const GameObject& object) {
    float a = 1;
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled()) a *= g->alpha_;
    return a;
}

bool CanvasGroup::interactableAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable_) return false;
    return true;
}

bool CanvasGroup::blocksRaycastsAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts_) return false;
    return true;
}

} // namespace eng

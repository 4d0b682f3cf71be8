#pragma once
#include "platform/core/Component.h"

namespace eng {

class GameObject;

// An opacity group: its alpha multiplies the colour of everything beneath
// it; interactable false disables the controls beneath it; blocksRaycasts
// false lets presses fall through it and everything beneath it. Nested groups
// combine (alphas multiply, the flags must hold at every level). A disabled
// group has no effect.
class CanvasGroup : public Component {
public:
    CanvasGroup() = default;

    float alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void setAlpha(float a);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    // The group's alpha times that of every group above it.
    float effectiveAlpha() const { return alphaAt(gameObject()); }

    // The combined effect of the groups on an object and its ancestors.
    static float alphaAt(const GameObject& object);
    static bool interactableAt(const GameObject& object);
    static bool blocksRaycastsAt(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

} // namespace eng

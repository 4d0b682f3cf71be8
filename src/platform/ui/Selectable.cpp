/*
 * Checks the control's own state first, so the walk over the ancestors' groups is skipped when
 * that already fails.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace eng {

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::interactableAt(gameObject());
}

} // namespace eng

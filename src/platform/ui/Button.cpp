/*
 * Passes a click on to the listeners while the button is interactable.
 */
#include "platform/ui/Button.h"

namespace eng {

void Button::click() {
    if (isInteractable()) onClick.invoke();
}

} // namespace eng

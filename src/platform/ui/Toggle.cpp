/*
 * Changes of state go through setIsOn(), which stores the flag and updates the graphic before
 * notifying, so listeners see both settled.
 */
#include "platform/ui/Toggle.h"

namespace eng {

void Toggle::setIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    showGraphic();
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::click() {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::setGraphic(Graphic* g) {
    graphic_ = g;
    showGraphic();
}

void Toggle::onEnable() { showGraphic(); }

void Toggle::showGraphic() {
    if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

} // namespace eng

#include "run/CarBoostHandler.h"

#include "platform/core/GameObject.h"

CarBoostHandler::CarBoostHandler() { expose("EnableSound", [this] { EnableSound(); }); }

// Hidden before the first frame and shown again 0.05 s later (timers run on
// inactive objects), so the components on the object start afresh.
void CarBoostHandler::onStart() {
    gameObject().setActive(false);
    invoke("EnableSound", 0.05f);
}

void CarBoostHandler::EnableSound() { gameObject().setActive(true); }

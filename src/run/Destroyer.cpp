/*
 * Turns the engine's became-invisible callback into a destroy request for its own object.
 */
#include "run/Destroyer.h"

#include "platform/engine/Engine.h"

void Destroyer::onBecameInvisible() { engine().destroy(gameObject()); }

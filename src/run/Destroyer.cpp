#include "run/Destroyer.h"

#include "platform/core/Engine.h"

void Destroyer::onBecameInvisible() { engine().destroy(gameObject()); }

#pragma once
#include "platform/core/Component.h"

// Marks the coin store screen; it has no behaviour.
class store : public eng::Component {};

#pragma once
#include "platform/core/Component.h"

// Destroys its object once no camera sees it any more.
class Destroyer : public eng::Component {
public:
    void onBecameInvisible() override;
};

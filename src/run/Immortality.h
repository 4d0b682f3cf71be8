#pragma once
#include "platform/core/Component.h"

// Keeps its object alive across scene loads under a holder object named after
// it + "_Holder". The first instance stays; a duplicate brought by reloading
// a scene is removed.
class Immortality : public eng::Component {
public:
    bool IsImmortal = true;

    void onCreate() override;
};

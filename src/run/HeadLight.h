#pragma once
#include "platform/core/Component.h"

// Head lights that only the night level shows.
class HeadLight : public eng::Component {
public:
    void onStart() override;
};

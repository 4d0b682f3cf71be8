#pragma once
#include "platform/core/Component.h"

// Desktop key combination for testing: left Control + left Shift + R stores
// 10000000 coins. The coin label keeps its in-memory balance until it reloads.
class ScManager : public eng::Component {
public:
    void onUpdate() override;
};

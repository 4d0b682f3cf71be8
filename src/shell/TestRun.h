#pragma once
#include "platform/core/Component.h"

// Test switch: when set in the scene, fills the bank balance at start.
class TestRun : public eng::Component {
public:
    // Scene settings.
    bool isTestRun = false;
    int MoneyForTest = 9999999;

    void onStart() override;
};

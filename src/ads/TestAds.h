#pragma once
#include "platform/core/Component.h"

// The two buttons of an ad test scene.
class TestAds : public eng::Component {
public:
    // Loads the active scene again by its build index.
    void ReloadScene();
    void QuitApplication();
};

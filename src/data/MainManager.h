#pragma once
#include "data/GenericSingleton.h"

namespace eng {
class GameObject;
}

// Scene host of the settings asset: loads player data when its object is
// created and saves it when the application loses focus, quits, or the
// object is destroyed (the scene unloads).
class MainManager : public GenericSingleton<MainManager> {
public:
    void onCreate() override;
    void onStart() override;
    void onFocusChanged(bool hasFocus) override;
    // Replaces the base's quit hook, so the known instance stays set.
    void onQuit() override;
    void onDestroy() override;

    // Places the host on `object` (content puts one in every scene).
    static MainManager& addTo(eng::GameObject& object);
};

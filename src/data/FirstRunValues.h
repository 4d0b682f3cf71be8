#pragma once
#include <array>
#include <functional>

namespace eng {
class PrefStore;
}

// The values both first-run set-ups store (the classic main menu's and the
// panel menus'), in one fixed order:
//   1. rate pop-up keys, "CashDoubler", "RemoveAds" and four high scores;
//   2. the caller's own per-car values, if any (the classic garage's loop);
//   3. ownership and stats of the starter cars 0 to 5 whose "car"+N+"Speed"
//      is not stored yet (so a second run keeps progress);
//   4. "InitialCarsSetupComplete" = 1.
class FirstRunValues {
public:
    struct StarterCar {
        int owned, speed, handling, brakes;
    };
    // Cars 0 to 5 as the first run stores them; the catalogue's Min stats match.
    static constexpr std::array<StarterCar, 6> StarterCars{{
        {1, 25, 20, 15},
        {0, 30, 35, 20},
        {0, 55, 40, 40},
        {0, 50, 30, 35},
        {0, 70, 70, 65},
        {0, 85, 75, 80},
    }};

    static void Write(eng::PrefStore& prefs, const std::function<void()>& perCarValues = nullptr);
};

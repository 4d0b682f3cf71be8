#pragma once

namespace content {

// The pictures of the game's own promotions, drawn in code: "ad_highway" (a
// four-lane highway running to a sunset horizon) for the levels and
// "ad_car" (a coupe in the game's orange) for the cars.
class AdPictures {
public:
    static constexpr const char* Highway = "ad_highway";
    static constexpr const char* Car = "ad_car";
    // Registers both with the texture registry (no GL needed; safe to repeat).
    static void registerAll();
};

}  // namespace content

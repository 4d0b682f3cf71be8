#pragma once

namespace eng {
class Engine;
}

namespace content {

struct Catalogue;

// Where the game shows ads, as scene content: the ad manager's template and
// the index-based loader's, the promotions the local networks serve, and the
// triggers added to the menu and to each level after they are built.
//   - Menu: a top banner while the menu interface is up (hidden when it goes),
//     with the top-anchored controls sliding down out of its way; a rewarded
//     offer in the "not enough money" dialog paying into the bank.
//   - Level: the tally's main-menu button shows an interstitial, and the
//     scene change to the menu follows it (or the bounded retries).
class AdPlacements {
public:
    static constexpr int RewardCash = 500;
    static void registerTemplates(eng::Engine& engine, const Catalogue& catalogue);
    static void placeInMenu(eng::Engine& engine);
    static void placeInLevel(eng::Engine& engine);
};

}  // namespace content

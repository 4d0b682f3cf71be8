#pragma once

namespace eng {
class Engine;
}

namespace content {

struct Catalogue;
class ContentLibrary;

// Where the game shows ads, as scene content: the ad manager's template and
// the index-based loader's, the promotions the local networks serve, and the
// triggers added to the menu and to each level after they are built.
//   - Menu: with the panel menus, a top banner while the scene is up (hidden
//     when it goes), the top-anchored controls making room for it, and a
//     rewarded offer in the "not enough money" dialog paying into the bank;
//     with the classic menus, a rewarded offer on the free-coins screen
//     paying coins.
//   - Level: the tally's main-menu button shows an interstitial, and the
//     scene change to the menu follows it (or the bounded retries).
class AdPlacements {
public:
    static constexpr int RewardCash = 500;
    static constexpr int RewardCoins = 500;
    static void registerTemplates(eng::Engine& engine, const Catalogue& catalogue);
    static void placeInMenu(eng::Engine& engine, ContentLibrary& lib);
    static void placeInLevel(eng::Engine& engine);
};

}  // namespace content

#pragma once
#include <string>

// The classic level selection. Only the level name it leaves for the loading
// spinner exists so far; the rest of the class comes with the classic menus.
class levelSelection {
public:
    // Scene name of the level chosen last; "" until one is chosen.
    static std::string levelName;

    static void ResetStatics();
};

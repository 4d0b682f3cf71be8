#pragma once
#include <cstddef>
#include <string>

namespace eng {
class PrefStore;
}

// Every saved key of the game, named once. A fixed key's constant is named
// after the key itself; keys built from a car, a level or a list entry come
// from one function each. docs/data.md has the table of types and readers.
struct Prefs {
    // Settings (SO_MainManager).
    static constexpr const char* FirstGameRun = "FirstGameRun";
    static constexpr const char* ControllerType = "ControllerType";
    static constexpr const char* QualityLevel = "QualityLevel";
    static constexpr const char* SfxVolume = "SfxVolume";
    static constexpr const char* MusicVolume = "MusicVolume";
    // The in-run steering scheme chosen on the run screen.
    static constexpr const char* playerControl = "playerControl";

    // Catalogue selection and balances.
    static constexpr const char* SelectedCarIndex = "SelectedCarIndex";
    static constexpr const char* SelectedColorIndex = "SelectedColorIndex";
    static constexpr const char* SelectedWheelIndex = "SelectedWheelIndex";
    static constexpr const char* MoneyInBank = "MoneyInBank";  // the panel tally's balance
    static constexpr const char* TotalCoins = "TotalCoins";    // the classic balance

    // First-run values.
    static constexpr const char* RatePopupDateTime = "RatePopupDateTime";
    static constexpr const char* CanShowRatePopup = "CanShowRatePopup";
    static constexpr const char* CashDoubler = "CashDoubler";
    static constexpr const char* RemoveAds = "RemoveAds";
    static constexpr const char* InitialCarsSetupComplete = "InitialCarsSetupComplete";

    // The classic garage's car number (a key apart from the catalogue's "SelectedCarIndex").
    static constexpr const char* selectedCarIndex = "selectedCarIndex";
    // 1 while the menu scene opens on the classic 3D menus instead of the panel menu.
    static constexpr const char* ClassicGarage = "ClassicGarage";

    // The screenshot counter.
    static constexpr const char* number = "number";

    // Show counters of the tutorials.
    static constexpr const char* TutorialShowTimes = "TutorialShowTimes";
    static constexpr const char* tiltPlayTimes = "tiltPlayTimes";

    // Level + "HighScore": the level's best score.
    static std::string HighScoreKey(const std::string& level);
    // "car" + N + "Speed" / "Handling" / "Brakes": a car's upgrade levels.
    static std::string CarSpeedKey(std::size_t car);
    static std::string CarHandlingKey(std::size_t car);
    static std::string CarBrakesKey(std::size_t car);
    // "iscar" + N + "Purchased": the first-run ownership flag of a car.
    static std::string CarPurchasedKey(std::size_t car);
    // "Car" + N + "Color": the paint the player car is painted with.
    static std::string CarColorKey(std::size_t car);
    // "car" + N + "Upgraded" + stat: upgrades bought for a stat ("Speed", "Handling", "Brakes").
    static std::string CarUpgradedKey(std::size_t car, const std::string& stat);
    // "car" + N + stat: a stat by its word, as the classic upgrades name it.
    static std::string CarStatKey(std::size_t car, const std::string& stat);
    // "car" + N + "Wheels": the classic wheel set fitted, Name + "_WS_" + k.
    static std::string CarWheelsKey(std::size_t car);
    // Name + "Colors/" + Name + "_" + colour word: a classic paint owned.
    static std::string PaintOwnedKey(const std::string& car, const std::string& colour);
    // Name + suffix ("_WS_2" ...): a classic wheel set owned.
    static std::string WheelsOwnedKey(const std::string& car, const std::string& suffix);
    // Vehicle + entry name: ownership of a catalogue paint or wheel set
    // (the vehicle's own ownership key is its name alone).
    static std::string OwnedKey(const std::string& vehicle, const std::string& entry);
    // Vehicle + "CurColorId" / "CurWheelsId": the paint and wheel set a menu last chose.
    static std::string ChosenColorKey(const std::string& vehicle);
    static std::string ChosenWheelsKey(const std::string& vehicle);

    // A balance as a scene loads it: a stored value below 0 (a damaged or
    // edited store) is set to 0 first. Within a session a deduction may still
    // take the classic balance below 0, as the garage's rules allow.
    static int LoadBalance(eng::PrefStore& prefs, const char* key);
};

/*
 * Builds the saved keys by joining text and car numbers, and loads balances. The exact spelling,
 * capitals included, is what finds a stored value, so changing a key loses what was saved under
 * it.
 */
#include "data/Prefs.h"

#include "platform/prefs/PrefStore.h"

namespace {

std::string carKey(const char* prefix, std::size_t car, const char* suffix) {
    return prefix + std::to_string(car) + suffix;
}

}  // namespace

std::string Prefs::HighScoreKey(const std::string& level) { return level + "HighScore"; }

std::string Prefs::CarSpeedKey(std::size_t car) { return carKey("car", car, "Speed"); }

std::string Prefs::CarHandlingKey(std::size_t car) { return carKey("car", car, "Handling"); }

std::string Prefs::CarBrakesKey(std::size_t car) { return carKey("car", car, "Brakes"); }

std::string Prefs::CarPurchasedKey(std::size_t car) { return carKey("iscar", car, "Purchased"); }

std::string Prefs::CarColorKey(std::size_t car) { return carKey("Car", car, "Color"); }

// Car 2 with "Speed" gives "car2UpgradedSpeed", while CarStatKey gives "car2Speed", the same key
// as CarSpeedKey.
std::string Prefs::CarUpgradedKey(std::size_t car, const std::string& stat) {
    return "car" + std::to_string(car) + "Upgraded" + stat;
}

std::string Prefs::CarStatKey(std::size_t car, const std::string& stat) { return "car" + std::to_string(car) + stat; }

std::string Prefs::CarWheelsKey(std::size_t car) { return carKey("car", car, "Wheels"); }

std::string Prefs::PaintOwnedKey(const std::string& car, const std::string& colour) {
    return car + "Colors/" + car + "_" + colour;
}

std::string Prefs::WheelsOwnedKey(const std::string& car, const std::string& suffix) { return car + suffix; }

// Joins without a separator, so two different pairs can give one key: "ab" + "c" equals "a" +
// "bc".
std::string Prefs::OwnedKey(const std::string& vehicle, const std::string& entry) { return vehicle + entry; }

std::string Prefs::ChosenColorKey(const std::string& vehicle) { return vehicle + "CurColorId"; }

std::string Prefs::ChosenWheelsKey(const std::string& vehicle) { return vehicle + "CurWheelsId"; }

// A missing key reads as 0 and writes nothing. A stored -50 is overwritten with 0, so later reads
// of the store agree with the returned balance.
int Prefs::LoadBalance(eng::PrefStore& prefs, const char* key) {
    const int stored = prefs.getInt(key, 0);
    if (stored >= 0) return stored;
    prefs.setInt(key, 0);
    return 0;
}

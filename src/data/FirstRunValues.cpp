#include "data/FirstRunValues.h"

#include <string>

#include "platform/prefs/PrefStore.h"

void FirstRunValues::Write(eng::PrefStore& prefs, const std::function<void()>& perCarValues) {
    prefs.setString("RatePopupDateTime", "");
    prefs.setInt("CanShowRatePopup", 1);
    prefs.setInt("CashDoubler", 0);
    prefs.setInt("RemoveAds", 0);
    prefs.setInt("CityHighScore", 0);
    prefs.setInt("DesertHighScore", 0);
    prefs.setInt("JapanHighScore", 0);
    prefs.setInt("highwayHighScore", 0);

    if (perCarValues) perCarValues();

    for (std::size_t n = 0; n < StarterCars.size(); ++n) {
        const std::string car = "car" + std::to_string(n);
        if (prefs.hasKey(car + "Speed")) continue;
        const StarterCar& s = StarterCars[n];
        prefs.setInt("iscar" + std::to_string(n) + "Purchased", s.owned);
        prefs.setInt(car + "Speed", s.speed);
        prefs.setInt(car + "Handling", s.handling);
        prefs.setInt(car + "Brakes", s.brakes);
    }

    prefs.setInt("InitialCarsSetupComplete", 1);
}

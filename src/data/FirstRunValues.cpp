/*
 * Writes the starting preferences without testing whether they were written before, so each call
 * sets the purchase flags and high scores back to 0.
 */
#include "data/FirstRunValues.h"

#include <string>

#include "data/Prefs.h"
#include "platform/prefs/PrefStore.h"

void FirstRunValues::Write(eng::PrefStore& prefs, const std::function<void()>& perCarValues) {
    prefs.setString(Prefs::RatePopupDateTime, "");
    prefs.setInt(Prefs::CanShowRatePopup, 1);
    prefs.setInt(Prefs::CashDoubler, 0);
    prefs.setInt(Prefs::RemoveAds, 0);
    for (const char* level : {"City", "Desert", "Japan", "highway"}) prefs.setInt(Prefs::HighScoreKey(level), 0);

    if (perCarValues) perCarValues();

    for (std::size_t n = 0; n < StarterCars.size(); ++n) {
        // Runs after perCarValues, so a car whose speed is already stored keeps all four of its
        // values.
        if (prefs.hasKey(Prefs::CarSpeedKey(n))) continue;
        const StarterCar& s = StarterCars[n];
        prefs.setInt(Prefs::CarPurchasedKey(n), s.owned);
        prefs.setInt(Prefs::CarSpeedKey(n), s.speed);
        prefs.setInt(Prefs::CarHandlingKey(n), s.handling);
        prefs.setInt(Prefs::CarBrakesKey(n), s.brakes);
    }

    // Written last, so the flag is not set until every value above has been handed to the store.
    prefs.setInt(Prefs::InitialCarsSetupComplete, 1);
}

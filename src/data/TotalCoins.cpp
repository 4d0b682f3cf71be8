#include "data/TotalCoins.h"

#include <string>

#include "data/Balances.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextMesh.h"

void TotalCoins::onStart() {
    staticInstance = this;
    UpdateCoins();
}

void TotalCoins::onUpdate() { showBalance(); }

void TotalCoins::AddCoins(int amount) {
    eng::PrefStore& prefs = engine().prefs();
    prefs.setInt("TotalCoins", Balances::Add(prefs.getInt("TotalCoins", 0), amount));
    UpdateCoins();
}

void TotalCoins::deductCoins(int amount) {
    eng::PrefStore& prefs = engine().prefs();
    prefs.setInt("TotalCoins", Balances::Add(prefs.getInt("TotalCoins", 0), -static_cast<long long>(amount)));
    UpdateCoins();
}

void TotalCoins::ClearCoins() {
    engine().prefs().deleteAll();
    UpdateCoins();
}

void TotalCoins::UpdateCoins() {
    totalCoins = engine().prefs().getInt("TotalCoins", 0);
    showBalance();
}

void TotalCoins::showBalance() {
    if (coinsTxt) coinsTxt->text = std::to_string(totalCoins);
}

#include "data/TotalCoins.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/TextMesh.h"

void TotalCoins::onStart() {
    staticInstance = this;
    UpdateCoins();
}

void TotalCoins::onUpdate() { showBalance(); }

void TotalCoins::AddCoins(int amount) {
    engine().prefs().addInt("TotalCoins", amount);
    UpdateCoins();
}

void TotalCoins::deductCoins(int amount) {
    engine().prefs().addInt("TotalCoins", -static_cast<long long>(amount));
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

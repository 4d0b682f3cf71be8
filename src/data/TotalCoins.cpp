/*
 * Changes the stored coin balance and shows it on the labels. Each change goes to the store first,
 * and UpdateCoins then reads the result back into totalCoins, so the copy reflects any limit
 * applied there. Callers reach the component through staticInstance, which onStart sets.
 */
#include "data/TotalCoins.h"

#include <string>

#include "data/IfPresent.h"
#include "data/Prefs.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"

eng::Ref<TotalCoins> TotalCoins::staticInstance;

void TotalCoins::ResetStatics() { staticInstance.reset(); }

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("TotalCoins", &TotalCoins::ResetStatics);
}  // namespace

void TotalCoins::onStart() {
    staticInstance = this;
    UpdateCoins();
}

// Shows totalCoins without reading the store; balanceShown_ saves formatting an unchanged number
// again.
void TotalCoins::onUpdate() { showBalance(); }

void TotalCoins::AddCoins(int amount) {
    engine().prefs().addInt(Prefs::TotalCoins, amount);
    UpdateCoins();
}

void TotalCoins::deductCoins(int amount) {
    // Widened before negating because -(-2147483648) does not fit in an int.
    engine().prefs().addInt(Prefs::TotalCoins, -static_cast<long long>(amount));
    UpdateCoins();
}

void TotalCoins::ClearCoins() {
    engine().prefs().deleteAll();
    UpdateCoins();
}

void TotalCoins::UpdateCoins() {
    totalCoins = engine().prefs().getInt(Prefs::TotalCoins, 0);
    showBalance();
}

void TotalCoins::showBalance() {
    const std::string& shown = balanceShown_.Int(totalCoins);
    setText(coinsTxt, shown);
    setText(coinsLabel, shown);
}

#pragma once
#include "data/ShownNumber.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Text;
class TextMesh;
}  // namespace eng

// The coin balance: mirrors "TotalCoins" and shows it on a label. Every
// caller reaches the live component through staticInstance.
class TotalCoins : public eng::Component {
public:
    // The in-memory copy garages compare prices against.
    int totalCoins = 0;
    // Set in the scene: the 3D label, or an interface label where a panel shows the balance.
    eng::Ref<eng::TextMesh> coinsTxt;
    eng::Ref<eng::Text> coinsLabel;

    static eng::Ref<TotalCoins> staticInstance;  // none at program start

    // The balance stops at the 32-bit limits instead of wrapping; no lower
    // bound otherwise (callers check prices first).
    void AddCoins(int amount);
    void deductCoins(int amount);
    // Empties the whole preference store, not only the balance.
    void ClearCoins();
    // totalCoins and the label from "TotalCoins".
    void UpdateCoins();

    void onStart() override;
    void onUpdate() override;

    static void ResetStatics();

private:
    void showBalance();

    ShownNumber balanceShown_;  // the label's number as last shown
};

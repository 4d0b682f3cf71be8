#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Camera;
class PrefStore;
class TextMesh;
}  // namespace eng

// The classic purchase pop-up: confirms the purchase a garage prepared in the
// pending transaction. "YES" records it in the store, applies it to the
// showroom car, refreshes the garage and takes the coins; "NO" changes
// nothing. Either way the transaction is cleared and the garage comes back.
class buyPopUP : public eng::Component {
public:
    static constexpr const char* CarTransaction = "carPurchase";
    static constexpr const char* PaintTransaction = "paintPurchase";
    static constexpr const char* WheelsTransaction = "wheelsPurchase";
    static constexpr const char* UpgradeTransaction = "upgradePurchase";

    // ---------------------------------------------------------------- the pending transaction
    static int transactionCost;           // 0 at program start
    static std::string transactionType;   // one of the four kinds, or ""
    static std::string paintName;         // colour word ("Red" ...)
    static std::string wheelsName;        // "_WS_2" ...
    static std::string wheelButtonName;   // "button_WS_2" ...
    static std::string upgradeName;       // "Speed", "Handling" or "Brakes"

    // ---------------------------------------------------------------- scene
    eng::Ref<eng::TextMesh> costText;
    eng::Ref<eng::GameObject> carSelectionMenu;
    std::vector<eng::Ref<eng::GameObject>> carSelectMenuGameObjects;  // hidden while open
    eng::Ref<eng::Camera> uiCamera;
    std::vector<bool> carSelectMenuActiveOrNot;

    buyPopUP();

    void onEnable() override;
    void onUpdate() override;

    void MouseUp(const eng::Vec2& position);
    void UpdateCarStats(const std::string& attributeName);
    static void ClearVariables();
    void ShowRatePopup();

    // The stat writes of one upgrade of car `car`: the stat + 5 (from its
    // upgrade default) and its counter + 1. False for an unknown stat.
    static bool WriteUpgrade(eng::PrefStore& prefs, int car, const std::string& stat);

    static void ResetStatics();

private:
    void restoreHidden();

    std::int64_t shownOnFrame_ = -1;  // the release that opened it is not an answer
};

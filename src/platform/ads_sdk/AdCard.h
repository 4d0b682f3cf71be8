#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk/AdFormats.h"
#include "platform/core/Ref.h"

namespace eng {

class AdService;
class GameObject;
class Text;

// A full-screen promotion drawn by the interface toolkit above everything,
// surviving scene loads while it is up. An interstitial card offers its close
// button ("Btn_AdClose") after the close delay. A rewarded card counts down
// the reward seconds with a skip button ("Btn_AdSkip"); at the end it reports
// the watch and offers the close button instead. The card's clock is the ad
// service's (real time).
class AdCard {
public:
    enum class Kind { Interstitial, Rewarded };
    struct Callbacks {
        std::function<void()> closed;   // the close button
        std::function<void()> skipped;  // the skip button, before the end
        std::function<void()> watched;  // a rewarded card reached its end
    };

    AdCard(AdService& service, Kind kind, const AdPromotion& promotion, Callbacks callbacks);
    ~AdCard();
    AdCard(const AdCard&) = delete;
    AdCard& operator=(const AdCard&) = delete;

    // Takes the card off the screen without reporting anything.
    void dismiss();
    bool isOpen() const;
    GameObject* root() const;

    // Every card on screen is one object named this.
    static constexpr const char* objectName = "AdCard";

private:
    void tick(double seconds);
    void refresh();

    AdService& service_;
    Kind kind_;
    Callbacks callbacks_;
    Ref<GameObject> root_;
    Ref<GameObject> close_;
    Ref<GameObject> skip_;
    Ref<Text> countdown_;
    double elapsed_ = 0;
    bool watched_ = false;
    std::shared_ptr<std::function<void(double)>> ticker_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace eng

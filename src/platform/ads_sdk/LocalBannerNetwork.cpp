/*
 * Plays the part of an ad network on the device itself. A load draws its outcome and promotion at
 * once and posts the result after the latency; a full-screen ad is then shown as an AdCard, while
 * a banner builds a strip on its own canvas. Listeners are called only from entries posted to the
 * ad service with the ad's life_ as owner, so deleting the ad or replacing life_ silences whatever
 * is still queued. The service is held by reference and must outlive the ads.
 */
#include "platform/ads_sdk/LocalBannerNetwork.h"

#include <algorithm>

#include "platform/ads_sdk/AdCard.h"
#include "platform/ads_sdk/AdService.h"
#include "platform/engine/Engine.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

namespace {

// Below the full-screen card's 1000, so an open card covers the banner.
constexpr int bannerSortOrder = 900;

// Calls a notification through a copy: the listener may destroy the ad that raised it.
template <class Fn, class... Args>
void fire(const Fn& slot, const Args&... args) {
    Fn fn = slot;
    if (fn) fn(args...);
}

// One load's outcome, drawn when the load starts: an empty message is a fill.
std::string drawOutcome(AdService& service) {
    const AdOptions& o = service.options();
    // Drawn even when failLoad decides the result, so that option does not shift the later numbers
    // of the generator.
    const float roll = service.random().value();
    if (o.failLoad) return "Internal error";
    // With a fill of 0.7 a roll of 0.69 is served and 0.7 is not. The second test makes a fill of
    // 1 certain even if the roll were exactly 1.
    if (!(roll < o.fill) && o.fill < 1) return "No fill";
    return "";
}

// Interstitials and rewarded ads.
class LocalFullScreenAd : public FullScreenAd {
public:
    LocalFullScreenAd(AdService& service, bool rewarded) : service_(service), rewarded_(rewarded) {}
    ~LocalFullScreenAd() override { card_.reset(); }

    // Ignored while loading or showing and after destroy(). On an ad that is already loaded it
    // starts over, and isLoaded() is false until the new outcome arrives.
    void load() override {
        if (state_ == State::Loading || state_ == State::Showing || state_ == State::Destroyed) return;
        state_ = State::Loading;
        // Drawn here and not in the posted call, so the random sequence follows the order of the
        // load() calls, whatever the latency.
        const std::string failure = drawOutcome(service_);
        const AdPromotion promotion = service_.pickPromotion();
        service_.post(service_.options().latency, [this, failure, promotion] {
            if (failure.empty()) {
                state_ = State::Loaded;
                promotion_ = promotion;
                fire(events.loaded);
            } else {
                state_ = State::Idle;
                fire(events.failedToLoad, failure);
            }
        }, life_);
    }

    bool isLoaded() const override { return state_ == State::Loaded; }

    void show() override {
        if (state_ != State::Loaded) return;
        if (service_.options().failShow) {
            state_ = State::Used;
            notify([this] { fire(events.failedToShow, "The ad could not be shown"); });
            return;
        }
        state_ = State::Showing;
        AdCard::Callbacks cb;
        cb.closed = [this] { finish(); };
        // A skip ends like a close, and no earnedReward is raised because the countdown had not
        // finished.
        cb.skipped = [this] { finish(); };
        cb.watched = [this] {
            notify([this] { fire(events.earnedReward, LocalBannerNetwork::rewardAmount, LocalBannerNetwork::rewardType); });
        };
        card_ = std::make_unique<AdCard>(service_, rewarded_ ? AdCard::Kind::Rewarded : AdCard::Kind::Interstitial,
                                         promotion_, std::move(cb));
        // Posted before the card's first tick, so opening comes ahead of any reward or close.
        notify([this] { fire(events.opening); });
    }

    void destroy() override {
        state_ = State::Destroyed;
        card_.reset();
        life_ = std::make_shared<char>();  // pending notifications of the old life are dropped
    }

private:
    enum class State { Idle, Loading, Loaded, Showing, Used, Destroyed };

    void notify(std::function<void()> fn) { service_.post(0, std::move(fn), life_); }
    // Called from the card's own button handler, so deleting the card waits for the posted entry.
    void finish() {
        state_ = State::Used;
        notify([this] {
            card_.reset();
            fire(events.closed);
        });
    }

    AdService& service_;
    bool rewarded_;
    State state_ = State::Idle;
    AdPromotion promotion_;
    std::unique_ptr<AdCard> card_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

class LocalBannerView : public BannerView {
public:
    LocalBannerView(AdService& service, AdSize size, AdPosition position)
        : service_(service), size_(size), position_(position) {}
    ~LocalBannerView() override { removeStrip(); }

    void load() override {
        if (loading_ || destroyed_) return;
        loading_ = true;
        const std::string failure = drawOutcome(service_);
        const AdPromotion promotion = service_.pickPromotion();
        service_.post(service_.options().latency, [this, failure, promotion] {
            // Cleared before the listeners run, so one of them may call load() again.
            loading_ = false;
            if (!failure.empty()) {
                fire(events.failedToLoad, failure);
                return;
            }
            loaded_ = true;
            makeStrip(promotion);  // a loaded banner appears by itself
            fire(events.loaded);
        }, life_);
    }

    void show() override {
        visible_ = true;
        apply();
    }
    void hide() override {
        // Before the strip exists this only records the wish; a banner hidden while loading is
        // created hidden.
        visible_ = false;
        apply();
    }
    void destroy() override {
        destroyed_ = true;
        removeStrip();
        // Drops a load still under way, which would otherwise build a strip for a destroyed
        // banner.
        life_ = std::make_shared<char>();
    }
    void setPosition(AdPosition position) override {
        position_ = position;
        apply();
    }
    float heightInPixels() const override { return loaded_ ? pixels().y : 0; }
    float widthInPixels() const override { return loaded_ ? pixels().x : 0; }

private:
    // Density: one unit is a pixel on a 360-pixel-high screen.
    float density() const {
        // Sized on the screen's short side, so a portrait phone gets the strip a landscape one does.
        const auto& app = service_.engine().app();
        // A 1080 by 1920 screen gives 3 in both orientations, so a height of 50 becomes 150
        // pixels; screens with a short side under 360 stay at 1.
        return std::max(1.0f, static_cast<float>(std::min(app.screenWidth(), app.screenHeight())) / 360.0f);
    }
    Vec2 pixels() const {
        const float d = density();
        const float screenW = static_cast<float>(service_.engine().app().screenWidth());
        switch (size_.kind) {
            case AdSize::Kind::Adaptive: return Vec2(screenW, 50 * d);
            // Uses the raw screen height: 720 pixels still takes 50 units, anything taller takes
            // 90. At 1920 by 1080 that is 90 * 3 = 270 pixels.
            case AdSize::Kind::Smart: return Vec2(screenW, (service_.engine().app().screenHeight() > 720 ? 90 : 50) * d);
            case AdSize::Kind::Fixed: break;
        }
        return Vec2(static_cast<float>(size_.width) * d, static_cast<float>(size_.height) * d);
    }
    static Vec2 anchorOf(AdPosition p) {
        switch (p) {
            case AdPosition::Top: return Vec2(0.5f, 1);
            case AdPosition::Bottom: return Vec2(0.5f, 0);
            case AdPosition::TopLeft: return Vec2(0, 1);
            case AdPosition::TopRight: return Vec2(1, 1);
            case AdPosition::BottomLeft: return Vec2(0, 0);
            case AdPosition::BottomRight: return Vec2(1, 0);
            case AdPosition::Center: return Vec2(0.5f, 0.5f);
        }
        return Vec2(0.5f, 1);
    }

    void makeStrip(const AdPromotion& promotion) {
        Engine& engine = service_.engine();
        engine.build([&] {
            GameObject& root = engine.createObject(LocalBannerNetwork::bannerObjectName);
            engine.dontDestroyOnLoad(root);
            auto& canvas = root.addComponent<Canvas>();
            // pixels() already yields screen pixels; a canvas that scales would resize the strip
            // and its text a second time.
            canvas.setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
            canvas.setSortOrder(bannerSortOrder);
            root.addComponent<RectTransform>().stretch();
            GameObject& strip = engine.createObject("Strip", &root);
            strip.addComponent<RectTransform>();
            strip.addComponent<Image>().setColor(Color(0.08f, 0.09f, 0.13f, 0.96f));
            GameObject& text = engine.createObject("Text", &strip);
            text.addComponent<RectTransform>().stretch();
            // One line across the strip: narrower screens get smaller type (glyphs average about 0.65 em).
            const std::string line = "AD  " + promotion.title + "  " + promotion.subtitle;
            // For 40 characters on 320 pixels this is 320 / 28, about 11.4, so the type is 11;
            // with 20 characters it is about 22.9 and the normal 14 applies at density 1.
            const float fits = pixels().x / (0.7f * static_cast<float>(std::max<std::size_t>(line.size(), 1)));
            auto& t = text.addComponent<Text>(line);
            t.setFontSize(static_cast<int>(std::min(14 * density(), fits)));
            t.setColor(Color(0.85f, 0.72f, 0.16f, 1));
            t.setAlignment(Text::Alignment::MiddleCenter);
            root_ = &root;
            strip_ = &strip;
        });
        // Needs root_ and strip_ set: it gives the strip its size and place and honours an earlier
        // hide().
        apply();
    }
    void apply() {
        GameObject* strip = strip_.get();
        GameObject* root = root_.get();
        if (!strip || !root) return;
        auto* r = strip->getComponent<RectTransform>();
        const Vec2 a = anchorOf(position_);
        // The same anchor and pivot with no offset put the strip flush against its edge or corner:
        // Bottom uses (0.5, 0) for both.
        r->setAnchors(a, a);
        r->setPivot(a);
        r->setAnchoredPosition(Vec2(0));
        r->setSizeDelta(pixels());
        root->setActive(visible_);
    }
    void removeStrip() {
        if (GameObject* r = root_.get()) service_.engine().destroy(*r);
        root_.reset();
        strip_.reset();
    }

    AdService& service_;
    AdSize size_;
    AdPosition position_;
    bool loading_ = false;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    Ref<GameObject> root_;
    Ref<GameObject> strip_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace

void LocalBannerNetwork::initialize(const std::string& appId) {
    initialized_ = true;
    appId_ = appId;
}

// The unit id is ignored: every ad draws from the service's one list of promotions.
std::unique_ptr<FullScreenAd> LocalBannerNetwork::createInterstitial(const std::string&) {
    return std::make_unique<LocalFullScreenAd>(service_, false);
}

std::unique_ptr<FullScreenAd> LocalBannerNetwork::createRewarded(const std::string&) {
    return std::make_unique<LocalFullScreenAd>(service_, true);
}

std::unique_ptr<BannerView> LocalBannerNetwork::createBanner(const std::string&, AdSize size, AdPosition position) {
    return std::make_unique<LocalBannerView>(service_, size, position);
}

}  // namespace eng

/*
 * Builds a full-screen ad card out of engine objects and runs it on the ad service's clock. The
 * constructor lays out the objects and registers a ticker; each tick adds real seconds to
 * elapsed_, and refresh() then works out from elapsed_ and watched_ which buttons show and what
 * the countdown reads. A button press removes the card with dismiss() and then calls the owner's
 * callback, while reaching the reward time calls back with the card still up. Dropping ticker_ is
 * what stops the clock, and an empty root_ means the card is closed.
 */
#include "platform/ads_sdk/AdCard.h"

#include <cmath>

#include "platform/ads_sdk/AdService.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

namespace {
// Above every canvas the game makes (its loading panel is 50).
constexpr int cardSortOrder = 1000;
const Color backdrop(0.02f, 0.03f, 0.05f, 0.94f);
const Color panel(0.10f, 0.12f, 0.18f, 1);
const Color accent(0.85f, 0.72f, 0.16f, 1);
const Color white(1, 1, 1, 1);

// Anchor and pivot are the same point, so position is the offset of the element's own matching
// corner. With anchor (1, 1), position (-20, -20) and size 80 by 80, the close button's top right
// corner lies 20 units in from its parent's top right corner on both axes.
GameObject& element(Engine& engine, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    GameObject& o = engine.createObject(name, &parent);
    auto& r = o.addComponent<RectTransform>();
    r.setAnchors(anchor, anchor);
    r.setPivot(anchor);
    r.setAnchoredPosition(position);
    r.setSizeDelta(size);
    return o;
}

// An element filling the part of its parent between two anchor corners, so
// the card keeps its proportions in landscape and portrait windows.
GameObject& region(Engine& engine, GameObject& parent, const std::string& name, Vec2 min, Vec2 max) {
    GameObject& o = engine.createObject(name, &parent);
    auto& r = o.addComponent<RectTransform>();
    r.setAnchors(min, max);
    // No size is added to the anchored area: corners at 0.12 and 0.88 give the promotion panel 76%
    // of its parent's width.
    r.setSizeDelta(Vec2(0));
    r.setAnchoredPosition(Vec2(0));
    return o;
}

Text& caption(GameObject& o, const std::string& text, int size, Color color) {
    auto& t = o.addComponent<Text>(text);
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(Text::Alignment::MiddleCenter);
    return t;
}

GameObject& button(Engine& engine, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                   Vec2 size, const std::string& text, const std::function<void()>& onClick) {
    GameObject& b = element(engine, parent, name, anchor, position, size);
    b.addComponent<Image>().setColor(Color(0.2f, 0.22f, 0.28f, 1));
    b.addComponent<Button>().onClick.add(b, onClick);
    GameObject& label = engine.createObject("Text", &b);
    label.addComponent<RectTransform>().stretch();
    caption(label, text, 30, white);
    return b;
}
}  // namespace

AdCard::AdCard(AdService& service, Kind kind, const AdPromotion& promotion, Callbacks callbacks)
    : service_(service), kind_(kind), callbacks_(std::move(callbacks)) {
    Engine& engine = service_.engine();
    // The button handlers are kept by engine objects, not by the card, so they test this weak
    // reference before touching the card; it expires when the card is deleted.
    std::weak_ptr<char> alive = life_;
    engine.build([&] {
        GameObject& root = engine.createObject(objectName);
        engine.dontDestroyOnLoad(root);
        root_ = &root;
        auto& canvas = root.addComponent<Canvas>();
        canvas.setSortOrder(cardSortOrder);
        root.addComponent<RectTransform>().stretch();
        // The backdrop takes every press, so nothing beneath the card reacts.
        GameObject& back = engine.createObject("Backdrop", &root);
        back.addComponent<RectTransform>().stretch();
        back.addComponent<Image>().setColor(backdrop);

        GameObject& card = region(engine, root, "Promotion", Vec2(0.12f, 0.11f), Vec2(0.88f, 0.89f));
        card.addComponent<Image>().setColor(panel);
        GameObject& picture = region(engine, card, "Picture", Vec2(0.05f, 0.32f), Vec2(0.95f, 0.93f));
        auto& img = picture.addComponent<Image>();
        img.setSprite(promotion.sprite);
        img.setColor(promotion.sprite.empty() ? accent : white);
        img.setRaycastTarget(false);
        caption(region(engine, card, "Title", Vec2(0, 0.15f), Vec2(1, 0.3f)), promotion.title, 40, accent);
        caption(region(engine, card, "Subtitle", Vec2(0, 0.03f), Vec2(1, 0.14f)), promotion.subtitle, 22, white);
        caption(element(engine, root, "AdLabel", Vec2(0, 1), Vec2(20, -16), Vec2(90, 40)), "AD", 26, accent);

        GameObject& close = button(engine, root, "Btn_AdClose", Vec2(1, 1), Vec2(-20, -20), Vec2(80, 80), "X", [alive, this] {
            if (alive.expired()) return;
            Callbacks cb = callbacks_;  // dismiss() may end this card
            dismiss();
            if (cb.closed) cb.closed();
        });
        close_ = &close;
        if (kind_ == Kind::Rewarded) {
            countdown_ = &caption(element(engine, root, "Countdown", Vec2(0.5f, 1), Vec2(0, -20), Vec2(500, 50)), "",
                                  30, white);
            GameObject& skip =
                button(engine, root, "Btn_AdSkip", Vec2(1, 0), Vec2(-20, 20), Vec2(200, 70), "SKIP", [alive, this] {
                    // Once the reward has been reported, a late press must not report a skip as
                    // well.
                    if (alive.expired() || watched_) return;
                    Callbacks cb = callbacks_;
                    dismiss();
                    if (cb.skipped) cb.skipped();
                });
            skip_ = &skip;
        }
    });
    // The service keeps only a weak reference, so the card's own pointer decides how long it is
    // ticked.
    ticker_ = std::make_shared<std::function<void(double)>>([this](double s) { tick(s); });
    service_.addTicker(ticker_);
    refresh();
}

AdCard::~AdCard() { dismiss(); }

// Runs from the button handlers and again from the destructor; a second call finds root_ empty and
// destroys nothing.
void AdCard::dismiss() {
    ticker_.reset();
    if (GameObject* r = root_.get()) service_.engine().destroy(*r);
    root_.reset();
}

bool AdCard::isOpen() const { return static_cast<bool>(root_); }

GameObject* AdCard::root() const { return root_.get(); }

void AdCard::tick(double seconds) {
    if (!root_) return;
    elapsed_ += seconds;
    const AdOptions& o = service_.options();
    // The small margin absorbs rounding: 600 steps of 1/60 s may add up to slightly under 10, and
    // the reward would then come a step late. watched_ keeps it from being reported twice.
    if (kind_ == Kind::Rewarded && !watched_ && elapsed_ + 1e-9 >= o.rewardSeconds) {
        watched_ = true;
        refresh();
        if (callbacks_.watched) callbacks_.watched();
        return;
    }
    refresh();
}

void AdCard::refresh() {
    const AdOptions& o = service_.options();
    if (kind_ == Kind::Interstitial) {
        if (GameObject* c = close_.get()) c->setActive(elapsed_ + 1e-9 >= o.closeDelay);
        return;
    }
    if (GameObject* c = close_.get()) c->setActive(watched_);
    if (GameObject* s = skip_.get()) s->setActive(!watched_);
    if (Text* t = countdown_.get()) {
        // Rounds up so that 0 is not shown while time remains: with 10 s to watch, 0.4 s elapsed
        // reads 10 and 9.2 s elapsed reads 1. The margin keeps rounding noise just above 3 from
        // reading 4.
        const int left = static_cast<int>(std::ceil(o.rewardSeconds - elapsed_ - 1e-9));
        t->setText(watched_ ? "Reward earned" : "Reward in " + std::to_string(left < 0 ? 0 : left) + " s");
    }
}

}  // namespace eng

// The local ad networks: fill, latency and failures as set, notifications
// delivered in the ad step of a later frame (never inside the call), the
// cards and the banner strip, and the ad generator apart from the game's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads_sdk/AdCard.h"
#include "platform/ads_sdk/AdService.h"
#include "platform/ads_sdk/BannerAdNetwork.h"
#include "platform/ads_sdk/LocalBannerNetwork.h"
#include "platform/ads_sdk/VideoAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace {

// A fixed step turns a latency into a frame count: 0.5 seconds are 30 frames.
constexpr double kFrame = 1.0 / 60;

// The ads' callbacks write into one list, so a single comparison checks which notifications came,
// how often and in what order.
struct LocalAds : ::testing::Test {
    eng::Engine engine;
    std::vector<std::string> events;  // "<time>:<what>"

    // Scenes are numbered in the order they are added, so 0 is A and 1 is B. A is active from the
    // start, and B is there to be loaded while an ad is showing.
    LocalAds() {
        engine.scenes().add("A", [](eng::Engine&) {});
        engine.scenes().add("B", [](eng::Engine&) {});
        engine.loadSceneNow(0);
    }
    void options(eng::AdOptions o) { engine.ads().setOptions(o); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // The added 0.5 rounds to the nearest frame, so 10.1 seconds give 606 frames even if the
    // product falls just short of it.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    std::string now() const { return std::to_string(engine.time().frameCount()); }
    // Has to be called before load(), or an early notification would go unrecorded. The message is
    // kept for failed loads only, and of a reward only the type is kept.
    void record(eng::AdEvents& ev) {
        ev.loaded = [this] { events.push_back("loaded"); };
        ev.failedToLoad = [this](const std::string& m) { events.push_back("failedToLoad " + m); };
        ev.opening = [this] { events.push_back("opening"); };
        ev.closed = [this] { events.push_back("closed"); };
        ev.failedToShow = [this](const std::string&) { events.push_back("failedToShow"); };
        ev.earnedReward = [this](double, const std::string& type) { events.push_back("reward " + type); };
    }
    // Goes by the receivers the UI reports as reachable, not by whether an object of that name
    // exists.
    bool onScreen(const std::string& name) {
        for (const auto& r : engine.ui().reachableReceivers())
            if (r.object->name() == name) return true;
        return false;
    }
};

TEST_F(LocalAds, LoadOutcomeFollowsFillLatencyAndFailure) {
    struct Case {
        float fill;
        double latency;
        bool failLoad;
        int framesToOutcome;  // frames after the one that loads
        const char* outcome;
    };
    const Case cases[] = {
        {1, 1, false, 60, "loaded"},
        {1, 0, false, 1, "loaded"},  // still not inside the call: the next ad step
        {1, 0.5, false, 30, "loaded"},
        {0, 1, false, 60, "failedToLoad No fill"},
        {1, 1, true, 60, "failedToLoad Internal error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + " latency " + std::to_string(c.latency));
        eng::AdOptions o;
        o.fill = c.fill;
        o.latency = c.latency;
        o.failLoad = c.failLoad;
        options(o);
        // The rows share the fixture, so what the row before recorded must go first.
        events.clear();
        auto ad = engine.ads().bannerNetwork().createInterstitial("unit");
        record(ad->events);
        ad->load();
        EXPECT_TRUE(events.empty());
        // Stops one frame short of the outcome and expects silence, which pins the exact frame: at
        // 0.5 seconds, 29 quiet frames and the notification in the 30th. For latency 0 this runs
        // no frame.
        frames(c.framesToOutcome - 1);
        EXPECT_TRUE(events.empty());
        frames(1);
        EXPECT_EQ(events, std::vector<std::string>{c.outcome});
        EXPECT_EQ(ad->isLoaded(), std::string(c.outcome) == "loaded");
    }
}

TEST_F(LocalAds, FillIsDrawnFromTheAdGeneratorAlone) {
    // Setting the options with a seed restarts the ad generator, so the same seed gives the same
    // string of 24 results, 1 for a filled ad and 0 for none.
    auto outcomes = [&](std::uint32_t seed) {
        eng::AdOptions o;
        o.fill = 0.5f;
        o.latency = 0;
        o.seed = seed;
        options(o);
        std::string out;
        for (int i = 0; i < 24; ++i) {
            auto ad = engine.ads().bannerNetwork().createRewarded("unit");
            ad->load();
            // With latency 0 the outcome arrives in the next ad step, so one frame settles each ad
            // before the next one is loaded.
            frames(1);
            out += ad->isLoaded() ? '1' : '0';
        }
        return out;
    };
    // Draws from a copy, so looking at the game's next number does not use it up.
    const std::uint32_t gameBefore = eng::Random(engine.random()).nextU32();
    const std::string a = outcomes(7);
    EXPECT_EQ(a, outcomes(7));
    EXPECT_NE(a, outcomes(8));
    // A fill of 0.5 has to produce both results; a string of one digit would mean the draw is not
    // made for each ad.
    EXPECT_NE(a.find('0'), std::string::npos);
    EXPECT_NE(a.find('1'), std::string::npos);
    // After 72 loads the game's generator still gives the number it would have given before them.
    EXPECT_EQ(eng::Random(engine.random()).nextU32(), gameBefore);
}

TEST_F(LocalAds, InterstitialCardClosesOnlyAfterTheDelayAndOutlivesASceneLoad) {
    options(eng::AdOptions{});
    auto ad = engine.ads().bannerNetwork().createInterstitial("unit");
    record(ad->events);
    ad->load();
    seconds(1);
    ad->show();
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});  // opening waits for the ad step
    frames(1);
    EXPECT_EQ(events.back(), "opening");
    EXPECT_FALSE(ad->isLoaded());  // a shown ad is used up
    EXPECT_FALSE(onScreen("Btn_AdClose"));
    // The scene changes while the card is still counting, and the three seconds cover both the
    // load and the delay before the close button appears.
    engine.scenes().load(1);
    seconds(3);
    EXPECT_EQ(engine.scenes().activeName(), "B");
    ASSERT_TRUE(onScreen("Btn_AdClose"));
    EXPECT_TRUE(engine.ui().tap("Btn_AdClose"));
    // The tap is accepted at once, but its notification waits for the ad step, so the list is
    // unchanged until the next frame.
    EXPECT_EQ(events.back(), "opening");
    frames(1);
    EXPECT_EQ(events.back(), "closed");
    frames(1);
    EXPECT_EQ(engine.find(eng::AdCard::objectName), nullptr);
}

TEST_F(LocalAds, RewardedCardRewardsOnlyAWatchToTheEnd) {
    struct Case {
        const char* name;
        bool failShow;
        double watchSeconds;  // then: skip if the card still counts, else close
        std::vector<std::string> after;
    };
    // Watching for 10.1 seconds gets past the card's count and earns the reward, which is reported
    // before closed. Four seconds do not, and the skipped ad reports only that it closed.
    const Case cases[] = {
        {"watched", false, 10.1, {"loaded", "opening", "reward coins", "closed"}},
        {"skipped", false, 4, {"loaded", "opening", "closed"}},
        {"show fails", true, 0, {"loaded", "failedToShow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::AdOptions o;
        o.failShow = c.failShow;
        options(o);
        events.clear();
        auto ad = engine.ads().bannerNetwork().createRewarded("unit");
        record(ad->events);
        ad->load();
        seconds(1);
        ad->show();
        seconds(c.watchSeconds);
        // The card offers skip while it counts and close afterwards, not both. When the show
        // failed there is neither, and nothing is tapped.
        if (onScreen("Btn_AdSkip")) {
            EXPECT_FALSE(onScreen("Btn_AdClose"));
            EXPECT_TRUE(engine.ui().tap("Btn_AdSkip"));
        } else if (onScreen("Btn_AdClose")) {
            EXPECT_TRUE(engine.ui().tap("Btn_AdClose"));
        }
        // Leaves time for the notifications of the tap, and for a surplus one that would make the
        // comparison fail.
        frames(2);
        EXPECT_EQ(events, c.after);
    }
}

TEST_F(LocalAds, VideoNetworkReportsEachResultOnce) {
    struct Case {
        const char* name;
        bool failShow;
        bool ready;
        double watchSeconds;
        bool skip;
        eng::ShowResult result;
    };
    const Case cases[] = {
        {"finished", false, true, 10.1, false, eng::ShowResult::Finished},
        {"skipped", false, true, 2, true, eng::ShowResult::Skipped},
        {"show fails", true, true, 0, false, eng::ShowResult::Failed},
        {"not ready", false, false, 0, false, eng::ShowResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine fresh;  // a network initialises once
        eng::AdOptions o;
        o.failShow = c.failShow;
        fresh.ads().setOptions(o);
        eng::VideoAdNetwork& video = fresh.ads().videoNetwork();
        video.initialize("game", true);
        EXPECT_FALSE(video.isReady("rewardedVideo"));
        // Readiness comes with frames after initialize, so running none is what makes the "not
        // ready" row.
        if (c.ready)
            for (int i = 0; i < 60; ++i) fresh.frame(kFrame);
        EXPECT_EQ(video.isReady("rewardedVideo"), c.ready);
        std::vector<eng::ShowResult> results;
        // The callback is called even when no ad can be shown, with Failed, and then too only in a
        // later frame.
        video.show("rewardedVideo", [&](eng::ShowResult r) { results.push_back(r); });
        EXPECT_TRUE(results.empty());
        for (int i = 0; i < static_cast<int>(c.watchSeconds * 60); ++i) fresh.frame(kFrame);
        // In the two failing rows no card is up to be tapped, so the return value is left
        // unchecked.
        fresh.ui().tap(c.skip ? "Btn_AdSkip" : "Btn_AdClose");
        for (int i = 0; i < 3; ++i) fresh.frame(kFrame);
        // Compares the whole list, so a result reported a second time fails as well as a wrong
        // one.
        EXPECT_EQ(results, std::vector<eng::ShowResult>{c.result});
    }
}

TEST_F(LocalAds, BannerStripTakesItsSizeAndPlace) {
    struct Case {
        eng::AdSize size;
        eng::AdPosition position;
        // Fractions of the parent's size with y growing upwards: 1 is the top edge, 0 the bottom.
        eng::Vec2 anchor;
        float width, height;  // pixels on a 1280x720 screen (two pixels a unit)
    };
    // Fixed sizes are in units: 320 by 50 becomes 640 by 100 pixels. At 728 units the strip is
    // 1456 pixels wide, more than the screen, and is not cut down to fit.
    const Case cases[] = {
        {eng::AdSize::adaptiveFullWidth(), eng::AdPosition::Top, {0.5f, 1}, 1280, 100},
        {eng::AdSize::fixed(320, 50), eng::AdPosition::BottomLeft, {0, 0}, 640, 100},
        {eng::AdSize::fixed(728, 90), eng::AdPosition::Center, {0.5f, 0.5f}, 1456, 180},
    };
    options(eng::AdOptions{});
    for (const Case& c : cases) {
        events.clear();
        auto banner = engine.ads().bannerNetwork().createBanner("unit", c.size, c.position);
        record(banner->events);
        banner->load();
        // Until the load is done the banner reports no height, so a layout that asks early
        // reserves no room.
        EXPECT_EQ(banner->heightInPixels(), 0);
        seconds(1);
        ASSERT_EQ(events, std::vector<std::string>{"loaded"});
        EXPECT_EQ(banner->widthInPixels(), c.width);
        EXPECT_EQ(banner->heightInPixels(), c.height);
        eng::GameObject* strip = engine.find(std::string(eng::LocalBannerNetwork::bannerObjectName) + "/Strip");
        ASSERT_NE(strip, nullptr);
        const auto* rect = strip->getComponent<eng::RectTransform>();
        EXPECT_EQ(rect->anchorMin().x, c.anchor.x);
        EXPECT_EQ(rect->anchorMin().y, c.anchor.y);
        // The rect pointer is read again after hide and show, so the pair must keep the strip
        // object and not build a new one.
        banner->hide();
        EXPECT_EQ(engine.find(eng::LocalBannerNetwork::bannerObjectName), nullptr);
        banner->show();
        banner->setPosition(eng::AdPosition::Bottom);
        // The new position applies without a frame.
        EXPECT_EQ(rect->anchorMin().y, 0);
        banner->destroy();
        frames(1);
        EXPECT_EQ(engine.find(eng::LocalBannerNetwork::bannerObjectName), nullptr);
    }
}

TEST_F(LocalAds, NotificationsPostedWhileDeliveringWaitForTheNextStep) {
    eng::AdService& ads = engine.ads();
    // The token given to post ties a notification to its owner's lifetime; this one lives until
    // the end of the test.
    auto owner = std::make_shared<char>();
    std::vector<int> order;
    ads.post(0, [&] {
        order.push_back(1);
        ads.post(0, [&] { order.push_back(3); }, owner);
    }, owner);
    ads.post(0, [&] { order.push_back(2); }, owner);
    auto gone = std::make_shared<char>();
    ads.post(0, [&] { order.push_back(99); }, gone);
    // The owner goes before any frame has run, so 99 must not be delivered. That works only if the
    // service does not itself keep the owner alive.
    gone.reset();
    frames(1);
    // The inner post has delay 0 but was made during delivery, so 3 is left for the next step. A
    // notification that posts another therefore cannot keep one step going for ever.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace

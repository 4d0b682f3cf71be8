// The ad manager over the local networks: the show operations' fall-through,
// the retry budgets, the deferred scene change, rewarded results and banner
// listeners, and the manager's own lifetime.
#include <string>
#include <vector>

#include "ads/AffectedByBanner.h"
#include "ads/TestAds.h"
#include "data/ProductInfo.h"
#include "ads/AdNames.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Animator.h"
#include "ads/AdsTestSupport.h"

using namespace TamberAdScripts;

namespace {

// The derived fixture adds nothing; it gives these tests their own suite name.
struct Ads : AdsTest {};

// Every row gets its own engine and manager, waits for the loads, makes one show call and compares
// the exact log lines that call wrote. The lines reveal which networks were tried and which was
// chosen.
TEST_F(Ads, EachShowTriesTheListedNetworksInOrder) {
    using N = AdNetworks;
    struct Case {
        const char* name;
        std::vector<N> included;  // initialised by the manager
        std::vector<N> list;      // asked for (empty: the included ones)
        AdTypes kind;
        std::vector<std::string> lines;
        bool shown;
    };
    // A network that is asked for but was not included has no ad, so it counts as a miss. In the
    // row that lists video before AdMob with only AdMob included, the interstitial logs one "Ads
    // not loaded." for video and then picks AdMob. The rewarded rows log no misses, and a rewarded
    // request that finds nothing logs no line at all.
    const Case cases[] = {
        {"interstitial falls through to video", {N::Video}, {N::Admob, N::Video}, AdTypes::Interstitial,
         {"Ads not loaded.", "delegateShowInterstitial == ShowVideoInterstitial", "Show Video Interstitial"}, true},
        {"interstitial from the first", {N::Admob, N::Video}, {N::Admob, N::Video}, AdTypes::Interstitial,
         {"delegateShowInterstitial == ShowAdmobInterstitial"}, true},
        {"interstitial in the list's order", {N::Admob}, {N::Video, N::Admob}, AdTypes::Interstitial,
         {"Ads not loaded.", "delegateShowInterstitial == ShowAdmobInterstitial"}, true},
        {"interstitial from none", {N::Admob}, {N::Video}, AdTypes::Interstitial,
         {"Ads not loaded.", "delegateShowInterstitial == null"}, false},
        {"splash falls through to video", {N::Video}, {N::Admob, N::Video}, AdTypes::InterstitialSplash,
         {"Ads not loaded.", "delegateShowInterstitialSplash == ShowVideoInterstitial", "Show Video Interstitial"},
         true},
        {"splash from the default list", {N::Admob}, {}, AdTypes::InterstitialSplash,
         {"delegateShowInterstitialSplash == ShowAdmobInterstitialSplash"}, true},
        {"rewarded falls through silently", {N::Video}, {N::Admob, N::Video}, AdTypes::Rewarded,
         {"delegateShowRewarded == ShowVideoRewarded"}, true},
        {"rewarded from admob", {N::Admob}, {N::Admob, N::Video}, AdTypes::Rewarded,
         {"delegateShowRewarded == ShowAdmobRewardedAd"}, true},
        {"rewarded from none says nothing", {N::Admob}, {N::Video}, AdTypes::Rewarded, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is reached through static state, so the previous row's must be forgotten
        // before a new engine is built.
        eng::ClassStateRegistry::resetAll();
        eng::Engine fresh;  // networks initialise once per engine
        fresh.resources().addPrefab("AdsManager", [&](eng::GameObject& root) {
            root.addComponent<AdsManager>().IncludedAdNetworks = c.included;
        }, "AdsManager");
        fresh.scenes().add("S", [](eng::Engine&) {});
        fresh.loadSceneNow(0);
        AdsManager* m = AdsManager::Instance();
        ASSERT_NE(m, nullptr);
        m->FncInitializeAdNetworks();
        // Gives the networks time to load; a show call made sooner would find nothing ready and
        // every row would look like a miss.
        for (int i = 0; i < 70; ++i) fresh.frame(kFrame);
        // Start-up and loading have already written to the log, so the comparison begins at this
        // position.
        const std::size_t before = fresh.log().lines().size();
        switch (c.kind) {
            case AdTypes::Interstitial: m->FncShowInterstitial(c.list); break;
            case AdTypes::InterstitialSplash: m->FncShowInterstitialSplash(c.list); break;
            case AdTypes::Rewarded: m->FncShowRewarded(c.list); break;
            default: break;
        }
        std::vector<std::string> lines;
        // Read before the next frame runs, which keeps lines written by later ad events out of the
        // comparison.
        const auto all = fresh.log().lines();
        for (std::size_t i = before; i < all.size(); ++i) lines.push_back(all[i].text);
        EXPECT_EQ(lines, c.lines);
        fresh.frame(kFrame);
        EXPECT_EQ(fresh.find(kAdCardName) != nullptr, c.shown);
        // An empty request is remembered as the included networks, not as an empty list.
        EXPECT_EQ(m->adNetworksToRecallAd, c.list.empty() ? c.included : c.list);
        // Cleared while this row's engine still exists, so no static reference outlives the
        // objects it points to.
        eng::ClassStateRegistry::resetAll();
    }
}

// Every load is made to fail, and four ad kinds are followed along one timeline. Each kind has its
// own budget of three retries, and the first request is not charged to it, so each ends with four
// failures and three attempts.
TEST_F(Ads, FailedLoadsRetryAfterTheirDelayUntilTheBudgetIsSpent) {
    networks = {AdNetworks::Admob};
    eng::AdOptions o;
    o.failLoad = true;
    options(o);
    start();
    AdsManager& m = manager();
    // The other three kinds are requested without a call from the test. Asking for the banner at
    // the same moment puts it on the same timeline.
    m.FncShowBanner({}, BannerTypes::Adaptive, BannerPositions::Top);
    struct Kind {
        const char* failure;
        const char* attempt;
    };
    const Kind kinds[] = {
        {"HandleInterstitialFailedToLoad event received with message: Internal error",
         "Request Admob Interstitial Attempt: "},
        {"HandleInterstitialSplashFailedToLoad event received with message: Internal error",
         "Request Admob Interstitial Splash Attempt: "},
        {"HandleRewardedAdFailedToLoad event received with message: Internal error",
         "Request Admob Rewarded Attempt: "},
        {"HandleFailedToReceiveAd event received with message: Internal error", "Request Admob Banner Attempt: "},
    };
    // Loads fail 1 s after each request; a retry follows 5 s after a failure.
    struct Check {
        double at;  // seconds since the first requests
        std::size_t failures, attempts;
    };
    // Requests go out at 0, 6, 12 and 18 s and fail at 1, 7, 13 and 19 s. The checks sit about a
    // tenth of a second from an event, so frame rounding cannot move one across it. The last, at
    // 60 s, would catch a fourth retry.
    const Check checks[] = {{0.9, 0, 0}, {1.1, 1, 0}, {5.9, 1, 0}, {6.1, 1, 1}, {7.1, 2, 1},
                            {12.1, 2, 2}, {18.1, 3, 3}, {19.1, 4, 3}, {60, 4, 3}};
    double t = 0;
    for (const Check& c : checks) {
        // The times in the table are absolute, so only the gap since the previous check is played.
        seconds(c.at - t);
        t = c.at;
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.attempt) + " at " + std::to_string(c.at));
            EXPECT_EQ(count(k.failure), c.failures);
            EXPECT_EQ(count(k.attempt), c.attempts);
        }
    }
    for (const Kind& k : kinds)
        EXPECT_EQ(logged({k.attempt}),
                  (std::vector<std::string>{std::string(k.attempt) + "1", std::string(k.attempt) + "2",
                                            std::string(k.attempt) + "3"}));
    // The budget counter stands at 0 once the retries are used up.
    EXPECT_EQ(m.admobInterstitialRequestAttemts, 0);
}

// With a budget of two, one retry succeeds and its ad is shown and closed before loads fail again.
// Only the second retry may then follow. A budget refilled by the successful load would bring
// further attempts and more than three failures.
TEST_F(Ads, ASuccessfulLoadDoesNotRefillTheBudget) {
    networks = {AdNetworks::Admob};
    configure = [](AdsManager& m) { m.ClsAdmob.AdmobInterstitialRequestAttemts = 2; };
    eng::AdOptions failing;
    failing.failLoad = true;
    options(failing);
    start();
    AdsManager& m = manager();
    seconds(2);  // the first load failed
    // Switched after the failure at about 1 s and before the retry due at about 6 s, so that retry
    // is the one that succeeds.
    options(eng::AdOptions{});
    seconds(5);  // attempt 1 loads
    ASSERT_TRUE(m.admobInterstitial->isLoaded());
    m.FncShowInterstitial({});
    seconds(3.1);
    // Set before the close button is tapped because closing requests the next ad immediately, and
    // that request has to fail.
    options(failing);
    ASSERT_TRUE(engine.ui().tap("Btn_AdClose"));  // closed: requested again at once, outside the budget
    seconds(30);
    EXPECT_EQ(count("HandleInterstitialClosed event received"), 1u);
    EXPECT_EQ(logged({"Request Admob Interstitial Attempt: "}),
              (std::vector<std::string>{"Request Admob Interstitial Attempt: 1",
                                        "Request Admob Interstitial Attempt: 2"}));
    // The three are the first request, the request made on closing, and attempt 2.
    EXPECT_EQ(count("HandleInterstitialFailedToLoad"), 3u);
}

// A trigger with an interstitial and a target scene is tapped, and the scene must load exactly
// once whether or not an ad turns up. The rows vary the ad, the network and the number of retries.
TEST_F(Ads, DeferredSceneChangeLoadsTheTargetOnce) {
    struct Case {
        const char* name;
        bool adReady;
        bool reachable;
        int attempts;
        double loadAfter;  // seconds after the tap
    };
    // The wait is the number of retries times 5 s, so 3 retries without an ad give 15 s and 0
    // retries give none. An unreachable network skips the wait even though 3 retries are set.
    const Case cases[] = {
        {"after the ad is chosen", true, true, 3, 0},
        {"after three retries without an ad", false, true, 3, 15},
        {"at once without reachability", false, false, 3, 0},
        {"at once with no retries", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ClassStateRegistry::resetAll();
        eng::AdOptions o;
        o.fill = c.adReady ? 1 : 0;
        options(o);
        engine.app().setNetworkReachable(c.reachable);
        // The set-up runs when scene 2 loads and reads the row by reference, so it is assigned
        // again for each row before start.
        sceneSetUp[2] = [&](eng::Engine&) {
            AdHandler& h = trigger("Btn_MainMenu");
            h.AdType = AdTypes::Interstitial;
            h.LoadSceneAfterAdDisplay = true;
            h.TargetSceneId = 1;
            h.Attempts = c.attempts;
        };
        start(2);
        // Longer than the one-second load, so in the first row the ad is ready when the button is
        // tapped.
        seconds(1.5);
        const double tapped = engine.time().unscaledTime();
        ASSERT_TRUE(engine.ui().tap("Btn_MainMenu"));
        frames(1);
        if (c.adReady) {
            // The scene change comes first, the ad shows over the new scene.
            EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
            EXPECT_EQ(logged({"delegateShowInterstitial", "HandleInterstitialOpened"}),
                      (std::vector<std::string>{"delegateShowInterstitial == ShowAdmobInterstitial",
                                                "HandleInterstitialOpened event received"}));
            // The card is present after the scene change, so it has to survive the loading of the
            // new scene.
            EXPECT_NE(engine.find(kAdCardName), nullptr);
            seconds(3);
            EXPECT_TRUE(engine.ui().tap("Btn_AdClose"));
        }
        // Outlasts the 15 s of retries and leaves time for a wrong second load to show up. The
        // single-load check is an assertion because the next line reads the first load time.
        seconds(30);
        ASSERT_EQ(loads, std::vector<std::string>{"MainMenu"});
        EXPECT_NEAR(loadTimes[0] - tapped, c.loadAfter, 2 * kFrame);
        // The pending request must be cleared, or a later ad could trigger the scene change again.
        EXPECT_FALSE(AdsManager::instance->loadSceneAfterAdDisplay);
        loads.clear();
        // The holder survives scene loads, so it is removed by hand. Networks initialise once per
        // engine and this engine is shared by the rows, so both are unset for the next manager to
        // set up.
        engine.destroyImmediate(*engine.find("AdsManagerHolder"));
        engine.ads().setBannerNetwork(nullptr);
        engine.ads().setVideoNetwork(nullptr);
    }
}

// Each row plays one rewarded ad through a trigger on its own engine and counts the three
// callbacks. Exactly one of them may run, and only once.
TEST_F(Ads, RewardedResultsReachTheirListOnce) {
    enum class Do { Watch, Skip, Nothing };
    struct Case {
        const char* name;
        AdNetworks network;
        bool failLoad, failShow;
        Do action;
        int pass, skip, fail;
    };
    // When the load fails, the fail callback runs although nobody taps the button. When showing
    // fails, the load has succeeded, so the offer is visible and the failure comes only after the
    // tap.
    const Case cases[] = {
        {"admob watched", AdNetworks::Admob, false, false, Do::Watch, 1, 0, 0},
        {"admob skipped", AdNetworks::Admob, false, false, Do::Skip, 0, 1, 0},
        {"admob load fails", AdNetworks::Admob, true, false, Do::Nothing, 0, 0, 1},
        {"video watched", AdNetworks::Video, false, false, Do::Watch, 1, 0, 0},
        {"video skipped", AdNetworks::Video, false, false, Do::Skip, 0, 1, 0},
        {"video show fails", AdNetworks::Video, false, true, Do::Watch, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine fresh;
        eng::ClassStateRegistry::resetAll();
        eng::AdOptions o;
        o.failLoad = c.failLoad;
        o.failShow = c.failShow;
        fresh.ads().setOptions(o);
        fresh.resources().addPrefab("AdsManager", [&](eng::GameObject& root) {
            auto& m = root.addComponent<AdsManager>();
            m.IncludedAdNetworks = {c.network};
            // No retries, so the row with the failing load sees a single failed request.
            m.ClsAdmob.AdmobRewardRequestAttemts = 0;
        }, "AdsManager");
        fresh.scenes().add("S", [](eng::Engine&) {});
        fresh.loadSceneNow(0);
        int pass = 0, skip = 0, fail = 0;
        eng::GameObject& canvas = fresh.createObject("Canvas");
        canvas.addComponent<eng::Canvas>();
        eng::GameObject& button = fresh.createObject("Btn_Reward", &canvas);
        button.addComponent<eng::RectTransform>().setSizeDelta(eng::Vec2(200, 80));
        button.addComponent<eng::Image>();
        // The handler is added to an inactive object so that its type and callbacks are in place
        // before it is first enabled.
        button.setActive(false);
        AdHandler& h = button.addComponent<AdHandler>();
        h.AdType = AdTypes::Rewarded;
        h.RewardPassCallback.add([&] { ++pass; });
        h.RewardSkipCallback.add([&] { ++skip; });
        h.RewardFailCallback.add([&] { ++fail; });
        button.setActive(true);  // no ad is ready yet: the offer hides itself
        EXPECT_FALSE(button.activeSelf());
        for (int i = 0; i < 70; ++i) fresh.frame(kFrame);
        button.setActive(true);
        // Visibility follows the load alone; an ad that will fail to show still brings up the
        // offer.
        EXPECT_EQ(button.activeSelf(), !c.failLoad);
        if (c.action != Do::Nothing) {
            ASSERT_TRUE(fresh.ui().tap("Btn_Reward"));
            // At 60 frames a second 612 frames are 10.2 s, the time the next test also allows for
            // a full watch. The 120 frames are 2 s, early enough for the skip button.
            const int watch = c.action == Do::Watch ? 612 : 120;
            for (int i = 0; i < watch; ++i) fresh.frame(kFrame);
            // The result of this tap is not asserted, which lets the row whose ad fails to show
            // share the path.
            fresh.ui().tap(c.action == Do::Watch ? "Btn_AdClose" : "Btn_AdSkip");
        }
        // Time for a late or repeated callback to arrive before the counts are compared.
        for (int i = 0; i < 120; ++i) fresh.frame(kFrame);
        EXPECT_EQ(pass, c.pass);
        EXPECT_EQ(skip, c.skip);
        EXPECT_EQ(fail, c.fail);
        eng::ClassStateRegistry::resetAll();
    }
}

// Two ads run through the same trigger, the first watched and the second skipped. The earlier
// reward must not turn the skip into a second pass, and the trigger must still be listening after
// its first result.
TEST_F(Ads, AfterARewardALaterSkipStillReachesTheListener) {
    networks = {AdNetworks::Admob};
    start();
    manager();
    int pass = 0, skip = 0;
    AdHandler& h = trigger("Btn_Reward", false);
    h.AdType = AdTypes::Rewarded;
    h.RewardPassCallback.add([&] { ++pass; });
    h.RewardSkipCallback.add([&] { ++skip; });
    seconds(1.2);
    h.gameObject().setActive(true);
    ASSERT_TRUE(engine.ui().tap("Btn_Reward"));
    seconds(10.2);
    ASSERT_TRUE(engine.ui().tap("Btn_AdClose"));
    seconds(1.2);  // the next rewarded ad has loaded
    ASSERT_TRUE(engine.ui().tap("Btn_Reward"));
    seconds(2);
    ASSERT_TRUE(engine.ui().tap("Btn_AdSkip"));
    seconds(0.5);
    EXPECT_EQ(pass, 1);
    EXPECT_EQ(skip, 1);
    // The log confirms that the network itself granted one reward, not just that one callback ran.
    EXPECT_EQ(count("HandleRewardedAdRewarded event received for 1 coins"), 1u);
}

// The manager sends results to the trigger that was enabled most recently, not to the one created
// first or last. Enabling a trigger again moves it back to the front.
TEST_F(Ads, RewardsGoToTheTriggerActivatedLast) {
    networks = {AdNetworks::Video};
    start();
    std::vector<std::string> got;
    AdHandler& first = trigger("First");
    first.RewardSkipCallback.add([&] { got.push_back("first"); });
    AdHandler& second = trigger("Second", false);
    second.RewardSkipCallback.add([&] { got.push_back("second"); });
    AdsManager& m = manager();
    // The first trigger is cycled before the second is enabled, so the second ends up as the
    // latest.
    first.gameObject().setActive(false);
    first.gameObject().setActive(true);
    second.gameObject().setActive(true);
    auto watchAndSkip = [&] {
        seconds(1.2);
        // Shown through the manager instead of by tapping a trigger, so the order of activation
        // alone decides who gets the result.
        m.FncShowRewarded({});
        frames(2);
        ASSERT_TRUE(engine.ui().tap("Btn_AdSkip"));
        frames(2);
    };
    watchAndSkip();
    EXPECT_EQ(got, std::vector<std::string>{"second"});
    first.gameObject().setActive(false);
    first.gameObject().setActive(true);
    watchAndSkip();
    EXPECT_EQ(got, (std::vector<std::string>{"second", "first"}));
}

// Follows one banner through loading, hiding, moving, destruction and a change of size. Two panels
// show that every listener is told, and a third shows what a late or inactive listener sees.
TEST_F(Ads, BannerChangesReachEveryListenerWithThePosition) {
    networks = {AdNetworks::Admob};
    start();
    AdsManager& m = manager();
    auto panel = [&](const std::string& name, bool active) {
        eng::GameObject& o = engine.createObject(name);
        o.addComponent<eng::RectTransform>();
        auto& a = o.addComponent<eng::Animator>();
        // The states have no motion or length; they let the test read the last announcement from
        // the name of the current state.
        for (const char* s : {"TopBannerShow", "TopBannerHide", "BottomBannerShow", "BottomBannerHide"})
            a.states.push_back({s, eng::Vec2(0), 0});
        // Kept inactive until the animator is assigned, because the component may already need it
        // when it is enabled.
        o.setActive(false);
        o.addComponent<AffectedByBanner>().myAnimator = &a;
        o.setActive(active);
        return &a;
    };
    eng::Animator* a = panel("A", true);
    eng::Animator* b = panel("B", true);
    auto states = [&] { return a->currentState() + " " + b->currentState(); };

    m.FncShowBanner({AdNetworks::Video}, BannerTypes::Adaptive, BannerPositions::Bottom);
    seconds(1.2);
    EXPECT_EQ(count("HandleAdLoaded"), 0u);  // no AdMob in the list and none chosen before
    // The empty list stands for the included networks, which brings in AdMob.
    m.FncShowBanner({}, BannerTypes::Adaptive, BannerPositions::Bottom);
    // Two empty state names joined by a space: neither panel has been told yet.
    EXPECT_EQ(states(), " ");  // told once it has loaded
    eng::Animator* late = panel("Late", true);
    EXPECT_EQ(late->currentState(), "BottomBannerShow");  // the requested position, loaded or not
    seconds(1.2);
    EXPECT_EQ(states(), "BottomBannerShow BottomBannerShow");
    EXPECT_EQ(logged({"HandleAdLoaded", "Ad Height"}),
              (std::vector<std::string>{"HandleAdLoaded event received", "Ad Height: 100, width: 1280"}));
    late->gameObject().setActive(false);
    m.FncHideBanner();
    EXPECT_EQ(states(), "BottomBannerHide BottomBannerHide");
    EXPECT_EQ(late->currentState(), "BottomBannerShow");  // no longer listening
    // A corner position counts as top for the panels. The banner is already loaded, so they are
    // told at once and not after a new load.
    m.FncShowBanner({}, BannerTypes::Adaptive, BannerPositions::TopLeft);
    EXPECT_EQ(states(), "TopBannerShow TopBannerShow");
    seconds(1.2);
    EXPECT_EQ(count("HandleAdLoaded"), 1u);  // the same banner, shown again
    m.FncDestroyBanner();
    EXPECT_EQ(states(), "TopBannerHide TopBannerHide");
    // The banner object is looked up a frame after the destroy call, once it has been removed.
    frames(1);
    EXPECT_EQ(engine.find(kBannerName), nullptr);
    m.FncShowBanner({}, BannerTypes::Standard, BannerPositions::Center);
    seconds(1.2);
    EXPECT_EQ(count("HandleAdLoaded"), 2u);
    // The names are left over from the destroyed banner.
    EXPECT_EQ(states(), "TopBannerHide TopBannerHide");  // a centred banner moves no panel
    m.FncShowBanner({}, BannerTypes::Large, BannerPositions::Top);  // another size: a new banner
    seconds(1.2);
    EXPECT_EQ(count("HandleAdLoaded"), 3u);
    // Changing the position reuses the banner but changing the size replaces it, so a forgotten
    // strip would show here as a second canvas.
    EXPECT_EQ(engine.findObjectsOfType<eng::Canvas>().size(), 1u);  // the old strip is gone
}

// Each row makes one trigger, raises one event and counts the calls twice, at once and after the
// delay has passed. Rows whose event does not match the action type must count none.
TEST_F(Ads, TriggersActOnTheirEventAfterTheirDelay) {
    using A = AdHandler::ActionTypes;
    enum class Event { Click, Enable, Disable };
    struct Case {
        A type;
        float delay;
        Event event;
        int atOnce, later;
    };
    const Case cases[] = {
        {A::Click, 0, Event::Click, 1, 1},
        {A::Click, 2, Event::Click, 0, 1},
        {A::WhenEnabled, 0, Event::Enable, 1, 1},
        {A::WhenEnabled, 1.5f, Event::Enable, 0, 1},
        {A::WhenDisabled, 0, Event::Disable, 1, 1},
        {A::WhenDisabled, 1, Event::Disable, 0, 1},  // the wait goes on while its object is inactive
        {A::Click, 0, Event::Enable, 0, 0},
        {A::WhenEnabled, 0, Event::Click, 0, 0},
        {A::None, 0, Event::Click, 0, 0},
    };
    start();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(n));
        // A trigger tested for enabling has to start inactive, or switching it on would be no
        // event. The others start active.
        AdHandler& h = trigger("T" + std::to_string(n++), c.event != Event::Enable);
        h.ActionType = c.type;
        h.ActionDelay = c.delay;
        int calls = 0;
        h.EventFunctions.add([&calls] { ++calls; });  // AdType None: the events alone
        switch (c.event) {
            case Event::Click: engine.ui().tap(h.gameObject()); break;
            case Event::Enable: h.gameObject().setActive(true); break;
            case Event::Disable: h.gameObject().setActive(false); break;
        }
        EXPECT_EQ(calls, c.atOnce);
        // Longer than the longest delay in the table, 2 s.
        seconds(2.1);
        EXPECT_EQ(calls, c.later);
        // The callback refers to a counter local to this pass. It is removed before the object is
        // destroyed, so a disable event raised by the destruction cannot reach it.
        h.EventFunctions.clear();
        engine.destroyImmediate(h.gameObject());
    }
}

// Every scene contains a trigger, so each load is a chance to create a second manager. The first
// must stay the only one, at the same address.
TEST_F(Ads, TheManagerIsMadeOnceAndSurvivesSceneLoads) {
    for (auto& s : sceneSetUp) s = [this](eng::Engine&) { trigger("Trigger"); };
    start(0);
    ASSERT_TRUE(AdsManager::instance);
    AdsManager* first = AdsManager::instance.get();
    EXPECT_EQ(count("Parent is AdsManagerHolder"), 1u);
    // Returning to scene 0 covers the case where the scene that created the manager is loaded
    // again.
    for (int scene : {1, 2, 0}) {
        engine.scenes().load(scene);
        frames(2);
        EXPECT_EQ(AdsManager::Instance(), first);
        EXPECT_EQ(engine.findObjectsOfType<AdsManager>().size(), 1u);
    }
    eng::GameObject* holder = engine.find("AdsManagerHolder");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->survivesSceneLoad());
    EXPECT_EQ(holder->children().size(), 1u);
    EXPECT_EQ(loads, (std::vector<std::string>{"MainMenu", "Level", "Splash"}));
    // Quitting is announced before the holder is destroyed. Instance creates a manager on demand,
    // so in the other order the check below would get a new one.
    engine.deliverQuit();
    engine.destroyImmediate(*holder);
    EXPECT_EQ(AdsManager::Instance(), nullptr);  // none made while quitting
}

}  // namespace

namespace {

// Live ids are set together with the test flag, and none of them may remain once the manager has
// started. Ids left unset are filled in as well.
TEST_F(Ads, TestModeSwapsInThePublishedTestIds) {
    configure = [](AdsManager& m) {
        m.ClsAdmob.IsTest = true;
        m.ClsAdmob.AppId = "live-app";
        m.ClsAdmob.InterstitialSplashId = "live-splash";
        m.ClsVideo.IsTest = true;
        m.ClsVideo.RewardedZone = "live-zone";
    };
    start();
    AdsManager& m = manager();
    EXPECT_EQ(m.ClsAdmob.AppId, "ca-app-pub-3940256099942544~3347511713");
    EXPECT_EQ(m.ClsAdmob.BannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(m.ClsAdmob.InterstitialId, "ca-app-pub-3940256099942544/1033173712");
    // The splash interstitial has no test id of its own and shares the ordinary one.
    EXPECT_EQ(m.ClsAdmob.InterstitialSplashId, m.ClsAdmob.InterstitialId);
    EXPECT_EQ(m.ClsAdmob.RewardedVideoId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(m.ClsVideo.AppId, ProductInfo::TestVideoAppId);
    EXPECT_EQ(m.ClsVideo.RewardedZone, "rewardedVideo");
}

TEST_F(Ads, TestSceneButtonsReloadAndQuit) {
    start(2);
    auto& t = engine.createObject("TestAds").addComponent<TestAds>();
    t.ReloadScene();
    frames(1);
    EXPECT_EQ(loads, std::vector<std::string>{"Level"});
    EXPECT_FALSE(engine.app().quitRequested());
    // The reload takes the first object away with the old scene, so quitting is tried on a new
    // one.
    engine.createObject("TestAds").addComponent<TestAds>().QuitApplication();
    EXPECT_TRUE(engine.app().quitRequested());
}

}  // namespace

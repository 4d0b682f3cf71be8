// The ads as the scenes place them: the menu's banner with the controls it
// moves, the rewarded cash offer, and the interstitial on the tally's way
// back to the menu.
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "ads/AdHandler.h"
#include "ads/AdsManager.h"
#include "classic_menus/ShowroomPlatformRotate.h"
#include "content/AdPlacements.h"
#include "content/RunButtonRoutes.h"
#include "menu_screens/UiMainMenu.h"
#include "content/AdPictures.h"
#include "classic_menus/freeCoinsADpromotion.h"
#include "data/TotalCoins.h"
#include "content/Catalogue.h"
#include "content/MenuInterface.h"
#include "platform/ads_sdk/AdCard.h"
#include "platform/ads_sdk/AdService.h"
#include "platform/render/GlTextureCache.h"
#include "platform/ads_sdk/LocalBannerNetwork.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/system/AppServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "run_ui/UiGamePlay.h"

namespace {

// Adds helpers that wait in seconds, open the menu with a chosen balance, read a control's height
// and pick lines from the log.
class ContentAds : public ContentTest {
protected:
    // The half rounds to the nearest frame, so 1.2 s gives 72 frames even if the product falls
    // just below 72.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Loads the menu twice: the first load gets the first launch's set-up out of the way, then the
    // balance is written and the second load reads it. The menu returned belongs to the second
    // load and is null if none was found.
    UiMainMenu* openMenu(int bank) {
        EXPECT_TRUE(engine.loadSceneNow("MainMenu"));
        frames(3);
        engine.prefs().setInt("MoneyInBank", bank);
        EXPECT_TRUE(engine.loadSceneNow("MainMenu"));
        frames(3);
        return engine.findObjectOfType<UiMainMenu>();
    }
    // A missing object is reported and read as 0, so the test goes on to its other checks. An
    // object that is found must have a RectTransform.
    float y(const std::string& path) {
        eng::GameObject* o = engine.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<eng::RectTransform>()->anchoredPosition().y : 0;
    }
    // Returns the lines containing at least one of the needles, in log order, so callers can check
    // a sequence of events.
    std::vector<std::string> logged(const std::vector<std::string>& needles) {
        std::vector<std::string> out;
        for (const auto& line : engine.log().lines())
            for (const auto& n : needles)
                if (line.text.find(n) != std::string::npos) {
                    out.push_back(line.text);
                    // Stops at the first match, so a line containing two needles is listed once.
                    break;
                }
        return out;
    }
};

TEST_F(ContentAds, PromotionsAreTheGamesOwnLevelsAndCarsWithTheirPictures) {
    const auto& promotions = engine.ads().promotions();
    // There is one promotion for each level caption and one for each car; the checks below find a
    // level at the front and a car at the back.
    ASSERT_EQ(promotions.size(), content::MenuInterface::levelCaptions().size() + content::Catalogue::read(engine).cars.size());
    EXPECT_EQ(promotions.front().title, "RACE HIGHWAY");
    EXPECT_EQ(promotions.back().sprite, content::AdPictures::Car);
    for (const char* picture : {content::AdPictures::Highway, content::AdPictures::Car}) {
        const eng::TextureImage img = eng::GlTextureCache::generate(picture);
        ASSERT_FALSE(img.empty()) << picture;
        // Compares the first pixel with the last, four bytes each. A picture filled with one
        // colour would make them equal.
        EXPECT_NE(std::vector<std::uint8_t>(img.rgba.begin(), img.rgba.begin() + 4),
                  std::vector<std::uint8_t>(img.rgba.end() - 4, img.rgba.end()))
            << picture << " is one colour";
    }
}

TEST_F(ContentAds, MenuShowsATopBannerAndMovesItsTopControlsBelowIt) {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    frames(3);
    // The banner is asked for before the panels show, so they make room at
    // once (laid out at -16 and -14) while it is still loading.
    EXPECT_EQ(engine.find(eng::LocalBannerNetwork::bannerObjectName), nullptr);
    // The strip takes 100 units, so -16 becomes -116 and the title's -14 becomes -114.
    EXPECT_EQ(y("UiMainMenu/Bank"), -116);
    EXPECT_EQ(y("UiMainMenu/MainMenu/Title"), -114);
    seconds(1.2);
    ASSERT_NE(engine.find(eng::LocalBannerNetwork::bannerObjectName), nullptr);
    // Still -116 once the banner has appeared, so its arrival must not move the controls a second
    // time.
    EXPECT_EQ(y("UiMainMenu/Bank"), -116);
    // Nothing on the menu is under the strip.
    for (const auto& r : engine.ui().reachableReceivers())
        EXPECT_LT(r.rect.yMax(), 720 - 100 + 0.5f) << r.object->name();
    ASSERT_TRUE(engine.ui().tap("Btn_VehicleSelection"));
    frames(2);
    EXPECT_EQ(y("UiMainMenu/VehicleSelection/Btn_MainMenu"), -116);  // opened under a banner: moved at once
    // A level has no banner.
    engine.scenes().load("highway");
    frames(2);
    EXPECT_EQ(engine.find(eng::LocalBannerNetwork::bannerObjectName), nullptr);
    EXPECT_EQ(errors(), "");
}

TEST_F(ContentAds, RewardedOfferPaysIntoTheBankOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool watch;
        int bank;
        bool dialogOpen;
    };
    // Both cases start with an empty bank. Skipping pays nothing and keeps the dialog open, so the
    // player can try again.
    const Case cases[] = {{"watched", true, content::AdPlacements::RewardCash, false}, {"skipped", false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in the same engine, so statics left by the first would carry over into
        // the second.
        resetStatics();
        UiMainMenu* menu = openMenu(0);
        ASSERT_NE(menu, nullptr);
        seconds(1.2);  // a rewarded ad has loaded
        ASSERT_TRUE(engine.ui().tap("Btn_VehicleSelection"));
        frames(2);
        ASSERT_TRUE(engine.ui().tap("Btn_NextVehicle"));
        // The platform moves down and up to change the car, and the buy button is tapped only once
        // both flags are clear. The limit of 600 frames, 10 s, keeps a stuck flag from hanging the
        // test.
        for (int i = 0; i < 600 && (ShowroomPlatformRotate::goDown || ShowroomPlatformRotate::ComeUp); ++i) frames(1);
        // With nothing in the bank the purchase can't go through, and the cash offer opens in its
        // place.
        ASSERT_TRUE(engine.ui().tap("Btn_BuyVehicle"));
        frames(1);
        ASSERT_TRUE(menu->Ui.Panels.FreeCash->activeSelf());
        ASSERT_TRUE(engine.ui().tap("Btn_WatchAdForCash"));
        frames(2);
        if (c.watch) {
            // Closing after 612 frames counts as watched to the end, while the other branch leaves
            // by the skip button after 180.
            seconds(10.2);
            ASSERT_TRUE(engine.ui().tap("Btn_AdClose"));
        } else {
            seconds(3);
            ASSERT_TRUE(engine.ui().tap("Btn_AdSkip"));
        }
        frames(3);
        // The default of -1 keeps a missing key from passing as the balance of 0 expected after a
        // skip.
        EXPECT_EQ(engine.prefs().getInt("MoneyInBank", -1), c.bank);
        EXPECT_EQ(menu->moneyInBankShown(), c.bank);
        EXPECT_EQ(menu->Ui.Panels.FreeCash->activeSelf(), c.dialogOpen);
    }
}

TEST_F(ContentAds, ClassicFreeCoinsOfferPaysCoinsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool watch;
        int coins;
        bool offerOpen;
    };
    const Case cases[] = {{"watched", true, content::AdPlacements::RewardCoins, false}, {"skipped", false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStatics();
        // Has to be set before the scene loads, since the classic menus are looked up in the scene
        // built from it.
        engine.prefs().setInt("ClassicGarage", 1);
        ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
        frames(3);  // the first launch's set-up
        // Loaded again so that the case runs on a menu whose first-launch set-up is already done.
        ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
        seconds(1.2);  // the scene's first trigger started the ads loading
        eng::GameObject* classic = engine.find("ClassicMenus");
        ASSERT_NE(classic, nullptr);
        eng::GameObject& offer = classic->transform().find("FreeCoinsOffer")->gameObject();
        // As the garage opens it when coins are short: the garage has started
        // (and made its grant), then the offer alone shows.
        eng::GameObject* garage = offer.getComponent<freeCoinsADpromotion>()->carSelectionMenu.get();
        ASSERT_NE(garage, nullptr);
        classic->transform().find("MainMenuScreen")->gameObject().setActive(false);
        garage->setActive(true);
        frames(2);
        garage->setActive(false);
        ASSERT_TRUE(TotalCoins::staticInstance);
        // Taken after the garage has run, because its grant changes the balance and would
        // otherwise be counted as the reward.
        const int before = TotalCoins::staticInstance->totalCoins;
        offer.setActive(true);
        frames(1);
        eng::Transform* plate = offer.transform().find("WATCHAD");
        ASSERT_NE(plate, nullptr);
        ASSERT_TRUE(plate->gameObject().activeInHierarchy()) << "a rewarded ad is ready";
        eng::Camera* cam = classic->transform().find("ClassicUICamera")->gameObject().getComponent<eng::Camera>();
        // The plate belongs to the 3D menu, so it is pressed at its projected screen position. The
        // ad's own buttons are interface controls and are tapped by name.
        const eng::Vec3 p = cam->worldToScreenPoint(plate->position());
        engine.input().queuePointerButton(true, eng::Vec2(p.x, p.y));
        frames(1);
        engine.input().queuePointerButton(false, eng::Vec2(p.x, p.y));
        frames(2);
        ASSERT_NE(engine.find(eng::AdCard::objectName), nullptr);
        if (c.watch) {
            seconds(10.2);
            ASSERT_TRUE(engine.ui().tap("Btn_AdClose"));
        } else {
            seconds(2);
            ASSERT_TRUE(engine.ui().tap("Btn_AdSkip"));
        }
        frames(3);
        EXPECT_EQ(TotalCoins::staticInstance->totalCoins, before + c.coins);
        // A reward has to reach the stored balance as well as the count in memory. The skipped
        // case checks only the count.
        if (c.watch) {
            EXPECT_EQ(engine.prefs().getInt("TotalCoins", -1), before + c.coins);
        }
        EXPECT_EQ(offer.activeSelf(), c.offerOpen);
        EXPECT_EQ(engine.find(eng::LocalBannerNetwork::bannerObjectName), nullptr) << "no banner over the 3D menus";
    }
}

TEST_F(ContentAds, TallyMainMenuShowsAnInterstitialOverTheMenuLoadedOnce) {
    ASSERT_TRUE(engine.loadSceneNow("highway"));
    frames(2);
    UiGamePlay* ui = engine.findObjectOfType<UiGamePlay>();
    ASSERT_NE(ui, nullptr);
    eng::GameObject& button = *ui->Ui.Buttons.MainMenu;
    auto* ad = button.getComponent<TamberAdScripts::AdHandler>();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->LoadSceneAfterAdDisplay);
    // Scene 1 is MainMenu in the build order, the same scene the recorded loads must name.
    EXPECT_EQ(ad->TargetSceneId, 1);
    // The ad handler already loads the menu for this button. A route on the same button would load
    // it a second time.
    for (const auto& r : ui->gameObject().getComponent<content::RunButtonRoutes>()->routes)
        EXPECT_NE(r.button.get(), &button);

    std::vector<std::string> loads;
    // Registered after the level has loaded, so the list holds only loads that follow the tally.
    engine.scenes().onLoaded([&](const std::string& name, int) { loads.push_back(name); });
    ui->Ui.Panels.LevelComplete->setActive(true);  // the tally opens: the manager starts loading
    seconds(1.2);
    ASSERT_TRUE(engine.ui().tap(button));
    seconds(1);
    // The menu has loaded within a second of the tap, while the ad is still open, so the load
    // doesn't wait for the ad to close.
    EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
    ASSERT_NE(engine.find(eng::AdCard::objectName), nullptr);  // over the menu
    seconds(2.1);
    ASSERT_TRUE(engine.ui().tap("Btn_AdClose"));
    // Leaves time for a late second load to show up and for the next ad to finish loading.
    seconds(5);
    EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
    // The order matters: an ad is loaded before it is shown, and closing it brings another load,
    // which is why the loaded line appears at both ends.
    EXPECT_EQ(logged({"delegateShowInterstitial", "HandleInterstitialLoaded", "HandleInterstitialOpened",
                      "HandleInterstitialClosed"}),
              (std::vector<std::string>{"HandleInterstitialLoaded event received",
                                        "delegateShowInterstitial == ShowAdmobInterstitial",
                                        "HandleInterstitialOpened event received",
                                        "HandleInterstitialClosed event received",
                                        "HandleInterstitialLoaded event received"}));
}

}  // namespace

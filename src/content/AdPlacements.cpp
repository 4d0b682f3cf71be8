#include "content/AdPlacements.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "ads/AdHandler.h"
#include "ads/AdsManager.h"
#include "ads/AffectedByBanner.h"
#include "classic_menus/freeCoinsADpromotion.h"
#include "content/AdPictures.h"
#include "content/Catalogue.h"
#include "content/Classic3DUi.h"
#include "content/ClassicAdButton.h"
#include "content/Content.h"
#include "content/MenuInterface.h"
#include "content/ObjectBuilder.h"
#include "content/RunButtonRoutes.h"
#include "data/ProductInfo.h"
#include "data/TotalCoins.h"
#include "menu_screens/UiMainMenu.h"
#include "platform/ads_sdk/AdService.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "run_ui/UiGamePlay.h"
#include "shell/TamberAdScripts/SceneLoader.h"
#include "sound/SoundController.h"

namespace content {

namespace {

// The first T in the scene being built: the active one, or the hidden one a
// background load is building (out of the lookups until it is active).
template <class T>
T* inBuiltScene(eng::Engine& engine) {
    for (const auto& root : engine.rootScene().roots())
        if (T* t = root->template getComponentInChildren<T>(true)) return t;
    return nullptr;
}

using namespace TamberAdScripts;
using eng::Vec2;

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Depth-first search by name below `root`, inactive objects included.
eng::GameObject* findBelow(eng::GameObject& root, const std::string& name) {
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (eng::GameObject* found = findBelow(*child, name)) return found;
    }
    return nullptr;
}

eng::GameObject* findPath(eng::GameObject* root, std::initializer_list<const char*> path) {
    for (const char* name : path) {
        if (!root) return nullptr;
        eng::GameObject* next = nullptr;
        for (const auto& child : root->children())
            if (child->name() == name) next = child.get();
        root = next;
    }
    return root;
}

// Reference units a top banner takes (its pixels over the canvas scale are
// the same at every landscape and portrait size the menu is laid out for).
constexpr float kBannerUnits = 100;

// A control at the top slides down by `drop` while a top banner shows.
void makeBannerAware(eng::GameObject* object, float drop) {
    if (!object) return;
    auto* rect = object->getComponent<eng::RectTransform>();
    if (!rect) return;
    const Vec2 rest = rect->anchoredPosition();
    auto& animator = object->addComponent<eng::Animator>();
    // At once: a control is never half under the strip (nor in the middle of a tap).
    animator.states = {
        {"TopBannerShow", rest - Vec2(0, drop), 0},
        {"TopBannerHide", rest, 0},
        {"BottomBannerShow", rest, 0},
        {"BottomBannerHide", rest, 0},
    };
    object->addComponent<AffectedByBanner>().myAnimator = &animator;
}

}  // namespace

void AdPlacements::registerTemplates(eng::Engine& engine, const Catalogue& catalogue) {
    eng::Resources& res = engine.resources();
    res.addPrefab("AdsManager", [](eng::GameObject& root) {
        auto& m = root.addComponent<AdsManager>();
        m.IncludedAdNetworks = {AdNetworks::Admob, AdNetworks::Video};
        m.ClsAdmob.AppId = ProductInfo::AdmobAppId;
        m.ClsAdmob.BannerId = ProductInfo::AdmobBannerId;
        m.ClsAdmob.InterstitialId = ProductInfo::AdmobInterstitialId;
        m.ClsAdmob.InterstitialSplashId = ProductInfo::AdmobInterstitialSplashId;
        m.ClsAdmob.RewardedVideoId = ProductInfo::AdmobRewardedVideoId;
        m.ClsVideo.AppId = ProductInfo::VideoAppId;
        m.ClsVideo.RewardedZone = ProductInfo::VideoRewardedZone;
    }, "AdsManager");
    res.addPrefab("SceneLoader", [](eng::GameObject& root) { root.addComponent<SceneLoader>(); }, "SceneLoader");

    // The game's own levels and cars are what the local networks promote.
    AdPictures::registerAll();
    std::vector<eng::AdPromotion> promotions;
    const auto& captions = MenuInterface::levelCaptions();
    for (std::size_t i = 0; i < captions.size(); ++i)
        promotions.push_back({"RACE " + upper(captions[i]), "A new highway is waiting. Tap PLAY.", AdPictures::Highway});
    for (const auto& car : catalogue.cars)
        promotions.push_back({"DRIVE THE " + upper(car.name), "Now in the garage. Upgrade it and race.", AdPictures::Car});
    engine.ads().setPromotions(std::move(promotions));
}

namespace {

// The classic free-coins screen: a 3D plate between its title and its two
// buttons offers a rewarded ad; watched to the end it pays coins and goes
// back to the garage.
void placeInClassicMenus(eng::Engine& engine, ContentLibrary& lib) {
    eng::GameObject* classic = nullptr;
    for (const auto& r : engine.rootScene().roots())
        if (r->name() == "ClassicMenus") classic = r.get();
    eng::GameObject* offer = classic ? findBelow(*classic, "FreeCoinsOffer") : nullptr;
    auto* screen = offer ? offer->getComponent<freeCoinsADpromotion>() : nullptr;
    if (!screen) return;
    ObjectBuilder offerB(*offer);
    Classic3DUi::Plate plate =
        Classic3DUi::button(offerB, "WATCHAD", eng::Vec3(0, 0.15f, -1.1f), Vec2(4.4f, 0.85f),
                            "WATCH AD +" + std::to_string(AdPlacements::RewardCoins), eng::Color(0.85f, 0.55f, 0.12f, 1),
                            lib, 0.34f);
    auto& ad = plate.object.add<AdHandler>();
    ad.AdType = AdTypes::Rewarded;
    ad.ActionType = AdHandler::ActionTypes::Click;
    eng::Ref<eng::GameObject> offerRef(offer), garage(screen->carSelectionMenu);
    ad.RewardPassCallback.add([offerRef, garage] {
        if (TotalCoins* coins = TotalCoins::staticInstance.get()) coins->AddCoins(AdPlacements::RewardCoins);
        if (eng::GameObject* g = garage.get()) g->setActive(true);
        if (eng::GameObject* o = offerRef.get()) o->setActive(false);
    });
    auto& tap = offerB.add<ClassicAdButton>();
    tap.uiCamera = screen->uiCamera;
    tap.trigger = &ad;
}

}  // namespace

void AdPlacements::placeInMenu(eng::Engine& engine, ContentLibrary& lib) {
    // The menu's triggers sit on an object of their own outside the interface
    // (a trigger is a click receiver, and on a canvas it would take every
    // stray press). The first one starts the ad manager with the scene, so
    // ads are loading before any offer shows.
    eng::GameObject& triggers = engine.createObject("MenuAds");
    triggers.addComponent<AdHandler>().ActionType = AdHandler::ActionTypes::None;
    placeInClassicMenus(engine, lib);
    // The rest goes with the panel menus (the banner-aware panels are theirs).
    // (None while the classic menus show: the panel menu is built switched off then.)
    UiMainMenu* menu = inBuiltScene<UiMainMenu>(engine);
    if (!menu || !menu->gameObject().activeSelf()) return;
    eng::GameObject& root = menu->gameObject();

    // The banner: shown with the menu scene, hidden when it goes.
    auto& show = triggers.addComponent<AdHandler>();
    show.AdType = AdTypes::Banner;
    show.BannerAction = BannerActions::Show;
    show.BannerType = BannerTypes::Adaptive;
    show.BannerPosition = BannerPositions::Top;
    show.ActionType = AdHandler::ActionTypes::WhenEnabled;
    auto& hide = triggers.addComponent<AdHandler>();
    hide.AdType = AdTypes::Banner;
    hide.BannerAction = BannerActions::Hide;
    hide.ActionType = AdHandler::ActionTypes::WhenDisabled;

    // The top-anchored controls of every menu screen slide below the banner.
    makeBannerAware(findPath(&root, {"Bank"}), kBannerUnits);
    makeBannerAware(findPath(&root, {"MainMenu", "Title"}), kBannerUnits);
    makeBannerAware(findPath(&root, {"MainMenu", "Subtitle"}), kBannerUnits);
    makeBannerAware(findPath(&root, {"VehicleSelection", "Btn_MainMenu"}), kBannerUnits);
    makeBannerAware(findPath(&root, {"LevelSelection", "Btn_VehicleSelection"}), kBannerUnits);
    makeBannerAware(findPath(&root, {"LevelSelection", "Title"}), kBannerUnits * 0.6f);
    makeBannerAware(findPath(&root, {"CoinVehicleSelection", "Coins"}), kBannerUnits);
    makeBannerAware(findPath(&root, {"CoinVehicleSelection", "Title"}), kBannerUnits * 0.6f);
    makeBannerAware(findPath(&root, {"CoinVehicleSelection", "Controls", "back"}), kBannerUnits);

    // A rewarded offer where the money runs short: watched to the end, it pays into the bank.
    eng::GameObject* freeCash = findPath(&root, {"FreeCash"});
    eng::GameObject* box = freeCash ? findBelow(*freeCash, "Box") : nullptr;
    if (!box) return;
    eng::GameObject* ok = findBelow(*box, "Btn_FreeCashOk");
    if (auto* r = ok ? ok->getComponent<eng::RectTransform>() : nullptr)
        r->setAnchoredPosition(r->anchoredPosition() + Vec2(-120, 0));
    eng::Ref<UiMainMenu> owner(menu);
    engine.build([&] {
        ObjectBuilder offer(*box);
        ObjectBuilder b = offer.child("Btn_WatchAdForCash")
                              .rect(Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(120, 24), Vec2(220, 66))
                              .image(eng::Color(0.85f, 0.55f, 0.12f, 1));
        b.child("Caption").stretch().label("WATCH AD +" + std::to_string(RewardCash) + " $", 22,
                                           eng::Color(1, 1, 1, 1));
        auto& offerAd = b.add<AdHandler>();
        offerAd.AdType = AdTypes::Rewarded;
        offerAd.ActionType = AdHandler::ActionTypes::Click;
        eng::Ref<eng::GameObject> dialogRef(freeCash);
        offerAd.RewardPassCallback.add([owner, dialogRef] {
            if (UiMainMenu* m = owner.get()) m->FncChangeMoneyInBank(RewardCash);
            if (eng::GameObject* d = dialogRef.get()) d->setActive(false);
        });
    });
}

void AdPlacements::placeInLevel(eng::Engine& engine) {
    UiGamePlay* ui = inBuiltScene<UiGamePlay>(engine);
    if (!ui || !ui->Ui.Buttons.MainMenu) return;
    eng::GameObject& menuButton = *ui->Ui.Buttons.MainMenu;
    // The tally's way to the menu is the interstitial's scene change, not the panel's own load.
    if (auto* routes = ui->gameObject().getComponent<RunButtonRoutes>())
        routes->routes.erase(std::remove_if(routes->routes.begin(), routes->routes.end(),
                                            [&](const RunButtonRoutes::Route& r) { return r.button.get() == &menuButton; }),
                             routes->routes.end());
    auto& ad = menuButton.addComponent<AdHandler>();
    ad.AdType = AdTypes::Interstitial;
    ad.ActionType = AdHandler::ActionTypes::Click;
    ad.LoadSceneAfterAdDisplay = true;
    ad.TargetSceneId = 1;
    eng::Engine* e = &engine;
    ad.EventFunctions.add([e] {
        if (SoundController* s = SoundController::Static.get()) s->PlayButtonClickSound();
        e->time().setTimeScale(1);
    });
}

}  // namespace content

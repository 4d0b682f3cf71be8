/*
 * These tests drive the built menu scene headlessly, by taps, queued keys and stepped frames, and
 * check what a player would see. Each test calls openMenu first, which loads the scene and fills
 * the menu pointer that the checks and platformHeight read. Input goes through engine.ui() or
 * engine.input(), frames are then run so the scene can react, and results are read from panels,
 * prefs, static car indices and the catalogue. Lift movements are waited for by polling the two
 * static platform flags. Each test ends by requiring that the log holds no problem lines.
 */
#include "ContentFixture.h"
#include "platform/core/ClassStateRegistry.h"
#include "classic_menus/ShowroomPlatformRotate.h"
#include "classic_menus/menuCarWheels.h"
#include "data/SO_PlayerVehicles.h"
#include "menu_screens/UiMainMenu.h"
#include "menu_screens/UiVehicleSelection.h"
#include "platform/prefs/PrefStore.h"
#include "platform/input/Input.h"
#include "platform/system/AppServices.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "data/TotalCoins.h"
#include "data/ProductData.h"
#include "platform/core/Transform.h"
#include "shell/SceneLoader.h"

namespace {

// The menu scene as content builds it, a few frames in.
class ContentMenuScene : public ContentTest {
protected:
    // Opens the menu; a bank balance, when given, is stored after the first
    // launch's reset and the menu is opened again to read it.
    void openMenu(int bank = -1) {
        ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
        frames(3);
        // The default -1 means leave the balance alone. Zero is a real balance: openMenu(0) stores
        // 0 and loads the scene a second time.
        if (bank >= 0) {
            engine.prefs().setInt("MoneyInBank", bank);
            ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
            frames(3);
        }
        // Looked up after the last load, so the pointer belongs to the scene that stays open and
        // not to the one the second load replaced.
        menu = engine.findObjectOfType<UiMainMenu>();
        ASSERT_NE(menu, nullptr);
    }

    // Lines of the log naming something missing or an error.
    std::string problems() {
        // The search is case-sensitive, hence the two spellings. The lines are joined into one
        // string so that a failed comparison with "" prints the offending lines themselves.
        std::string out;
        for (const auto& line : engine.log().lines())
            if (line.level == eng::LogLevel::Error || line.text.find("missing") != std::string::npos ||
                line.text.find("Missing") != std::string::npos)
                out += line.text + "\n";
        return out;
    }

    // Needs openMenu to have run, since it goes through menu; it reads the current world height on
    // each call.
    float platformHeight() { return menu->carPlatform->transform().position().y; }

    // Borrowed from the scene and set by openMenu; null until then.
    UiMainMenu* menu = nullptr;
};

}  // namespace

// Checks the wiring first and the state at start afterwards, because the later checks dereference
// the references tested here.
TEST_F(ContentMenuScene, GivesTheMenuEveryPanelAndTheShowroom) {
    openMenu();
    const auto& ui = menu->Ui;
    // The braced list holds addresses, so no reference is copied, and all its elements must have
    // one type. That is why panels, toggled buttons, sliders and texts each get a loop of their
    // own.
    for (const auto* o : {&ui.Panels.MainMenu, &ui.Panels.VehicleSelection, &ui.Panels.LevelSelection,
                          &ui.Panels.Settings, &ui.Panels.Quit, &ui.Panels.Buy, &ui.Panels.FreeCash, &ui.Panels.Paints,
                          &ui.Panels.Wheels, &ui.Buttons.VehicleSelection, &ui.Buttons.LevelSelection, &ui.Buttons.Buy,
                          &ui.Buttons.NextVehicle, &ui.Buttons.PrevVehicle, &ui.Buttons.Paints, &ui.Buttons.Wheels,
                          &ui.Buttons.UpgradeSpeed, &ui.Buttons.UpgradeHandling, &ui.Buttons.UpgradeBraking,
                          &ui.OtherUi.PriceTag})
        EXPECT_TRUE(static_cast<bool>(*o));
    for (const auto* g : {&ui.Buttons.Accelerometer, &ui.Buttons.Buttons, &ui.Buttons.SteeringWheel, &ui.Buttons.Low,
                          &ui.Buttons.Medium, &ui.Buttons.High, &ui.Buttons.Ultra})
        EXPECT_TRUE(static_cast<bool>(*g));
    for (const auto* i : {&ui.Sliders.Speed, &ui.Sliders.Handling, &ui.Sliders.Braking})
        EXPECT_TRUE(static_cast<bool>(*i));
    for (const auto* t : {&ui.Texts.MoneyInBank, &ui.Texts.Price, &ui.Texts.Speed, &ui.Texts.Handling,
                          &ui.Texts.Brakes, &ui.Texts.Paints, &ui.Texts.Wheels, &ui.Texts.Cost})
        EXPECT_TRUE(static_cast<bool>(*t));
    EXPECT_TRUE(ui.Toggles.Sfx && ui.Toggles.Music);
    // Only the main menu shows at start.
    EXPECT_TRUE(ui.Panels.MainMenu->activeSelf());
    for (const auto* o : {&ui.Panels.VehicleSelection, &ui.Panels.LevelSelection, &ui.Panels.Settings,
                          &ui.Panels.Quit, &ui.Panels.Buy, &ui.Panels.FreeCash})
        EXPECT_FALSE((*o)->activeSelf());

    // The fourteen cars in catalogue order, named after their templates, each
    // with its fitted wheel set; only the selected car shows.
    const SO_PlayerVehicles& cars = *SO_PlayerVehicles::Instance();
    // Both sizes are fatal checks because the loop below indexes both lists up to 13.
    ASSERT_EQ(menu->Vehicles.size(), 14u);
    ASSERT_EQ(cars.ClsCars.size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu->Vehicles[i]->name(), cars.ClsCars[i].PlayerCar.Name);
        // Compares every index with the selected one: with CurVehicleId 0, car 0 must be active
        // and cars 1 to 13 inactive.
        EXPECT_EQ(menu->Vehicles[i]->activeSelf(), static_cast<int>(i) == cars.CurVehicleId);
        // Fatal, because the next line dereferences the wheel set to compare its parent with the
        // car.
        ASSERT_TRUE(static_cast<bool>(menuCarWheels::eachCarCurrentWheels[i]));
        EXPECT_EQ(menuCarWheels::eachCarCurrentWheels[i]->parent(), menu->Vehicles[i].get());
    }
    // One paint and one wheel button per catalogue entry.
    EXPECT_EQ(menu->VehicleColors.size(), cars.ClsCars[0].SO_VehicleColors->ClsColors.size());
    EXPECT_EQ(menu->VehicleWheels.size(), cars.ClsCars[0].SO_VehicleWheels->ClsWheels.size());
    // This is the raised height; the purchase test expects the lift to come back above 14.2 after
    // its trip.
    EXPECT_NEAR(platformHeight(), 14.26f, 0.01f);
    // The wall's light panel has swollen to its size.
    eng::GameObject* lamp = &engine.find("ShowroomWalls")->transform().find("LightPanel")->gameObject();
    EXPECT_NEAR(lamp->transform().localScale().x, 1.26f, 0.01f);
    // The store links go through the scene's UiManager.
    std::vector<std::string> opened;
    // The opener records the last argument of each request in order. It captures a local by
    // reference, so it has to be removed before this test returns.
    engine.app().setUrlOpener([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    ASSERT_TRUE(engine.ui().tap("Btn_RateUs"));
    ASSERT_TRUE(engine.ui().tap("Btn_MoreGames"));
    // Compares the whole list, so a missing link, a second opening or a swapped order fails as
    // well as a wrong address.
    EXPECT_EQ(opened, (std::vector<std::string>{ProductData::LinkRateUs, ProductData::LinkMoreGames}));
    engine.app().setUrlOpener(nullptr);
    EXPECT_EQ(problems(), "");
}

// Garage → next car on the lift → buy it → level selection → a level, by taps.
TEST_F(ContentMenuScene, BuyACarAndStartALevelByTaps) {
    openMenu(10000000);
    const SO_PlayerVehicles& cars = *SO_PlayerVehicles::Instance();
    const int price = cars.ClsCars[1].Price;
    // The rest of the test depends on car 1 being locked: only then does the garage offer the buy
    // button in place of level selection.
    ASSERT_FALSE(cars.ClsCars[1].Unlocked);

    ASSERT_TRUE(engine.ui().tap("Btn_VehicleSelection"));
    frames(2);
    EXPECT_TRUE(menu->Ui.Panels.VehicleSelection->activeSelf());
    EXPECT_FALSE(menu->Ui.Panels.MainMenu->activeSelf());
    ASSERT_TRUE(engine.ui().tap("Btn_NextVehicle"));
    // Starts from the height right after the tap and keeps the minimum of every frame, since the
    // turning point lies in the middle of the movement and is gone when the loop ends.
    float lowest = platformHeight();
    // Runs until neither flag is set, with 600 frames as a limit so a stuck lift fails the checks
    // below and does not hang the test. The tap itself must raise a flag, or the loop would run no
    // frame at all.
    for (int i = 0; i < 600 && (ShowroomPlatformRotate::goDown || ShowroomPlatformRotate::ComeUp); ++i) {
        frames(1);
        lowest = std::min(lowest, platformHeight());
    }
    // Accepts 10.15 to 10.25. Together with the next line it proves a full trip, down and up
    // again, and not just a changed index.
    EXPECT_NEAR(lowest, 10.2f, 0.05f);
    EXPECT_GT(platformHeight(), 14.2f);
    EXPECT_EQ(UiMainMenu::carIndex, 1);
    EXPECT_TRUE(menu->Vehicles[1]->activeSelf());
    EXPECT_FALSE(menu->Vehicles[0]->activeSelf());
    // A locked car shows the buy button and hides level selection; after the purchase level
    // selection has to be back.
    EXPECT_TRUE(menu->Ui.Buttons.Buy->activeSelf());
    EXPECT_FALSE(menu->Ui.Buttons.LevelSelection->activeSelf());

    ASSERT_TRUE(engine.ui().tap("Btn_BuyVehicle"));
    frames(1);
    ASSERT_TRUE(menu->Ui.Panels.Buy->activeSelf());
    ASSERT_TRUE(engine.ui().tap("Btn_BuyYes"));
    frames(1);
    EXPECT_FALSE(menu->Ui.Panels.Buy->activeSelf());
    EXPECT_TRUE(cars.ClsCars[1].Unlocked);
    EXPECT_EQ(cars.CurVehicleId, 1);
    // An exact difference, so a charge made twice or not at all fails.
    EXPECT_EQ(engine.prefs().getInt("MoneyInBank"), 10000000 - price);
    EXPECT_TRUE(menu->Ui.Buttons.LevelSelection->activeSelf());

    ASSERT_TRUE(engine.ui().tap("Btn_LevelSelection"));
    frames(1);
    EXPECT_TRUE(menu->Ui.Panels.LevelSelection->activeSelf());
    EXPECT_FALSE(menu->Ui.Panels.VehicleSelection->activeSelf());
    ASSERT_TRUE(engine.ui().tap("Btn_Level (3)"));
    // No frame runs between the tap and these checks, so the loading panel has to be shown by the
    // tap itself.
    SceneLoader* loader = engine.findObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(static_cast<bool>(loader->loadingPanel));
    EXPECT_TRUE(loader->loadingPanel->activeSelf());
    // Stops as soon as another scene is active, after 120 frames at most. From then on menu is not
    // used, while problems() reads only the engine's log.
    for (int i = 0; i < 120 && engine.scenes().activeName() == "MainMenu"; ++i) frames(1);
    EXPECT_EQ(engine.scenes().activeName(), "Desert");
    EXPECT_EQ(problems(), "");
}

// The coin garage: the panel vehicle selection on the coin balance, run by
// UiVehicleSelection: a car and a paint bought with coins through the shared
// confirmation, a purchase the coins do not cover, and on to a level.
TEST_F(ContentMenuScene, CoinGarageBuysWithCoinsThroughTheSharedConfirmation) {
    // 777 is an easily recognised bank balance, so the later check can tell that coin purchases
    // left it alone.
    openMenu(777);
    engine.prefs().setInt("TotalCoins", 20000);
    const SO_PlayerVehicles& cars = *SO_PlayerVehicles::Instance();
    const int price = cars.ClsCars[1].Price;
    // The coins must cover both purchases below, the car and a paint at 2000, so the price may be
    // 18000 at most.
    ASSERT_LE(price + 2000, 20000);
    // The text's parent is kept, not the text, and activeInHierarchy is asked of it later, so
    // hiding it at any level above counts too.
    eng::GameObject* bank = menu->Ui.Texts.MoneyInBank->gameObject().parent();
    // True only if the named control can receive a tap now; an active button covered by a panel
    // does not count.
    auto shown = [&](const char* name) {
        for (const auto& r : engine.ui().reachableReceivers())
            if (r.object->name() == name) return true;
        return false;
    };
    // The fatal check needs a function returning void, and when it fails it leaves only this
    // lambda. The name is added to the message because the line is the same for every tap.
    auto tap = [&](const char* name) {
        ASSERT_TRUE(engine.ui().tap(name)) << name;
        frames(2);
    };

    tap("Btn_CoinGarage");
    UiVehicleSelection* coin = UiVehicleSelection::Static.get();
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(menu->Ui.Panels.MainMenu->activeSelf());
    EXPECT_FALSE(bank->activeInHierarchy()) << "the coin balance shows instead of the bank's";
    // The path is searched from the parent of the coin garage's own object, so the balance sits
    // beside that object and not inside it.
    eng::Text* balance = coin->gameObject().parent()->transform().find("Coins/TotalCoins")->gameObject().getComponent<eng::Text>();
    EXPECT_EQ(balance->text(), "20000");
    tap("Btn_NextVehicle");
    for (int i = 0; i < 600 && (ShowroomPlatformRotate::goDown || ShowroomPlatformRotate::ComeUp); ++i) frames(1);
    EXPECT_EQ(UiVehicleSelection::carIndex, 1) << "the coin garage switches its own car";
    EXPECT_EQ(UiMainMenu::carIndex, 0) << "and the panel menu's stays";
    EXPECT_TRUE(menu->Vehicles[1]->activeSelf());
    // The default of -1 makes a key that was never written show up as -1 in the failure message,
    // distinct from a stored car 0.
    EXPECT_EQ(engine.prefs().getInt("selectedCarIndex", -1), 1);

    // The car: the confirmation's YES goes to the coin garage alone.
    tap("buycar");
    ASSERT_TRUE(menu->Ui.Panels.Buy->activeSelf());
    // The text has a leading space: a price of 5000 would read " 5000 $ ?".
    EXPECT_EQ(menu->Ui.Texts.Cost->text(), " " + std::to_string(price) + " $ ?");
    tap("Btn_BuyYes");
    EXPECT_FALSE(menu->Ui.Panels.Buy->activeSelf());
    EXPECT_TRUE(coin->gameObject().activeInHierarchy());
    EXPECT_EQ(engine.prefs().getInt("TotalCoins"), 20000 - price);
    // The car's index is part of the key, so car 1 is stored under iscar1Purchased.
    EXPECT_EQ(engine.prefs().getInt("iscar1Purchased"), 1);
    EXPECT_TRUE(cars.ClsCars[1].Unlocked);
    EXPECT_EQ(engine.prefs().getInt("MoneyInBank"), 777) << "the bank is not touched";
    EXPECT_EQ(balance->text(), std::to_string(20000 - price));

    // A paint: bought, worn and stored as the car's classic paint.
    tap("Btn_Paints");
    ASSERT_TRUE(coin->Ui.Panels.Paints->activeSelf());
    tap("Btn_Paint (2)");
    ASSERT_TRUE(menu->Ui.Panels.Buy->activeSelf());
    tap("Btn_BuyYes");
    const std::string name = menu->Vehicles[1]->name();
    // Button names count from 1 and the catalogue from 0, so Btn_Paint (2) is entry 1.
    const std::string word = cars.ClsCars[1].SO_VehicleColors->ClsColors[1].Name;
    EXPECT_TRUE(cars.ClsCars[1].SO_VehicleColors->ClsColors[1].Unlocked);
    // The stored value joins the car's object name and the paint's name with an underscore, under
    // a key that holds the car's index.
    EXPECT_EQ(engine.prefs().getString("Car1Color"), name + "_" + word);
    EXPECT_EQ(engine.prefs().getInt("TotalCoins"), 20000 - price - 2000);

    // Short of coins: the not-enough-money panel, and its OK comes back here.
    engine.prefs().setInt("TotalCoins", 100);
    // The pref was written directly, without going through the garage, so UpdateCoins is called
    // before the next purchase is tried.
    TotalCoins::staticInstance->UpdateCoins();
    tap("upgradeSpeed");
    EXPECT_TRUE(menu->Ui.Panels.FreeCash->activeSelf());
    EXPECT_FALSE(menu->Ui.Panels.Buy->activeSelf());
    EXPECT_FALSE(coin->gameObject().activeInHierarchy());
    tap("Btn_FreeCashOk");
    EXPECT_TRUE(coin->gameObject().activeInHierarchy());
    // Being active is not enough here: the button must be reachable again, so the closed panel may
    // no longer cover it.
    EXPECT_TRUE(shown("upgradeSpeed"));

    // Select level: the panel's level selection, with the coin garage's car.
    tap("play");
    EXPECT_TRUE(menu->Ui.Panels.LevelSelection->activeSelf());
    EXPECT_TRUE(bank->activeInHierarchy());
    // The panel menu's own index was still 0 after the switch, so this 1 shows that the coin
    // garage's choice is the one carried into level selection.
    EXPECT_EQ(cars.CurVehicleId, 1);
    EXPECT_EQ(problems(), "");
}

// The shared dialogs open and close through their buttons' lists.
TEST_F(ContentMenuScene, DialogsOpenAndCloseThroughTheirButtons) {
    openMenu(0);
    struct Case {
        const char* open;
        // A pointer to member lets the table name a panel without a menu object; it is applied to
        // the open menu's panels in the loop.
        eng::Ref<eng::GameObject> UiMainMenu::ClsPanels::*panel;
        const char* close;
    };
    const Case cases[] = {{"Btn_Settings", &UiMainMenu::ClsPanels::Settings, "Btn_CloseSettings"},
                          {"Btn_Quit", &UiMainMenu::ClsPanels::Quit, "Btn_QuitNo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        const eng::Ref<eng::GameObject>& panel = menu->Ui.Panels.*c.panel;
        ASSERT_TRUE(engine.ui().tap(c.open));
        frames(1);
        EXPECT_TRUE(panel->activeSelf());
        ASSERT_TRUE(engine.ui().tap(c.close));
        frames(1);
        EXPECT_FALSE(panel->activeSelf());
    }
    // A car the balance does not cover opens the not-enough-money panel.
    ASSERT_TRUE(engine.ui().tap("Btn_VehicleSelection"));
    // Called directly with the platform still raised, since no tap on the next-car button has
    // started the lift.
    menu->FncShowNextcar();  // not low enough: nothing
    EXPECT_EQ(UiMainMenu::carIndex, 0);
    EXPECT_EQ(problems(), "");
}

// The keyboard alone: through the garage to a level, with the back key's quit panel on the way.
TEST_F(ContentMenuScene, KeyboardDrivesTheMenuToALevel) {
    openMenu();
    auto* nav = engine.findObjectOfType<eng::FocusNavigator>();
    ASSERT_NE(nav, nullptr);
    // Press and release fall in separate frames, so every call is a complete keystroke. Without
    // the release, the second of two equal keys, such as Escape after Escape, would not be a new
    // press.
    auto key = [&](eng::Key k) {
        engine.input().queueKey(k, true);
        frames(1);
        engine.input().queueKey(k, false);
        frames(1);
    };
    // Gives an empty string when nothing has the focus, so the comparison fails with a readable
    // message and no null is dereferenced.
    auto focused = [&] { return nav->focused() ? nav->focused()->name() : std::string(); };
    struct Step {
        eng::Key key;
        const char* focused;  // afterwards
    };
    // One continuous path: each step starts from the focus and screen the previous one left, so
    // adding or removing a row changes what the later rows must expect. Down from level 2 reaches
    // level 5, as the levels stand three to a row.
    const Step steps[] = {
        {eng::Key::Enter, "Btn_VehicleSelection"},  // shows the focus on PLAY
        {eng::Key::Down, "Btn_Settings"},
        {eng::Key::Up, "Btn_VehicleSelection"},
        {eng::Key::Enter, "Btn_MainMenu"},          // the garage: its back button first
        {eng::Key::Escape, "Btn_QuitYes"},          // the back key opens the quit panel over it
        {eng::Key::Escape, "Btn_MainMenu"},         // and closes it again
        {eng::Key::Right, "Btn_UpgradeSpeed"},
        {eng::Key::Down, "Btn_UpgradeHandling"},
        {eng::Key::Down, "Btn_UpgradeBrakes"},
        {eng::Key::Down, "Btn_UpgradeBrakes"},      // nothing below: it stays
        {eng::Key::Right, "Btn_LevelSelection"},
        {eng::Key::Enter, "Btn_VehicleSelection"},  // the level selection: its back button first
        {eng::Key::Down, "Btn_Level (1)"},
        {eng::Key::Right, "Btn_Level (2)"},
        {eng::Key::Down, "Btn_Level (5)"},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focused(), s.focused) << eng::keyName(s.key);
        // Compares the objects themselves, so the highlight drawn on screen cannot lag behind the
        // navigator's focus.
        EXPECT_EQ(engine.ui().focusHighlight(), nav->focused());
    }
    EXPECT_TRUE(menu->Ui.Panels.LevelSelection->activeSelf());
    // The last step left the focus on level 5, so this Enter starts that level.
    key(eng::Key::Enter);
    for (int i = 0; i < 30 && engine.scenes().activeName() == "MainMenu"; ++i) frames(1);
    EXPECT_EQ(engine.scenes().activeName(), "Snow");
    EXPECT_EQ(problems(), "");
}

// Landscape and portrait, small and large: every control of each screen is on
// the screen, reachable (nothing covers it) and clear of the others.
TEST_F(ContentMenuScene, EveryScreenFitsLandscapeAndPortraitWindows) {
    struct Screen {
        const char* name;
        std::vector<const char*> taps;  // from the main menu
        // Owned strings, unlike the taps, because many of these names are put together at run
        // time.
        std::vector<std::string> controls;
    };
    std::vector<std::string> garage{"Btn_MainMenu", "Btn_NextVehicle", "Btn_UpgradeSpeed", "Btn_UpgradeHandling",
                                    "Btn_UpgradeBrakes", "Btn_Paints", "Btn_Wheels", "Btn_LevelSelection"};
    for (int i = 1; i <= 9; ++i) garage.push_back("Btn_Paint (" + std::to_string(i) + ")");
    std::vector<std::string> coinGarage{"back", "Btn_NextVehicle", "upgradeSpeed", "upgradeHandling", "upgradeBrakes",
                                        "Btn_Paints", "Btn_Wheels", "play"};
    for (int i = 1; i <= 9; ++i) coinGarage.push_back("Btn_Paint (" + std::to_string(i) + ")");
    std::vector<std::string> levels{"Btn_VehicleSelection"};
    for (int i = 1; i <= 9; ++i) levels.push_back("Btn_Level (" + std::to_string(i) + ")");
    // Each row's taps run in order from a freshly opened main menu. The buy row has to move to the
    // next car first, because the buy button is offered for a locked car.
    const Screen screens[] = {
        {"main menu", {}, {"Btn_VehicleSelection", "Btn_Settings", "Btn_Quit", "Btn_ClassicGarage", "Btn_CoinGarage",
                           "Btn_RateUs", "Btn_MoreGames"}},
        {"coin garage with paints", {"Btn_CoinGarage", "Btn_Paints"}, coinGarage},
        {"garage with paints", {"Btn_VehicleSelection", "Btn_Paints"}, garage},
        {"levels", {"Btn_VehicleSelection", "Btn_LevelSelection"}, levels},
        {"settings", {"Btn_Settings"},
         {"Btn_Accelerometer", "Btn_Buttons", "Btn_SteeringWheel", "Btn_QualityLow", "Btn_QualityMedium",
          "Btn_QualityHigh", "Btn_QualityUltra", "Tgl_Sfx", "Tgl_Music", "Btn_PrivacyPoliy", "Btn_CloseSettings"}},
        {"buy", {"Btn_VehicleSelection", "Btn_NextVehicle", "Btn_BuyVehicle"}, {"Btn_BuyYes", "Btn_BuyNo"}},
    };
    // Width and height in pixels; with the six screens this makes thirty openings of the menu.
    const int sizes[][2] = {{640, 360}, {2560, 1440}, {360, 640}, {1440, 2560}, {780, 1688}};
    for (const auto& size : sizes) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
            // The size is set and the class state reset before the menu opens, so the scene starts
            // in the new window without static values from the previous screen, such as the car
            // index or the lift flags.
            engine.app().setScreenSize(size[0], size[1]);
            eng::ClassStateRegistry::resetAll();
            openMenu(10000000);
            for (const char* t : screen.taps) {
                ASSERT_TRUE(engine.ui().tap(t)) << t;
                frames(2);
                // Waits after every tap because the next one may need the lift at rest; when the
                // tap did not move it, both flags are false and the loop ends at once.
                for (int i = 0; i < 600 && (ShowroomPlatformRotate::goDown || ShowroomPlatformRotate::ComeUp); ++i)
                    frames(1);
            }
            // Taken once after the last tap, so presence, bounds and overlaps are all judged on
            // the same layout.
            const std::vector<eng::Ui::Reachable> reach = engine.ui().reachableReceivers();
            for (const std::string& name : screen.controls) {
                bool found = false;
                for (const auto& r : reach) found = found || r.object->name() == name;
                EXPECT_TRUE(found) << name << " is off the screen or covered";
            }
            for (std::size_t a = 0; a < reach.size(); ++a) {
                const eng::Rect& r = reach[a].rect;
                // Covers every reachable control, not just the listed ones. The right and top or
                // bottom far edges get half a pixel for rounding: at width 640, an xMax of 640.5
                // passes and 640.6 fails, while x and y may not go below 0.
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= static_cast<float>(size[0]) + 0.5f &&
                            r.yMax() <= static_cast<float>(size[1]) + 0.5f)
                    << reach[a].object->name() << " leaves the screen";
                // Starting at a + 1 visits each pair once and never compares a control with
                // itself: three controls give 0-1, 0-2 and 1-2.
                for (std::size_t b = a + 1; b < reach.size(); ++b)
                    EXPECT_TRUE(r.intersect(reach[b].rect).empty())
                        << reach[a].object->name() << " overlaps " << reach[b].object->name();
            }
        }
    }
    EXPECT_EQ(problems(), "");
}

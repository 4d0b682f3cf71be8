/*
 * Runs the classic menus and a classic run inside a real engine, by queued pointer and key input,
 * and checks the outcome in scene objects, saved preferences and static game state.
 * ClassicMenuContent looks objects up below the ClassicMenus root and taps them where the menu
 * camera projects them; ClassicRunContent extends it for the roots of the run scene. Queued input
 * is followed by frames, so a press and its release are each given frames before a check. The
 * preference or flag that picks the classic screens is set before the scene is loaded. Each test
 * ends by requiring a log without error lines.
 */
#include "ContentFixture.h"
#include "classic_menus/MenuKeyFocus.h"
#include "classic_menus/MouseDrag.h"
#include "classic_menus/buyPopUP.h"
#include "classic_menus/carSelection.h"
#include "classic_menus/levelSelection.h"
#include "classic_menus/menuCarWheels.h"
#include "data/TotalCoins.h"
#include "menu_screens/UiMainMenu.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Ui.h"

namespace {

// The menu scene with the classic menus, driven by taps at the projected
// points of their 3D buttons.
class ClassicMenuContent : public ContentTest {
protected:
    // A failed fatal assertion returns from this helper alone, and the calling test carries on.
    // The three frames let the scene's objects start before anything is looked up.
    void open() {
        ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
        frames(3);
    }
    // The path is relative to the ClassicMenus root. A missing root and a missing path both give
    // nullptr, while an inactive object is still found, which is how the hidden focus outline can
    // be fetched.
    eng::GameObject* object(const std::string& path) {
        eng::GameObject* root = engine.find("ClassicMenus");
        if (!root) return nullptr;
        eng::Transform* t = root->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Every parent must be active too. A missing object counts as not showing, just like a hidden
    // one.
    bool showing(const std::string& path) {
        eng::GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    // Aims at the object's own position rather than calling its handler, so the camera, the hit
    // test and the button's press and release logic all take part.
    void tap(const std::string& path) {
        eng::GameObject* o = object(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        eng::Camera* cam = object("ClassicUICamera")->getComponent<eng::Camera>();
        const eng::Vec3 p = cam->worldToScreenPoint(o->transform().position());
        // A point off the screen could not be touched by a player, so a button that has not slid
        // in yet fails here with its path instead of as a missed tap later.
        ASSERT_GT(p.x, 0) << path;
        ASSERT_LT(p.x, engine.app().screenWidth()) << path;
        ASSERT_GT(p.y, 0) << path;
        ASSERT_LT(p.y, engine.app().screenHeight()) << path;
        // Press and release go into separate frames so that the button sees a held state between
        // them; the three frames after the release let its action show.
        engine.input().queuePointerButton(true, eng::Vec2(p.x, p.y));
        frames(1);
        engine.input().queuePointerButton(false, eng::Vec2(p.x, p.y));
        frames(3);
    }
    // Returns the text rather than a count, so a failed comparison with "" prints the messages
    // themselves.
    std::string problems() {
        std::string out;
        for (const auto& line : engine.log().lines())
            if (line.level == eng::LogLevel::Error) out += line.text + "\n";
        return out;
    }
};

}  // namespace

TEST_F(ClassicMenuContent, ThePanelMenuSwitchesToTheClassicMenusAndBackAndTheChoiceIsKept) {
    open();
    EXPECT_FALSE(showing("MainMenuScreen"));
    EXPECT_EQ(engine.find("ShowcaseLight"), nullptr) << "the showcase light is the classic menus'";
    // The panel menu belongs to the UI system, so its button is tapped by name and not through the
    // 3D camera.
    ASSERT_TRUE(engine.ui().tap("Btn_ClassicGarage"));
    frames(8);
    EXPECT_EQ(engine.prefs().getInt("ClassicGarage"), 1);
    EXPECT_TRUE(showing("MainMenuScreen"));
    UiMainMenu* panel = engine.findObjectOfType<UiMainMenu>();
    EXPECT_EQ(panel, nullptr) << "the panel menu is hidden";
    // A new launch opens on the classic menus again.
    open();
    EXPECT_TRUE(showing("MainMenuScreen"));
    // The steering keys slide the showcase light along the floor (at most a unit a second).
    eng::GameObject* light = engine.find("ShowcaseLight");
    ASSERT_NE(light, nullptr);
    const float z = light->transform().position().z;
    engine.input().queueKey(eng::Key::D, true);
    frames(30);
    engine.input().queueKey(eng::Key::D, false);
    frames(1);
    // 30 frames at 1/60 s are half a second, so one unit a second allows 0.5 at most. A 31st frame
    // at full speed would give about 0.517 and break the upper bound; the lower bound asks for
    // half the possible distance.
    EXPECT_GT(light->transform().position().z - z, 0.25f);
    EXPECT_LT(light->transform().position().z - z, 0.51f);
    tap("MainMenuScreen/panelMenu");
    frames(8);
    EXPECT_EQ(engine.prefs().getInt("ClassicGarage"), 0);
    EXPECT_FALSE(showing("MainMenuScreen"));
    EXPECT_NE(engine.findObjectOfType<UiMainMenu>(), nullptr);
    EXPECT_EQ(problems(), "");
}

TEST_F(ClassicMenuContent, GarageBuysAPaintWithCoinsAndHandsTheLevelToTheSpinner) {
    // Must come before open(), since the scene chooses between the panel and the classic menus
    // from this preference.
    engine.prefs().setInt("ClassicGarage", 1);
    open();
    ASSERT_TRUE(showing("MainMenuScreen"));
    EXPECT_EQ(engine.prefs().getInt("InitialCarsSetupComplete"), 1);
    ASSERT_TRUE(menuCarWheels::eachCarCurrentWheels[0]);
    frames(40);  // the buttons slide in
    tap("MainMenuScreen/Buttons/Play");
    ASSERT_TRUE(showing("CarSelection"));
    // The test sets no balance: this is what the garage starts with, and the price check below
    // counts down from it.
    EXPECT_EQ(engine.prefs().getInt("TotalCoins"), 999999);
    frames(30);
    tap("CarSelection/Controls/paint");
    ASSERT_TRUE(showing("CarSelection/PaintParent"));
    tap("CarSelection/PaintParent/colorBlue");
    ASSERT_TRUE(showing("BuyPopUp"));
    // The garage's controls are away while the pop-up waits for its answer.
    EXPECT_FALSE(showing("CarSelection/Controls"));
    tap("BuyPopUp/YES");
    EXPECT_FALSE(showing("BuyPopUp"));
    // The car's name forms both keys. For a car called Van, owning the paint is VanColors/Van_Blue
    // = 1, and the paint in use is Car0Color = Van_Blue.
    const std::string car = carSelection::carTransformName;
    EXPECT_EQ(engine.prefs().getInt(car + "Colors/" + car + "_Blue"), 1);
    EXPECT_EQ(engine.prefs().getString("Car0Color"), car + "_Blue");
    // The paint costs 2000, which leaves 997999.
    EXPECT_EQ(engine.prefs().getInt("TotalCoins"), 999999 - 2000);
    tap("CarSelection/Controls/play");
    ASSERT_TRUE(showing("LevelSelection"));
    tap("LevelSelection/city");
    EXPECT_EQ(levelSelection::levelName, "City");
    EXPECT_TRUE(showing("LoadingSpin"));
    EXPECT_EQ(problems(), "");
}

// The garage's reset (a refresh on release, its plate the fourth button look) and the
// level selection's two press-only buttons (a bounce, nothing else).
TEST_F(ClassicMenuContent, GarageResetRefreshesAndTheLevelSelectionsDayAndSunnyOnlyBounce) {
    engine.prefs().setInt("ClassicGarage", 1);
    open();
    frames(40);
    tap("MainMenuScreen/Buttons/Play");
    ASSERT_TRUE(showing("CarSelection/Controls/reset"));
    carSelection* garage = object("CarSelection")->getComponent<carSelection>();
    // The garage addresses its button plates by index, so the test first ties index 5 to the reset
    // button's face; the texture check further down relies on that.
    ASSERT_EQ(garage->buttonRenders.size(), 6u);
    ASSERT_TRUE(garage->buttonRenders[5]);
    EXPECT_EQ(&garage->buttonRenders[5]->gameObject(), object("CarSelection/Controls/reset/Face"));
    engine.prefs().setInt("car0Speed", 60);  // written behind the garage's back
    // Half a tap, so that checks can be made while the button is held. It does not test that the
    // object exists or is on the screen, so callers check showing() first.
    auto pressAt = [&](const std::string& path, bool down) {
        eng::Camera* cam = object("ClassicUICamera")->getComponent<eng::Camera>();
        const eng::Vec3 p = cam->worldToScreenPoint(object(path)->transform().position());
        engine.input().queuePointerButton(down, eng::Vec2(p.x, p.y));
        frames(1);
    };
    pressAt("CarSelection/Controls/reset", true);
    // The stored speed is already 60, yet the text keeps 25 during the press: the refresh belongs
    // to the release.
    EXPECT_EQ(garage->carSpeedDisplayText->text, "Speed: 25%");
    pressAt("CarSelection/Controls/reset", false);
    frames(1);
    EXPECT_EQ(garage->buttonRenders[5]->material()->mainTexture(), garage->buttonTexture[0]);
    EXPECT_EQ(garage->carSpeedDisplayText->text, "Speed: 60%");
    EXPECT_TRUE(showing("CarSelection"));

    tap("CarSelection/Controls/play");
    ASSERT_TRUE(showing("LevelSelection"));
    for (const char* name : {"dayLight", "Sunny"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("LevelSelection/") + name;
        ASSERT_TRUE(showing(path));
        // The bounce is measured against the button's own resting scale, so the check holds
        // whatever size the layout gives it.
        const eng::Vec3 rest = object(path)->transform().localScale();
        pressAt(path, true);
        frames(6);
        EXPECT_GT(object(path)->transform().localScale().x, rest.x + 0.05f) << "it bounces while pressed";
        pressAt(path, false);
        // Half a second for the bounce to die out; the scale must then be back where it began, not
        // merely near it.
        frames(30);
        EXPECT_NEAR(object(path)->transform().localScale().x, rest.x, 1e-4f);
        EXPECT_TRUE(showing("LevelSelection")) << "and nothing else happens";
        EXPECT_EQ(levelSelection::levelName, "");
    }
    EXPECT_EQ(problems(), "");
}

// Keys and pad alone through the classic screens: the focus walks the shown
// screen's buttons with its outline behind the focused one, Enter (pad A) taps
// it as a finger would, the back key (Escape, pad B) leaves a screen, and the
// focus comes back to the button it left there.
TEST_F(ClassicMenuContent, KeysAndPadDriveTheClassicScreens) {
    using eng::Key;
    engine.prefs().setInt("ClassicGarage", 1);
    open();
    frames(40);  // the buttons slide in
    // One focus component on the root serves all the menu screens, so the same pointer stays good
    // through the whole walk.
    MenuKeyFocus* keys = engine.find("ClassicMenus")->getComponent<MenuKeyFocus>();
    ASSERT_NE(keys, nullptr);
    eng::GameObject* outline = object("FocusOutline");
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->activeSelf()) << "no focus before a key";

    // The rows form one continuous walk: each starts from the screen, focus and balance the row
    // before it left, so adding or moving a row changes what the later ones should expect. A null
    // focused means that no button may have the focus.
    struct Step {
        Key key;
        const char* focused;  // the button with the focus afterwards
        const char* screen;   // showing afterwards
        int balance = -1;     // the coins, set before the key (when not -1)
    };
    // Names are compared with their case: "Play" is the main menu's button and "play" the
    // garage's.
    const Step steps[] = {
        {Key::Down, "Play", "MainMenuScreen"},  // the first key only shows the focus
        {Key::Down, "more", "MainMenuScreen"},
        {Key::GamepadUp, "Play", "MainMenuScreen"},
        {Key::Enter, "play", "CarSelection"},
        {Key::Left, "wheels", "CarSelection"},
        {Key::GamepadLeft, "paint", "CarSelection"},
        {Key::Enter, "paint", "CarSelection/PaintParent"},
        {Key::Up, "colorYellow", "CarSelection/PaintParent"},
        {Key::Enter, "YES", "BuyPopUp"},
        {Key::GamepadA, "colorYellow", "CarSelection/PaintParent"},  // bought; back on the swatch
        {Key::Right, "colorPurple", "CarSelection/PaintParent", 1000},  // short of its 2000
        {Key::Enter, "WATCHAD", "FreeCoinsOffer"},
        {Key::Down, "GETMORE", "FreeCoinsOffer"},
        {Key::Right, "BACK", "FreeCoinsOffer"},
        {Key::Enter, "colorPurple", "CarSelection/PaintParent"},
        {Key::Escape, "Play", "MainMenuScreen"},
        {Key::Enter, "colorPurple", "CarSelection/PaintParent"},  // the garage as it was left
        {Key::Left, "colorYellow", "CarSelection/PaintParent"},
        {Key::Down, "paint", "CarSelection/PaintParent"},
        {Key::Enter, "paint", "CarSelection"},                    // the strip closes
        {Key::Right, "wheels", "CarSelection"},
        {Key::Right, "play", "CarSelection"},
        {Key::Enter, "highway", "LevelSelection"},
        {Key::Right, "city", "LevelSelection"},
        {Key::GamepadB, "play", "CarSelection"},
        {Key::Enter, "city", "LevelSelection"},
        {Key::Enter, nullptr, "LoadingSpin"},  // nothing left to tap while the level loads
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(eng::keyName(s.key)) + " -> " + (s.focused ? s.focused : "none"));
        if (s.balance >= 0) {
            TotalCoins* coins = TotalCoins::staticInstance.get();
            ASSERT_NE(coins, nullptr);
            // Takes off the surplus through the coin object, before the key is sent, so the
            // purchase meets the new balance. With 5000 coins and a balance of 1000, 4000 are
            // deducted.
            coins->deductCoins(coins->totalCoins - s.balance);
        }
        engine.input().queueKey(s.key, true);
        frames(1);
        engine.input().queueKey(s.key, false);
        // About a third of a second for a screen to change and its buttons to settle before the
        // focus is measured.
        frames(20);
        // Fatal, because the rows after a wrong screen would only report follow-on failures.
        ASSERT_TRUE(showing(s.screen));
        // With no focused button there is nothing to measure the outline against, so the row ends
        // here.
        if (!s.focused) {
            EXPECT_EQ(keys->focused(), nullptr);
            EXPECT_FALSE(outline->activeSelf());
            continue;
        }
        ASSERT_NE(keys->focused(), nullptr);
        EXPECT_EQ(keys->focused()->name(), s.focused);
        // The outline sits just behind the focused button, a rim wider all round.
        ASSERT_TRUE(outline->activeInHierarchy());
        const eng::Vec3 at = keys->focused()->transform().position();
        EXPECT_NEAR(outline->transform().position().x, at.x, 1e-3f);
        EXPECT_NEAR(outline->transform().position().y, at.y, 1e-3f);
        EXPECT_GT(outline->transform().position().z, at.z);
        // The outline's local scale is read as its width, and taking off the margin on both sides
        // must leave the button's collider width in world units. A collider 2 wide at scale 1.5
        // with a margin of 0.1 needs an outline of 3 + 0.2 = 3.2.
        EXPECT_NEAR(outline->transform().localScale().x - 2 * keys->margin,
                    keys->focused()->getComponent<eng::BoxCollider>()->size.x * keys->focused()->transform().lossyScale().x,
                    1e-3f);
    }
    // The screens took the keys' taps as taps.
    const std::string car = carSelection::carTransformName;
    EXPECT_EQ(engine.prefs().getInt(car + "Colors/" + car + "_Yellow"), 1);
    EXPECT_EQ(engine.prefs().getString("Car0Color"), car + "_Yellow");
    EXPECT_EQ(engine.prefs().getInt("TotalCoins"), 1000) << "the offer took nothing";
    EXPECT_EQ(levelSelection::levelName, "City");

    // A pointer press hides the focus; the next key shows it where it was.
    const float w = static_cast<float>(engine.app().screenWidth()), h = static_cast<float>(engine.app().screenHeight());
    // Pointer positions are in pixels, so the point is a fraction of the window: (640, 648) at
    // 1280 by 720.
    engine.input().queuePointerButton(true, eng::Vec2(0.5f * w, 0.9f * h));
    frames(1);
    engine.input().queuePointerButton(false, eng::Vec2(0.5f * w, 0.9f * h));
    frames(1);
    EXPECT_FALSE(outline->activeSelf());
    EXPECT_FALSE(keys->shown());
    EXPECT_EQ(problems(), "");
}

namespace {

// In a run the screens hang below two roots of their own, so object() and tap() do not reach them
// and this class brings its own pair.
class ClassicRunContent : public ClassicMenuContent {
protected:
    // The roots are tried in order and the first match wins, so a path present under both gives
    // the run screen's object. A root that is not found is skipped.
    eng::GameObject* screen(const std::string& path) {
        for (const char* root : {"ClassicRunScreen", "GameEndMenu"}) {
            eng::GameObject* r = engine.find(root);
            if (!r) continue;
            if (eng::Transform* t = r->transform().find(path)) return &t->gameObject();
        }
        return nullptr;
    }
    // Uses the run's UICamera. Apart from the object's existence nothing is checked beforehand, so
    // callers judge the tap by its effect.
    void tapRun(const std::string& path) {
        eng::GameObject* o = screen(path);
        ASSERT_NE(o, nullptr) << path;
        eng::Camera* cam = screen("UICamera")->getComponent<eng::Camera>();
        const eng::Vec3 p = cam->worldToScreenPoint(o->transform().position());
        engine.input().queuePointerButton(true, eng::Vec2(p.x, p.y));
        frames(1);
        engine.input().queuePointerButton(false, eng::Vec2(p.x, p.y));
        frames(2);
    }
};

}  // namespace

TEST_F(ClassicRunContent, AClassicLevelRunsWithTheClassicScreenAndPaysCoins) {
    // Set before the load, as it decides which screen the level gets; the missing UiGamePlay below
    // confirms the choice.
    levelSelection::classicRun = true;
    engine.prefs().setInt("TotalCoins", 500);
    ASSERT_TRUE(engine.loadSceneNow("highway"));
    frames(3);
    EXPECT_EQ(engine.findObjectOfType<UiGamePlay>(), nullptr);
    ASSERT_NE(screen("pauseIngame"), nullptr);
    EXPECT_FALSE(GamePlayController::isGameEnded);
    tapRun("pauseIngame");
    // A time scale of 0 stops game time only: frames and input go on, so the resume button can
    // still be tapped.
    EXPECT_EQ(engine.time().timeScale(), 0);
    tapRun("PauseMenu/resume");
    EXPECT_EQ(engine.time().timeScale(), 1);
    // 200 frames are about 3.3 s, just past the tutorial.
    frames(200);  // the tutorial's 3 s start the run
    EXPECT_GT(GamePlayController::distTraveled, -1.0);

    // A fixed distance makes the payout predictable: 1.5 gives 150 coins, and 500 + 150 = 650. It
    // is set right before the event that ends the run, without needing a real crash.
    GamePlayController::distTraveled = 1.5;
    CarController::gameEnded.raise(nullptr, {});
    frames(2);
    ASSERT_TRUE(screen("PlayAgain")->activeInHierarchy());
    EXPECT_EQ(GamePlayController::totalCash, 150);
    EXPECT_EQ(engine.prefs().getInt("TotalCoins"), 650);
    EXPECT_EQ(engine.prefs().getInt("MoneyInBank"), 0) << "the bank balance is the panel's";
    EXPECT_FALSE(screen("pauseIngame")->activeInHierarchy());
    frames(240);  // the main-menu button is back 3.8 s after the crash
    EXPECT_EQ(screen("Cash")->getComponent<eng::TextMesh>()->text, "150");
    tapRun("mainmenu");
    frames(3);
    EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
    // Going back to the menu clears the flag, so the next level does not turn classic by itself.
    EXPECT_FALSE(levelSelection::classicRun);
    EXPECT_EQ(problems(), "");
}

// The classic run screen by keys: Escape or P pause and resume, the pause
// menu's focus presses Resume, the pad's B brakes instead of pausing, and
// the tally shows its focus on Play again, its back key going to the menu.
TEST_F(ClassicRunContent, TheClassicRunPausesAndLeavesTheTallyByKeys) {
    using eng::Key;
    levelSelection::classicRun = true;
    ASSERT_TRUE(engine.loadSceneNow("highway"));
    frames(3);
    // timeScale also tells whether the pause menu should be up: 0 means active, 1 means hidden.
    // The focus is checked just in the rows that name a button.
    struct Step {
        Key key;
        float timeScale;
        const char* focused;  // on the pause menu; nullptr: none shown
    };
    // Again one walk, where each row depends on the pause state before it. Down merely brings up
    // the focus on resume, Enter then presses it, and the last row shows the pad's B leaving a
    // running game unpaused.
    const Step steps[] = {
        {Key::Escape, 0, nullptr}, {Key::P, 1, nullptr},     {Key::P, 0, nullptr},
        {Key::Down, 0, "resume"},  {Key::Right, 0, "mainmenu"}, {Key::Left, 0, "resume"},
        {Key::Enter, 1, nullptr},  {Key::GamepadB, 1, nullptr},
    };
    eng::GameObject* pauseMenu = screen("PauseMenu");
    ASSERT_NE(pauseMenu, nullptr);
    // The pause menu and the end tally each carry a focus component of their own, unlike the menu
    // scene with its single one.
    MenuKeyFocus* pauseKeys = pauseMenu->getComponent<MenuKeyFocus>();
    ASSERT_NE(pauseKeys, nullptr);
    for (const Step& s : steps) {
        SCOPED_TRACE(eng::keyName(s.key));
        engine.input().queueKey(s.key, true);
        frames(1);
        engine.input().queueKey(s.key, false);
        frames(4);
        EXPECT_EQ(engine.time().timeScale(), s.timeScale);
        EXPECT_EQ(pauseMenu->activeSelf(), s.timeScale == 0);
        if (s.focused) {
            ASSERT_NE(pauseKeys->focused(), nullptr);
            EXPECT_EQ(pauseKeys->focused()->name(), s.focused);
            EXPECT_TRUE(screen("PauseMenu/FocusOutline")->activeSelf());
        }
    }
    // In the menus the same pad button works as the back key, so the run has to switch that
    // meaning off.
    EXPECT_FALSE(engine.input().gamepadBIsBack()) << "the pad's B brakes in the run";

    CarController::gameEnded.raise(nullptr, {});
    // 240 frames are 4 s, enough for the button the back key stands for to have returned.
    frames(240);  // the main-menu button is back 3.8 s after the crash
    eng::GameObject* tally = engine.find("GameEndMenu");
    ASSERT_NE(tally, nullptr);
    MenuKeyFocus* tallyKeys = tally->getComponent<MenuKeyFocus>();
    ASSERT_NE(tallyKeys, nullptr);
    ASSERT_NE(tallyKeys->focused(), nullptr);
    EXPECT_EQ(tallyKeys->focused()->name(), "PlayAgain") << "shown without a key";
    EXPECT_TRUE(screen("FocusOutline")->activeInHierarchy());
    engine.input().queueKey(Key::Escape, true);
    frames(1);
    engine.input().queueKey(Key::Escape, false);
    frames(4);
    EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
    EXPECT_EQ(problems(), "");
}

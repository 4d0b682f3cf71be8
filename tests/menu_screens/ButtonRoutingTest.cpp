/*
 * Builds menu buttons that carry a UiButtonHandler, taps them by name and checks what the press
 * changed. A press first applies the button's show and hide lists, then calls the chosen function
 * on the controller found on the button's root object, then fires its events. Tests call start()
 * before anything else, configure the returned router and only then tap, because the handler reads
 * its fields at the press. GoEnableDisableHandler, which applies the same kind of lists, is also
 * run directly and at the moments of an object's life.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "data/SO_MainManager.h"
#include "menu_screens/GoEnableDisableHandler.h"
#include "menu_screens/UiButtonHandler.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "run_ui/UiGamePlay.h"

using menutest::MenuScene;
using Target = UiButtonHandler::EnumTargetScripts;
using Function = UiButtonHandler::EnumTargetFunctions;

namespace {

struct Routing : ::testing::Test, MenuScene {
    // A router on a new button `name` under the menu's root (a canvas
    // element, so taps reach it).
    UiButtonHandler& router(const std::string& name, Target target, Function function = Function::FncBtnPress) {
        // Routers in one test share the root, so the canvas is added for the first of them only.
        if (!root->getComponent<eng::Canvas>()) root->addComponent<eng::Canvas>();
        eng::GameObject& button = add(name, root);
        button.addComponent<eng::RectTransform>().stretch();
        auto& r = button.addComponent<UiButtonHandler>();
        // Despite its name, EnumFunctionToCall picks the controller; EnumTargetFunction picks what
        // is called on it.
        r.EnumFunctionToCall = target;
        r.EnumTargetFunction = function;
        return r;
    }
    bool tap(const std::string& name) { return engine->ui().tap(name); }
};

TEST_F(Routing, ListsApplyBeforeTheOperationSoAnOpenedPanelWins) {
    start(100);
    press(ui->Buttons.VehicleSelection);
    auto& buy = router("Btn_BuyVehicle", Target::MainMenu);
    // FreeCash is deliberately in the hide list although the failed purchase opens it. If the
    // lists ran after the operation, the panel would end hidden and the check below would fail.
    buy.ClsEnableDisableGos.DisableGos = {ui->Panels.FreeCash, ui->Panels.MainMenu};
    int events = 0;
    buy.EventsToCall.add([&] {
        ++events;
        EXPECT_TRUE(shown(ui->Panels.FreeCash)) << "events run after the operation";
    });
    ASSERT_TRUE(tap("Btn_BuyVehicle"));
    EXPECT_TRUE(shown(ui->Panels.FreeCash)) << "the not-enough-money panel opened by the operation stays";
    EXPECT_FALSE(shown(ui->Panels.MainMenu));
    EXPECT_EQ(events, 1);
}

TEST_F(Routing, AnObjectInBothListsEndsHidden) {
    start(0);
    eng::GameObject& both = add("Both", nullptr, false);
    eng::GameObject& shownOne = add("Shown", nullptr, false);
    eng::GameObject& hidden = add("Hidden", nullptr, true);
    ClassEnableDisableGos lists;
    // The empty reference stands for an unfilled list entry, which must be passed over without
    // stopping the others.
    lists.EnableGos = {both, shownOne, eng::Ref<eng::GameObject>()};
    lists.DisableGos = {hidden, both};
    // Shared with the probes, which outlive this body until the scene goes.
    auto record = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& order = *record;
    // Writes "+name" or "-name" on activation changes, so the test sees the order of the steps and
    // not just the final state.
    struct Probe : eng::Component {
        Probe(std::shared_ptr<std::vector<std::string>> o, std::string t) : order(std::move(o)), tag(std::move(t)) {}
        std::shared_ptr<std::vector<std::string>> order;
        std::string tag;
        void onEnable() override { order->push_back("+" + tag); }
        void onDisable() override { order->push_back("-" + tag); }
    };
    for (auto* o : {&both, &shownOne, &hidden}) o->addComponent<Probe>(record, o->name());
    // Hidden is active already, so attaching its probe may have logged an entry; clearing leaves
    // just what the lists cause.
    order.clear();
    GoEnableDisableHandler::FncEnableDisableGos(lists);
    EXPECT_FALSE(both.activeSelf());
    EXPECT_TRUE(shownOne.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
    // Both is really switched on and then off again, so its enable and disable callbacks run. The
    // show list is finished before the hide list starts, and each keeps its own order.
    EXPECT_EQ(order, (std::vector<std::string>{"+Both", "+Shown", "-Hidden", "-Both"}));
}

TEST_F(Routing, EachTargetGetsTheNodeOrItsConfiguredValue) {
    start(0);
    press(ui->Buttons.VehicleSelection);
    auto& none = router("Btn_NextVehicle", Target::MainMenu, Function::None);
    none.ClsEnableDisableGos.EnableGos = {ui->Panels.Settings};
    int events = 0;
    none.EventsToCall.add([&] { ++events; });
    // Hidden first, so that finding it shown can only come from the tap.
    ui->Panels.Settings->setActive(false);
    ASSERT_TRUE(tap("Btn_NextVehicle"));
    EXPECT_TRUE(shown(ui->Panels.Settings)) << "None still applies the lists";
    EXPECT_EQ(events, 1) << "and its events";
    EXPECT_FALSE(ShowroomPlatformRotate::goDown) << "but calls nothing";

    // The next two routers have names of no menu button, so the outcome has to come from their
    // ControlType and QualityLevel fields.
    auto& controls = router("Steer", Target::MainMenu, Function::UiChangeControls);
    controls.ControlType = ControlTypes::Buttons;
    auto& quality = router("Q", Target::MainMenu, Function::UiChangeQuality);
    // The default is High, which makes the switch to Low below a visible change.
    EXPECT_EQ(quality.QualityLevel, QualityLevels::High);
    quality.QualityLevel = QualityLevels::Low;
    tap("Steer");
    tap("Q");
    EXPECT_EQ(SO_MainManager::Instance()->ControlType, ControlTypes::Buttons);
    EXPECT_FLOAT_EQ(ui->Buttons.Buttons->alpha(), 1.0f);
    EXPECT_EQ(SO_MainManager::Instance()->QualityLevel, QualityLevels::Low);
    // The choice reaches both the saved settings object and the application, where Low is level 0.
    EXPECT_EQ(engine->app().qualityLevel(), 0);

    // A paint button routed by position: the router's own button is the node.
    eng::GameObject& paint = *paintButtons[1];
    paint.addComponent<eng::RectTransform>().stretch();
    paint.addComponent<UiButtonHandler>().EnumFunctionToCall = Target::MainMenu;
    paint.getComponent<UiButtonHandler>()->EnumTargetFunction = Function::FncChangeVehicleColor;
    // The paint button can be tapped only while its panel is active.
    ui->Panels.Paints->setActive(true);
    tap("Paint A");
    EXPECT_TRUE(shown(ui->Panels.FreeCash)) << "entry 1 costs 2000";

    auto& quit = router("Quit", Target::UiManager);
    quit.EnumTargetFunction = Function::FncChangeVehicleWheels;  // any function: UiManager takes the press
    tap("Quit");
    EXPECT_TRUE(engine->app().quitRequested());
}

TEST_F(Routing, ADelayedActionDoesEverythingAfterTheDelay) {
    start(0);
    auto& r = router("Btn_LevelSelection", Target::MainMenu);
    r.ActionDelay = 0.5f;
    r.ClsEnableDisableGos.DisableGos = {ui->Panels.MainMenu};
    int events = 0;
    r.EventsToCall.add([&] { ++events; });
    tap("Btn_LevelSelection");
    // Half a second is 30 frames at 60 a second. Checking after 29 and after 31 leaves a frame of
    // slack on both sides, so rounding of the summed frame times cannot decide the result.
    frames(29);
    EXPECT_TRUE(shown(ui->Panels.MainMenu));
    EXPECT_EQ(menu->SelectedMenu, UiMainMenu::EnumMenus::MainMenu);
    EXPECT_EQ(events, 0);
    frames(2);
    EXPECT_FALSE(shown(ui->Panels.MainMenu));
    EXPECT_EQ(menu->SelectedMenu, UiMainMenu::EnumMenus::LevelSelection);
    EXPECT_EQ(events, 1);

    // With the delay back at 0 and the panel shown again, a reaction to the tap would be visible
    // at once and not merely pending.
    r.EnumActionType = UiButtonHandler::EnumActionTypes::None;
    r.ActionDelay = 0;
    ui->Panels.MainMenu->setActive(true);
    tap("Btn_LevelSelection");
    EXPECT_TRUE(shown(ui->Panels.MainMenu)) << "only PointerClick reacts";
}

TEST_F(Routing, AMissingControllerIsReportedNotFollowed) {
    start(0);
    // The menu's root has no UiGamePlay. The tap still counts as having reached the button; the
    // failed lookup appears in the log.
    router("Btn_Pause", Target::GamePlay);
    EXPECT_TRUE(tap("Btn_Pause"));
    EXPECT_TRUE(engine->log().contains("Button \"Btn_Pause\": no UiGamePlay on its root object \"MenuCanvas\""));
    eng::GameObject& loose = add("Loose", nullptr);
    loose.addComponent<eng::Canvas>();
    loose.addComponent<UiButtonHandler>().EnumFunctionToCall = Target::MainMenu;
    // Called directly, without a tap, on an object that is its own root, so the message names
    // Loose twice.
    loose.getComponent<UiButtonHandler>()->PerformAction();
    EXPECT_TRUE(engine->log().contains("Button \"Loose\": no UiMainMenu on its root object \"Loose\""));
}

TEST_F(Routing, TheHandlerAppliesItsListsAtItsOwnMoment) {
    start(0);
    // One moment for applying the lists, with the target's expected state after the holder's first
    // frame and after the holder is switched off.
    struct Case {
        EnableDisablePoints at;
        bool hiddenAfterStart;
        bool hiddenAfterDisable;
    };
    const Case cases[] = {
        {EnableDisablePoints::None, false, false},
        {EnableDisablePoints::WhenCreated, true, true},
        {EnableDisablePoints::WhenEnabled, true, true},
        {EnableDisablePoints::BeforeFirstFrame, true, true},
        {EnableDisablePoints::WhenDisabled, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at));
        eng::GameObject& target = add("Target", nullptr);
        eng::GameObject* holder = nullptr;
        // The fields are set inside the build callback so that they are in place when the creation
        // and enable moments come; set afterwards, WhenCreated would find an empty list.
        engine->build([&] {
            holder = &add("Holder", nullptr);
            auto& h = holder->addComponent<GoEnableDisableHandler>();
            h.EnableDisableAt = c.at;
            h.ClsEnableDisableGos.DisableGos = {target};
        });
        // One frame has to pass for BeforeFirstFrame to have its turn.
        frames(1);
        EXPECT_EQ(!target.activeSelf(), c.hiddenAfterStart);
        holder->setActive(false);
        EXPECT_EQ(!target.activeSelf(), c.hiddenAfterDisable);
        // The target is shown again so that a second application can be seen. Creation and the
        // first frame do not recur for the same holder, so reactivating it hides the target for
        // WhenEnabled alone.
        target.setActive(true);
        holder->setActive(true);
        EXPECT_EQ(!target.activeSelf(), c.at == EnableDisablePoints::WhenEnabled) << "again on each activation";
    }
}

}  // namespace

/*
 * Exercises the settings asset, its host component and the single-instance templates in a running
 * engine with a real preference file. Creating the host loads the settings, with a reset on the
 * first run, and focus loss, quit or the host's destruction saves them. Between those points
 * changes live in memory, which is why several tests compare the asset with the stored keys. Other
 * tests cover who hears about a change and which object Instance() returns once the known one is
 * destroyed or the game quits.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/GenericSingleton.h"
#include "data/MainManager.h"
#include "data/SO_MainManager.h"
#include "data/SO_PlayerVehicles.h"
#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/MemoryPrefStore.h"

using datatest::Launch;

// Single-instance probes; at global scope so their full type names are plain.
class SingletonProbe : public Singleton<SingletonProbe> {};
class GenericSingletonProbe : public GenericSingleton<GenericSingletonProbe> {};

namespace {

// The engine in `launch` is started before SetUp writes the files, so assets may be asked for only
// from the test body on.
struct Settings : ::testing::Test {
    Launch launch;
    void SetUp() override { datatest::writeSmallGame(launch.dir.path); }
    MainManager& host() { return MainManager::addTo(launch.engine->createObject("MainManager")); }
    // Looked up anew on each call, so it stays right after relaunch(). A reference kept across a
    // relaunch would point into the old engine.
    SO_MainManager& settings() { return *SO_MainManager::Instance(); }
};

// Listens like a scene component would: it owns its subscriptions.
struct Listener : eng::Component {
    int told = 0;
    // Starts at a value other than the Buttons that the test sends, so a match proves the argument
    // arrived.
    ControlTypes last = ControlTypes::Accelerometer;
};

// Counts the writes made outside any batch (each its own transaction in a file).
struct CountingStore : eng::MemoryPrefStore {
    // `depth` is the number of open batches, `alone` the writes made while it is 0, and `batches`
    // the outermost openings.
    int depth = 0, alone = 0, batches = 0;
    void beginBatch() override {
        // A nested begin just deepens the count: two begins inside each other are one batch.
        if (depth++ == 0) ++batches;
    }
    void endBatch() override { --depth; }
    void setInt(const std::string& k, int v) override { count(), MemoryPrefStore::setInt(k, v); }
    void setFloat(const std::string& k, float v) override { count(), MemoryPrefStore::setFloat(k, v); }
    void setString(const std::string& k, const std::string& v) override { count(), MemoryPrefStore::setString(k, v); }
    void count() { alone += depth == 0 ? 1 : 0; }
};

}  // namespace

// The first run's reset and the writes of every load are one batch, not a
// transaction per key (about 300 on a first run, 30 on later ones).
TEST_F(Settings, LoadingWritesInOneBatch) {
    for (bool firstRun : {true, false}) {
        auto store = std::make_unique<CountingStore>();
        if (!firstRun) store->setInt("FirstGameRun", 1);
        // The seeding write above was itself made outside a batch, so the count is cleared before
        // the load is measured.
        store->alone = 0;
        // Taken before the move. The engine then owns the store, but the object itself stays where
        // it is, so the reference remains valid while the engine keeps that store.
        CountingStore& counted = *store;
        launch.engine->setPrefs(std::move(store));
        settings().FncAwake();
        EXPECT_EQ(counted.alone, 0) << (firstRun ? "first run" : "later run");
        EXPECT_EQ(counted.batches, 1) << (firstRun ? "first run" : "later run");
        // The money key is demanded on the first run only, as the later run starts from a store
        // that holds nothing but FirstGameRun.
        EXPECT_TRUE(counted.hasKey("MoneyInBank") || !firstRun);
    }
}

TEST_F(Settings, FirstLaunchResetsAndLoadsDefaultsThenASecondLaunchKeepsWhatWasSaved) {
    host();
    EXPECT_EQ(launch.prefs().getInt("FirstGameRun"), 1);
    EXPECT_TRUE(launch.prefs().hasKey("MoneyInBank"));
    // The default -1 separates a stored 0 from a missing key.
    EXPECT_EQ(launch.prefs().getInt("MoneyInBank", -1), 0);
    EXPECT_EQ(settings().ControlType, ControlTypes::Accelerometer);
    EXPECT_EQ(settings().QualityLevel, QualityLevels::Low);
    EXPECT_EQ(settings().SfxVolume, 1.0f);
    EXPECT_EQ(settings().MusicVolume, 1.0f);
    EXPECT_TRUE(SO_PlayerVehicles::Instance()->ClsCars[0].Unlocked);

    settings().FncChangeControls(ControlTypes::Steering);
    settings().QualityLevel = QualityLevels::Ultra;
    settings().UiChangeSfxSettings(0.25f);
    settings().UiChangeMusicSettings(0.0f);
    // Changed in memory only. This and the selected car reach the file through the save made when
    // the engine is torn down.
    SO_PlayerVehicles::Instance()->ClsCars[1].Unlocked = true;
    SO_PlayerVehicles::Instance()->CurVehicleId = 1;
    // Written straight to the store as a probe: a second reset would put it back to 0.
    launch.prefs().setInt("MoneyInBank", 900);
    launch.relaunch();  // the host is destroyed with its scene, which saves

    // The new engine starts without a host, and adding one is what loads the saved values.
    host();
    EXPECT_EQ(launch.prefs().getInt("MoneyInBank"), 900) << "no second reset";
    EXPECT_EQ(settings().ControlType, ControlTypes::Steering);
    EXPECT_EQ(settings().QualityLevel, QualityLevels::Ultra);
    EXPECT_EQ(settings().SfxVolume, 0.25f);
    EXPECT_EQ(settings().MusicVolume, 0.0f);
    EXPECT_TRUE(SO_PlayerVehicles::Instance()->ClsCars[1].Unlocked);
    EXPECT_EQ(SO_PlayerVehicles::Instance()->CurVehicleId, 1);
}

// SaveData stores the control type from memory, here 1 for Buttons, unless the playerControl key
// exists, in which case that number is stored. Memory changes only with the next LoadData.
TEST_F(Settings, TheInRunPanelsSteeringChoiceWinsAtSave) {
    SO_MainManager& s = settings();
    s.ControlType = ControlTypes::Buttons;
    s.SaveData();
    EXPECT_EQ(launch.prefs().getInt("ControllerType", -1), 1);
    launch.prefs().setInt("playerControl", 2);
    s.SaveData();
    EXPECT_EQ(launch.prefs().getInt("ControllerType"), 2);
    EXPECT_EQ(s.ControlType, ControlTypes::Buttons) << "memory keeps its own value";
    // An unknown number is kept as it is.
    launch.prefs().setInt("playerControl", 7);
    s.SaveData();
    s.LoadData();
    // The load does not force the number into the range 0 to 2 that asset validation demands, so
    // code switching on ControlType can meet other values.
    EXPECT_EQ(static_cast<int>(s.ControlType), 7);
}

TEST_F(Settings, BothVolumesTellTheOneVolumeListenerOnce) {
    int told = 0;
    // This one callback serves both volumes, so a listener has to read both values to learn which
    // one changed.
    settings().DelSfxSettings.set([&] { ++told; });
    settings().UiChangeMusicSettings(0.3f);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(settings().MusicVolume, 0.3f);
    settings().UiChangeSfxSettings(0.6f);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(settings().SfxVolume, 0.6f);
}

TEST_F(Settings, ASecondSubscriptionReplacesTheFirst) {
    std::vector<std::string> calls;
    settings().DelControllerType.set([&](ControlTypes c) { calls.push_back("first " + std::to_string(int(c))); });
    settings().DelControllerType.set([&](ControlTypes c) { calls.push_back("second " + std::to_string(int(c))); });
    settings().FncChangeControls(ControlTypes::Steering);
    // The delegate holds a single function, so the second set() drops the first. Steering is
    // number 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"second 2"}));
    EXPECT_EQ(settings().ControlType, ControlTypes::Steering);
}

TEST_F(Settings, AListenerIsSkippedOnceItsOwnerIsDestroyed) {
    eng::GameObject& car = launch.engine->createObject("PlayerCar");
    Listener& l = car.addComponent<Listener>();
    // The lambda refers to the component, so the component is also passed as owner. Its
    // destruction clears the subscription, without which the later change would call into freed
    // memory.
    settings().DelControllerType.set([&l](ControlTypes c) { ++l.told, l.last = c; }, &l);
    settings().FncChangeControls(ControlTypes::Buttons);
    EXPECT_EQ(l.told, 1);
    EXPECT_EQ(l.last, ControlTypes::Buttons);
    launch.engine->destroyImmediate(car);
    EXPECT_FALSE(settings().DelControllerType.isSet());
    settings().FncChangeControls(ControlTypes::Steering);  // must not reach the dead listener
    EXPECT_EQ(settings().ControlType, ControlTypes::Steering);
}

TEST_F(Settings, HostSavesOnFocusLossQuitAndDestructionOnly) {
    MainManager& m = host();
    // Reads the store, not the asset. The -1 stands for a missing key and shows that loading alone
    // had not stored a volume.
    auto saved = [&] { return launch.prefs().getFloat("SfxVolume", -1); };
    settings().SfxVolume = 0.1f;
    launch.engine->frame(1.0 / 60);
    launch.engine->deliverFocusChanged(true);
    EXPECT_EQ(saved(), -1.0f) << "gaining focus saves nothing";
    launch.engine->deliverFocusChanged(false);
    EXPECT_EQ(saved(), 0.1f);
    // Every step uses a new volume, so each save is told apart from the one before.
    settings().SfxVolume = 0.2f;
    launch.engine->deliverQuit();
    EXPECT_EQ(saved(), 0.2f);
    // Quitting saves but leaves the host in place, so its later destruction saves once more.
    EXPECT_EQ(MainManager::Instance(), &m);
    settings().SfxVolume = 0.3f;
    launch.engine->destroyImmediate(m.gameObject());
    EXPECT_EQ(saved(), 0.3f);
}

TEST_F(Settings, GenericSingletonCreatesAnObjectNamedAfterTheClass) {
    // Nothing in the scene has this type yet, so the first call creates the object and the second
    // returns the same one.
    GenericSingletonProbe* made = GenericSingletonProbe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "GenericSingletonProbe");
    EXPECT_EQ(GenericSingletonProbe::Instance(), made);

    MainManager* host = MainManager::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject().name(), "MainManager");
    // One host in the scene shows that Instance() did not create a second beside the first.
    EXPECT_EQ(launch.engine->findObjectsOfType<MainManager>().size(), 1u);
    EXPECT_EQ(launch.prefs().getInt("FirstGameRun"), 1) << "the new host ran its creation hook";
}

TEST_F(Settings, SingletonFindsTheSceneInstanceOrTheNamedObject) {
    // An object already carrying the name gets the component.
    eng::GameObject& named = launch.engine->createObject("SingletonProbe");
    // The component is added to the object that already has the name, so no second object is made.
    SingletonProbe* onNamed = SingletonProbe::Instance();
    ASSERT_NE(onNamed, nullptr);
    EXPECT_EQ(&onNamed->gameObject(), &named);

    // Once that one is gone, the first active instance in the scene is taken.
    eng::GameObject& other = launch.engine->createObject("Elsewhere");
    SingletonProbe& existing = other.addComponent<SingletonProbe>();
    // Destroying the known instance must also drop it from the class, or the next call would
    // return a dead object. The other instance is added first so that there is one to find.
    launch.engine->destroyImmediate(named);
    EXPECT_EQ(SingletonProbe::Instance(), &existing);
}

TEST_F(Settings, QuitForgetsTheKnownInstanceExceptForTheHost) {
    // Known instances first, then a second one that a fresh lookup would find.
    SingletonProbe* a = SingletonProbe::Instance();
    MainManager* hostA = MainManager::Instance();
    eng::GameObject& later = launch.engine->createObject("Later");
    SingletonProbe& b = later.addComponent<SingletonProbe>();
    MainManager& hostB = MainManager::addTo(later);
    // Both known instances are switched off so that a fresh lookup passes over them and finds the
    // later ones. What Instance() returns after quitting then shows whether the old one was
    // remembered.
    a->gameObject().setActive(false);
    hostA->gameObject().setActive(false);

    launch.engine->deliverQuit();
    EXPECT_EQ(SingletonProbe::Instance(), &b) << "the base's quit hook forgot the first";
    // The first host comes back although it is inactive and another active one exists, so no new
    // lookup took place.
    EXPECT_EQ(MainManager::Instance(), hostA) << "the host's quit replaces the base's hook";
    (void)hostB;
}

// Every scene's settings load holds both balances at 0 or more; others stay as stored.
TEST_F(Settings, ABalanceStoredBelowZeroLoadsAsZero) {
    launch.prefs().setInt("MoneyInBank", -40);
    launch.prefs().setInt("TotalCoins", 25);
    settings().LoadData();
    // The zero is written back to the store. With a default of 1, a key that was merely deleted
    // would fail here.
    EXPECT_EQ(launch.prefs().getInt("MoneyInBank", 1), 0);
    EXPECT_EQ(launch.prefs().getInt("TotalCoins"), 25);
    // The smallest int, written as a subtraction because 2147483648 does not fit in an int before
    // the minus is applied.
    launch.prefs().setInt("TotalCoins", -2147483647 - 1);
    settings().LoadData();
    EXPECT_EQ(launch.prefs().getInt("TotalCoins", 1), 0);
}

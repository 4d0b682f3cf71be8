/*
 * Drives the car's contact handler in a built scene and checks the two outcomes of touching
 * traffic: a crash above speed 5 that ends the run, and a bump at or below it that only cuts the
 * throttle. Contacts are handed straight to the car, except in one test that lets physics find
 * them, and the effects are read back from static state, the traffic car's stop count, the tweens
 * and the gameEnded event. The last two tests cover the event class: changing the subscribers
 * during a raise, and raising with nobody listening.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/tween/TweenService.h"
#include "run/CarSceneSupport.h"

using cartest::CarScene;

namespace {

// Stands in for a traffic car: answers "StopCar".
class StopRecorder : public eng::Component {
public:
    int stops = 0;
    // The message is exposed by name, so the recorder can count stops without being a real traffic
    // car.
    StopRecorder() { expose("StopCar", [this] { ++stops; }); }
};

struct CarContact : ::testing::Test {
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    std::unique_ptr<CarScene> scene;
    CarController* car = nullptr;
    eng::GameObject* traffic = nullptr;
    StopRecorder* recorder = nullptr;
    eng::GameObject* levelComplete = nullptr;
    int gameEndedCalls = 0;
    // A non-null marker that is never dereferenced. The crash test expects null here, which can
    // then only have been written by the handler.
    eng::Object* gameEndedSender = reinterpret_cast<eng::Object*>(1);

    void SetUp() override {
        cartest::resetCarStatics();
        start();
    }
    void TearDown() override { cartest::resetCarStatics(); }

    // Kept apart from SetUp so that the seed test can build everything again on a new engine. The
    // zero-length frame after the spawn runs the first frame's work without game time passing.
    void start() {
        scene = std::make_unique<CarScene>(*engine);
        scene->build();
        // The in-run panel, with only its level-complete panel.
        auto& ui = engine->createObject("UiGamePlay").addComponent<UiGamePlay>();
        levelComplete = &engine->createObject("LevelComplete");
        levelComplete->setActive(false);
        ui.Ui.Panels.LevelComplete = levelComplete;
        car = &scene->spawn();
        engine->frame(0);
        traffic = &engine->createObject("Sedan(Clone)");
        traffic->setTag("trafficCar");
        traffic->transform().setPosition(eng::Vec3(2, 0, 35));
        recorder = &traffic->addComponent<StopRecorder>();
        CarController::gameEnded.subscribe([this](eng::Object* sender, const CarController::EventArgs&) {
            ++gameEndedCalls;
            gameEndedSender = sender;
        });
    }

    // Calls the handler directly, without physics. Object and tag are passed separately, so a test
    // can give a null object a traffic tag, or give an object a tag it does not carry.
    void touch(eng::GameObject* other, const std::string& tag) {
        eng::Contact contact;
        contact.other = other;
        contact.otherTag = tag;
        car->onContact(contact);
    }
    eng::Rigidbody& body() { return *car->gameObject().getComponent<eng::Rigidbody>(); }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest whole step, so a quotient just below an integer does
        // not lose a frame: 0.5 s gives 25 frames and 2.1 s gives 105.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine->frame(0.02);
    }
    float trafficYaw() const {
        // The angle is read as 0 to 360 degrees, so a turn the other way is mapped to a negative
        // value: 335 becomes -25.
        float y = traffic->transform().eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
};

TEST_F(CarContact, AContactAbove5IsTheCrashThatEndsTheRun) {
    // Just above the strict bound of 5. The other statics get values of a moving car so that their
    // reset to 0 or 1 shows.
    CarController::actualSpeed = 5.01f;
    CarController::isDoubleSpeed = 1.4f;
    CarController::RPM = 4000;
    CarController::currentGear = 3;
    car->particleParent->setActive(true);
    body().velocity = eng::Vec3(0.1f, 0, 20);
    touch(traffic, "trafficCar");

    EXPECT_FALSE(scene->sound->engineLoop.enabled());
    EXPECT_EQ(car->wheelSpeed, 0.0f);
    EXPECT_EQ(car->carSpeed, 0.0f);
    EXPECT_EQ(car->turnSpeed, 0.0f);
    EXPECT_EQ(body().velocity, eng::Vec3(0, 0, 0));
    EXPECT_EQ(CarController::isDoubleSpeed, 1.0f);
    EXPECT_EQ(CarController::actualSpeed, 0.0f);
    EXPECT_EQ(CarController::RPM, 0.0f);
    EXPECT_EQ(CarController::currentGear, 1.0f);
    EXPECT_TRUE(GamePlayController::isGameEnded);
    EXPECT_EQ(gameEndedCalls, 1);
    EXPECT_EQ(gameEndedSender, nullptr);
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_TRUE(engine->tweens().isTweening(*scene->camera));
    EXPECT_EQ(recorder->stops, 1);
    EXPECT_TRUE(engine->tweens().isTweening(*traffic));
    EXPECT_TRUE(body().isFrozen(eng::Rigidbody::FreezeAll));
    EXPECT_TRUE(CarController::hasCrashed);
    EXPECT_EQ(HelperScript::deathCount, 1);
    EXPECT_FALSE(car->particleParent->activeSelf());

    // The driving step now holds the car still, in gear 1.
    AccelerationIndicator::isAccelerating = true;
    // The indicator copies its pressed flag into the static in each frame, so setting the static
    // alone would last only until the next frame.
    scene->indicator->isAccelerationPressed = true;
    run(0.5f);
    EXPECT_EQ(CarController::actualSpeed, 0.0f);
    EXPECT_EQ(CarController::currentGear, 1.0f);
    EXPECT_EQ(body().velocity, eng::Vec3(0, 0, 0));
    EXPECT_EQ(CarController::testDisplay, "0");
}

TEST_F(CarContact, AContactAtExactly5IsAGlancingBump) {
    CarController::actualSpeed = 5.0f;
    CarController::isDoubleSpeed = 1.0f;
    touch(traffic, "trafficCar");
    EXPECT_EQ(CarController::isDoubleSpeed, 0.75f);
    EXPECT_TRUE(engine->log().contains("0.75SPEEED"));
    EXPECT_FALSE(CarController::hasCrashed);
    EXPECT_FALSE(GamePlayController::isGameEnded);
    EXPECT_EQ(gameEndedCalls, 0);
    EXPECT_EQ(recorder->stops, 1);
    EXPECT_TRUE(engine->tweens().isTweening(*scene->camera));
    EXPECT_TRUE(scene->sound->engineLoop.enabled());
    EXPECT_FALSE(levelComplete->activeSelf());

    // A bump multiplies the throttle by 0.75, so the second one gives 0.75 x 0.75 = 0.5625. Both
    // values are exact in binary, which is why plain equality works.
    touch(traffic, "trafficCar");
    EXPECT_EQ(CarController::isDoubleSpeed, 0.5625f);
    EXPECT_TRUE(engine->log().contains("0.5625SPEEED"));
    EXPECT_EQ(recorder->stops, 2);
    EXPECT_TRUE(body().isFrozen(eng::Rigidbody::FreezeRotation));
    EXPECT_FALSE(body().isFrozen(eng::Rigidbody::FreezePositionZ));
}

TEST_F(CarContact, ABumpedTrafficCarSwervesAwayFromThePlayer) {
    for (float trafficX : {2.0f, -2.0f}) {
        SCOPED_TRACE(trafficX);
        // Placed relative to the car, because the direction of the swerve depends on which side of
        // the car the traffic is. The speed is set again in each pass, as the frames run in
        // between recompute it.
        traffic->transform().setPosition(eng::Vec3(car->gameObject().transform().position().x + trafficX, 0, 35));
        traffic->transform().setEulerAngles(eng::Vec3(0, 0, 0));
        CarController::actualSpeed = 3;
        touch(traffic, "trafficCar");
        run(2.1f);
        EXPECT_NEAR(trafficYaw(), trafficX > 0 ? 8.0f : -8.0f, 1e-3f);
    }
}

TEST_F(CarContact, ACrashedTrafficCarEndsTurnedByMinus25Or0Or25) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        // A new engine and fresh statics for each seed, so that nothing from the last crash, such
        // as hasCrashed or a finished turn, carries over. The seed decides the turn, so the 24
        // results repeat from run to run, and the set must end up holding all three angles.
        engine.reset();
        cartest::resetCarStatics();
        eng::EngineConfig config;
        config.seed = seed;
        engine = std::make_unique<eng::Engine>(std::move(config));
        gameEndedCalls = 0;
        start();
        CarController::actualSpeed = 8;
        touch(traffic, "trafficCar");
        run(1.1f);
        const float yaw = trafficYaw();
        const int rounded = static_cast<int>(std::lround(yaw));
        EXPECT_NEAR(yaw, static_cast<float>(rounded), 1e-3f);
        EXPECT_TRUE(rounded == -25 || rounded == 0 || rounded == 25) << rounded;
        seen.insert(rounded);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CarContact, AnythingButTrafficOnlyFreezesTheBodysRotation) {
    eng::GameObject& barrier = engine->createObject("Barrier");
    // Speed 9 would be a crash with traffic, so the untouched throttle and crash flag show that
    // the tag decides.
    CarController::actualSpeed = 9;
    CarController::isDoubleSpeed = 1.2f;
    touch(&barrier, "Untagged");
    touch(&barrier, "Player");
    EXPECT_TRUE(body().isFrozen(eng::Rigidbody::FreezeRotation));
    EXPECT_FALSE(body().isFrozen(eng::Rigidbody::FreezePositionX));
    EXPECT_EQ(CarController::isDoubleSpeed, 1.2f);
    EXPECT_FALSE(CarController::hasCrashed);
    // A tag that contains the word counts.
    touch(traffic, "trafficCarBus");
    EXPECT_TRUE(CarController::hasCrashed);
}

TEST_F(CarContact, AContactWithATrafficCarAlreadyGoneStillEndsTheRun) {
    CarController::actualSpeed = 8;
    touch(nullptr, "trafficCar");
    EXPECT_TRUE(CarController::hasCrashed);
    EXPECT_EQ(gameEndedCalls, 1);
    // Cleared by hand so that the same car can take a second contact. At speed 3 it goes down the
    // bump path, which must also cope with a null object.
    CarController::hasCrashed = false;
    CarController::actualSpeed = 3;
    CarController::isDoubleSpeed = 1;
    touch(nullptr, "trafficCar");
    EXPECT_EQ(CarController::isDoubleSpeed, 0.75f);
}

TEST_F(CarContact, PhysicsContactsReachTheCar) {
    car->gameObject().addComponent<eng::BoxCollider>(eng::Vec3(0, 0, 0), eng::Vec3(2, 1, 4));
    traffic->addComponent<eng::BoxCollider>(eng::Vec3(0, 0, 0), eng::Vec3(2, 1, 4));
    // Ten units ahead, the boxes do not meet and the first frame must report nothing; moved onto
    // the car, they overlap.
    traffic->transform().setPosition(car->gameObject().transform().position() + eng::Vec3(0, 0, 10));
    CarController::actualSpeed = 0;
    car->carSpeed = 2;
    engine->frame(0.02);
    EXPECT_EQ(recorder->stops, 0);
    traffic->transform().setPosition(car->gameObject().transform().position());
    engine->frame(0.02);
    EXPECT_EQ(recorder->stops, 1);  // a bump: the car was slow
    EXPECT_FALSE(CarController::hasCrashed);
}

// ---------------------------------------------------------------- the class-wide events

TEST(CarEvents, HandlersRemovedWhileRaisingAreNotCalledAndTokensUnsubscribe) {
    CarController::Event event;
    std::vector<int> calls;
    // Captured by reference, because the token is known only after the next subscribe. The first
    // handler removes the second before its turn, so the first raise gives 1 and 3. The fourth,
    // added during that raise, waits for the next one. Removing the same token again in the second
    // raise has no effect.
    CarController::Event::Token second = 0;
    event.subscribe([&](eng::Object*, const CarController::EventArgs&) {
        calls.push_back(1);
        event.unsubscribe(second);
    });
    second = event.subscribe([&](eng::Object*, const CarController::EventArgs&) { calls.push_back(2); });
    const auto third = event.subscribe([&](eng::Object*, const CarController::EventArgs&) {
        calls.push_back(3);
        event.subscribe([&](eng::Object*, const CarController::EventArgs&) { calls.push_back(4); });
    });
    event.raise(nullptr, {});
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    event.unsubscribe(third);
    calls.clear();
    event.raise(nullptr, {});
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
    event.clear();
    EXPECT_FALSE(event.hasSubscribers());
}

TEST(CarEvents, MagnetOffRaisesOnlyWithSubscribers) {
    cartest::resetCarStatics();
    eng::Engine engine;
    auto& car = engine.createObject("Car").addComponent<CarController>();
    car.EndMagnetPower();  // nobody listens: nothing happens
    // A null sender adds 1 and any other adds 100, so a total of 2 proves two raises, both with a
    // null sender.
    int offs = 0;
    const auto token = CarController::switchOFFMagnetPower.subscribe(
        [&](eng::Object* sender, const CarController::EventArgs&) { offs += sender == nullptr ? 1 : 100; });
    car.EndMagnetPower();
    car.switchoffmagnet();
    EXPECT_EQ(offs, 2);
    CarController::switchOFFMagnetPower.unsubscribe(token);
    cartest::resetCarStatics();
}

}  // namespace

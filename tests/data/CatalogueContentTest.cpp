/*
 * Loads the shipped asset directory into a real engine and pins the content of the car catalogue:
 * names, template paths, stats, prices, and the paint and wheel lists. SetUp clears remembered
 * instances, points the engine at the assets and validates them before a test body runs. The tests
 * then read the catalogue's single instance without changing it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DataTestSupport.h"
#include "data/DataAssets.h"
#include "data/FirstRunValues.h"
#include "data/SO_PlayerVehicles.h"

namespace {

// The shipped data assets, as the program loads them.
struct ShippedCatalogue : ::testing::Test {
    eng::Engine engine;
    void SetUp() override {
        datatest::resetAllStatics();
        engine.resources().setDataDirectories({std::string(OVERTAKE_SOURCE_DIR) + "/assets/resources"});
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a catalogue
        // that did not validate.
        std::string error;
        ASSERT_TRUE(DataAssets::validateAll(engine, error)) << error;
    }
    void TearDown() override { datatest::resetAllStatics(); }
    const std::vector<SO_PlayerVehicles::ClassCars>& cars() { return SO_PlayerVehicles::Instance()->ClsCars; }
};

}  // namespace

TEST_F(ShippedCatalogue, FourteenUniquelyNamedCarsIncludingTheEngineSoundNames) {
    ASSERT_EQ(cars().size(), 14u);
    std::set<std::string> names;
    for (const auto& car : cars()) {
        names.insert(car.PlayerCar.Name);
        EXPECT_EQ(car.PlayerCar.Path, "PlayerCars/" + car.PlayerCar.Name);
    }
    // A set drops repeats, so one duplicated name would leave 13 here.
    EXPECT_EQ(names.size(), 14u);
    for (const char* n : {"Classic", "BMW", "Mitsu", "Lambo", "Mustang", "Truck"}) EXPECT_EQ(names.count(n), 1u) << n;
    EXPECT_EQ(cars()[0].PlayerCar.Name, "Classic");
    EXPECT_EQ(SO_PlayerVehicles::Instance()->CurVehicleId, 0);
}

TEST_F(ShippedCatalogue, StatsStartAtTheFirstRunValuesAndRiseWithTheCar) {
    for (std::size_t i = 0; i < cars().size(); ++i) {
        const auto& car = cars()[i];
        SCOPED_TRACE(car.PlayerCar.Name);
        // The first cars must match the starter values exactly; later ones are compared with the
        // car before them. Reading i - 1 in the other branch relies on StarterCars holding at
        // least one entry.
        if (i < FirstRunValues::StarterCars.size()) {
            const auto& s = FirstRunValues::StarterCars[i];
            EXPECT_EQ(car.MinSpeed, s.speed);
            EXPECT_EQ(car.MinHandling, s.handling);
            EXPECT_EQ(car.MinBraking, s.brakes);
        } else {
            const auto& prev = cars()[i - 1];
            EXPECT_GE(car.MinSpeed, prev.MinSpeed);
            EXPECT_GE(car.MinHandling, prev.MinHandling);
            EXPECT_GE(car.MinBraking, prev.MinBraking);
        }
        // Maximums may tie with the previous car's, but each price must be strictly higher.
        if (i > 0) {
            const auto& prev = cars()[i - 1];
            EXPECT_GE(car.MaxSpeed, prev.MaxSpeed);
            EXPECT_GE(car.MaxHandling, prev.MaxHandling);
            EXPECT_GE(car.MaxBraking, prev.MaxBraking);
            EXPECT_GT(car.Price, prev.Price);
        }
        EXPECT_EQ(car.CurSpeed, car.MinSpeed);
    }
    EXPECT_EQ(cars()[1].Price, 10000);
    EXPECT_EQ(cars()[13].Price, 225000);
}

TEST_F(ShippedCatalogue, EachCarHasItsOwnNinePaintsAndSixWheelSets) {
    const std::vector<std::string> paints = {"Orange", "Red",   "Yellow", "Purple", "Green",
                                             "Black",  "White", "Pink",   "Blue"};
    // Collects list addresses: 14 cars with two unshared lists each give 28, and a list used by
    // two cars would lower the count.
    std::set<const void*> lists;
    for (const auto& car : cars()) {
        const std::string& n = car.PlayerCar.Name;
        SCOPED_TRACE(n);
        lists.insert(car.SO_VehicleColors.get());
        lists.insert(car.SO_VehicleWheels.get());
        const auto& colors = car.SO_VehicleColors->ClsColors;
        // Stops on a wrong size, because the loop indexes paints by j.
        ASSERT_EQ(colors.size(), paints.size());
        for (std::size_t j = 0; j < colors.size(); ++j) {
            EXPECT_EQ(colors[j].Name, paints[j]);
            // The classic garage's paint material path, so both generations share one material.
            EXPECT_EQ(colors[j].AssociatedMaterial.Path, "CarColors/" + n + "Colors/" + n + "_" + paints[j]);
            EXPECT_EQ(colors[j].Price, j == 0 ? 0 : 2000);
        }
        const auto& wheels = car.SO_VehicleWheels->ClsWheels;
        ASSERT_EQ(wheels.size(), 6u);
        for (std::size_t k = 0; k < wheels.size(); ++k) {
            // Set numbers count from 1: for BMW, k = 0 gives _WS_1 and the template path
            // WheelSets/BMW/BMW_WS_1.
            const std::string set = "_WS_" + std::to_string(k + 1);
            EXPECT_EQ(wheels[k].Name, set);
            EXPECT_EQ(wheels[k].GO_Wheel.Path, "WheelSets/" + n + "/" + n + set);
            EXPECT_EQ(wheels[k].WheelImage, "WheelImages/" + n + set);
            EXPECT_EQ(wheels[k].Price, k == 0 ? 0 : 2000);
        }
    }
    EXPECT_EQ(lists.size(), 28u);
}

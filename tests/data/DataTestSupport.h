#pragma once
#include "support/TempDir.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataAssets.h"
#include "data/HelperScript.h"
#include "data/MainManager.h"
#include "data/TotalCoins.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace datatest {

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("data-test") {}
};

inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::trunc) << text;
}

// Writes data asset `name` (may contain folders) under `dir`.
inline void writeAsset(const std::string& dir, const std::string& name, const nlohmann::json& value) {
    writeText(dir + "/" + name + ".json", value.dump(2));
}

// A memory store that records every write as "key=value", in order.
class RecordingPrefStore : public eng::MemoryPrefStore {
public:
    std::vector<std::string> writes;

    void setInt(const std::string& key, int value) override {
        writes.push_back(key + "=" + std::to_string(value));
        MemoryPrefStore::setInt(key, value);
    }
    void setFloat(const std::string& key, float value) override {
        writes.push_back(key + "=" + std::to_string(value));
        MemoryPrefStore::setFloat(key, value);
    }
    void setString(const std::string& key, const std::string& value) override {
        writes.push_back(key + "=\"" + value + "\"");
        MemoryPrefStore::setString(key, value);
    }
    void deleteAll() override {
        writes.push_back("(delete all)");
        MemoryPrefStore::deleteAll();
    }
};

// Paint list of entries named `names` (entry 0 is the standard paint).
inline nlohmann::json paintList(const std::vector<std::string>& names) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : names)
        list.push_back({{"Name", n}, {"VehicleColor", {0.5, 0.5, 0.5, 1.0}}, {"AssociatedMaterial", "CarColors/" + n},
                        {"Price", 2000}});
    return {{"type", "SO_Colors"}, {"ClsColors", list}};
}

inline nlohmann::json wheelList(const std::vector<std::string>& names) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : names)
        list.push_back({{"Name", n}, {"GO_Wheel", "WheelSets/Car/Car" + n}, {"WheelImage", "WheelImages/Car" + n},
                        {"Price", 2000}});
    return {{"type", "SO_Wheels"}, {"ClsWheels", list}};
}

inline nlohmann::json car(const std::string& name, const std::string& paints, const std::string& wheels, int minSpeed,
                          int minHandling, int minBraking) {
    return {{"PlayerCar", {{"Path", "PlayerCars/" + name}, {"Name", name}}},
            {"SO_VehicleColors", paints},
            {"SO_VehicleWheels", wheels},
            {"MinSpeed", minSpeed},
            {"MaxSpeed", 100},
            {"MinHandling", minHandling},
            {"MaxHandling", 100},
            {"MinBraking", minBraking},
            {"MaxBraking", 100},
            {"Price", 1000}};
}

inline nlohmann::json catalogue(const nlohmann::json& cars) {
    return {{"type", "SO_PlayerVehicles"}, {"ClsCars", cars}};
}

// A small catalogue: three cars with two paints ("Orange", "Red") and two
// wheel sets ("_WS_1", "_WS_2") each, plus the settings asset and the two
// list assets named after their classes.
inline void writeSmallGame(const std::string& dir) {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        writeAsset(dir, std::string("Paints/") + name, paintList({"Orange", "Red"}));
        writeAsset(dir, std::string("Rims/") + name, wheelList({"_WS_1", "_WS_2"}));
    }
    writeAsset(dir, "SO_PlayerVehicles",
               catalogue({car("Alpha", "Paints/Alpha", "Rims/Alpha", 25, 20, 15),
                          car("Beta", "Paints/Beta", "Rims/Beta", 30, 35, 20),
                          car("Gamma", "Paints/Gamma", "Rims/Gamma", 55, 40, 40)}));
    writeAsset(dir, "SO_Colors", paintList({"Orange", "Red"}));
    writeAsset(dir, "SO_Wheels", wheelList({"_WS_1", "_WS_2"}));
    // Values a load must overwrite.
    writeAsset(dir, "SO_MainManager",
               {{"type", "SO_MainManager"}, {"ControlType", 1}, {"QualityLevel", 2}, {"SfxVolume", 0.5},
                {"MusicVolume", 0.5}});
}

inline void resetAllStatics() {
    eng::ClassStateRegistry::resetAll();
}

// An engine reading data assets from a temp folder and keeping preferences
// in an SQLite file there. relaunch() ends the engine (its objects are
// destroyed first) and starts a new one on the same files, as a new launch.
class Launch {
public:
    TempDir dir;
    std::unique_ptr<eng::Engine> engine;

    Launch() { start(); }
    ~Launch() {
        engine.reset();
        resetAllStatics();
    }

    void relaunch() {
        engine.reset();
        resetAllStatics();
        start();
    }
    eng::PrefStore& prefs() { return engine->prefs(); }
    std::string prefsPath() const { return dir.path + "/prefs/overtake.db"; }

private:
    void start() {
        resetAllStatics();
        engine = std::make_unique<eng::Engine>();
        engine->resources().setDataDirectories({dir.path});
        engine->setPrefs(eng::SqlitePrefStore::open(prefsPath(), engine->log()));
    }
};

}  // namespace datatest

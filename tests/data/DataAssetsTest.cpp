/*
 * Checks that DataAssets::validateAll accepts a complete set of game files and rejects sets with a
 * single fault. Each fault is a table row holding a function that damages the files and the text
 * the error has to contain. For every row the loop starts a new engine, writes a good game, swaps
 * in a two-car catalogue, applies the damage and validates. The order matters, because the damage
 * works on files that must already be there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DataTestSupport.h"
#include "data/DataAssets.h"

using datatest::Launch;
using nlohmann::json;

namespace {

// One row of the fault table. The loop calls `damage` once the folder holds a whole valid game, so
// a row changes just what it is about.
struct BrokenAsset {
    const char* what;
    std::function<void(const std::string& dir)> damage;
    // Expected in the message, after the file's path.
    std::string file;
    // Matched as a substring. Where `file` is set, the text starts with ": " because it is joined
    // directly to the path, and it may stop before the end of the real message.
    std::string message;
};

// Alpha is entry 0 and Beta entry 1, which fixes the indexes in the expected messages. Two cars
// also give the range in "CurVehicleId: 2 is outside 0 to 1". The paint and rim names point at
// files that writeSmallGame creates, so those must be written too.
json smallCatalogue() {
    return datatest::catalogue({datatest::car("Alpha", "Paints/Alpha", "Rims/Alpha", 25, 20, 15),
                                datatest::car("Beta", "Paints/Beta", "Rims/Beta", 30, 35, 20)});
}

// Rewrites the catalogue after `edit` changed it.
std::function<void(const std::string&)> editCatalogue(std::function<void(json&)> edit) {
    // `edit` is captured by copy, since the returned function runs long after this call has ended
    // and a reference to the parameter would dangle.
    return [edit](const std::string& dir) {
        json c = smallCatalogue();
        edit(c);
        datatest::writeAsset(dir, "SO_PlayerVehicles", c);
    };
}

// The same for a paint list. It writes Paints/Beta, which the second car refers to, so the fault
// is in an asset reached through the catalogue. Orange is entry 0 and Red entry 1.
std::function<void(const std::string&)> editPaints(std::function<void(json&)> edit) {
    return [edit](const std::string& dir) {
        json p = datatest::paintList({"Orange", "Red"});
        edit(p);
        datatest::writeAsset(dir, "Paints/Beta", p);
    };
}

}  // namespace

TEST(DataAssets, ValidateAllAcceptsAWholeGame) {
    Launch launch;
    datatest::writeSmallGame(launch.dir.path);
    std::string error;
    EXPECT_TRUE(DataAssets::validateAll(*launch.engine, error)) << error;
    EXPECT_EQ(error, "");
}

TEST(DataAssets, ABrokenAssetIsReportedWithItsFileAndField) {
    // The bounds in the messages come from the data. Alpha has MinHandling 20, so setting its
    // MaxHandling to 10 gives "10 is outside 20 to 100": the lower bound is the car's own minimum,
    // not a constant.
    const std::vector<BrokenAsset> cases = {
        {"malformed JSON", [](const std::string& dir) { datatest::writeText(dir + "/SO_PlayerVehicles.json", "{\"ClsCars\": [");
         }, "SO_PlayerVehicles.json", ": malformed JSON"},
        {"missing asset", [](const std::string& dir) { std::filesystem::remove(dir + "/SO_MainManager.json"); },
         "", "data asset \"SO_MainManager\" not found"},
        {"not an object", [](const std::string& dir) { datatest::writeText(dir + "/SO_PlayerVehicles.json", "[]"); },
         "SO_PlayerVehicles.json", ": (root): expected an object, found an array"},
        {"another class", editCatalogue([](json& c) { c["type"] = "SO_Colors"; }),
         "SO_PlayerVehicles.json", ": type: expected \"SO_PlayerVehicles\", found \"SO_Colors\""},
        {"missing stat", editCatalogue([](json& c) { c["ClsCars"][1].erase("MinSpeed"); }),
         "SO_PlayerVehicles.json", ": ClsCars[1].MinSpeed: missing"},
        {"stat of another type", editCatalogue([](json& c) { c["ClsCars"][1]["MaxBraking"] = "95"; }),
         "SO_PlayerVehicles.json", ": ClsCars[1].MaxBraking: expected an integer, found a text"},
        {"max below min", editCatalogue([](json& c) { c["ClsCars"][0]["MaxHandling"] = 10; }),
         "SO_PlayerVehicles.json", ": ClsCars[0].MaxHandling: 10 is outside 20 to 100"},
        {"misspelt field", editCatalogue([](json& c) { c["ClsCars"][1]["CurSped"] = 30; }),
         "SO_PlayerVehicles.json", ": ClsCars[1].CurSped: unknown field"},
        {"template without a name", editCatalogue([](json& c) { c["ClsCars"][0]["PlayerCar"].erase("Name"); }),
         "SO_PlayerVehicles.json", ": ClsCars[0].PlayerCar.Name: missing"},
        {"no cars", editCatalogue([](json& c) { c["ClsCars"] = json::array(); }),
         "SO_PlayerVehicles.json", ": ClsCars: needs at least 1 entry"},
        {"selection outside the list", editCatalogue([](json& c) { c["CurVehicleId"] = 2; }),
         "SO_PlayerVehicles.json", ": CurVehicleId: 2 is outside 0 to 1"},
        {"missing paint list", editCatalogue([](json& c) { c["ClsCars"][1]["SO_VehicleColors"] = "Paints/Nope"; }),
         "SO_PlayerVehicles.json", ": ClsCars[1].SO_VehicleColors: data asset \"Paints/Nope\" not found"},
        {"paint swatch out of range", editPaints([](json& p) { p["ClsColors"][1]["VehicleColor"][3] = 2; }),
         "Paints/Beta.json", ": ClsColors[1].VehicleColor[3]: expected a number from 0 to 1"},
        {"paint without a name", editPaints([](json& p) { p["ClsColors"][0]["Name"] = ""; }),
         "Paints/Beta.json", ": ClsColors[0].Name: must not be empty"},
        {"empty wheel list", [](const std::string& dir) {
             // The file stays well formed with the right type, and just its list has no entries,
             // so the entry count is what fails.
             json w = datatest::wheelList({});
             datatest::writeAsset(dir, "Rims/Alpha", w);
         }, "Rims/Alpha.json", ": ClsWheels: needs at least 1 entry"},
        {"a number beyond a double", [](const std::string& dir) {
             // Written as raw text because a json value could not carry the number: 1e400 is past
             // the largest double, about 1.8e308. The syntax itself is valid.
             datatest::writeText(dir + "/SO_MainManager.json", "{\"type\":\"SO_MainManager\",\"SfxVolume\":1e400}");
         }, "SO_MainManager.json", ": malformed JSON: [json.exception.out_of_range.406] number overflow"},
        {"a NUL byte", [](const std::string& dir) {
             // The length is passed because a string built from the bare literal would end at the
             // NUL. The eight characters of {"type": come first, so the NUL is byte 9 counted from
             // 1, and the whole text is 26 bytes.
             datatest::writeText(dir + "/SO_MainManager.json", std::string("{\"type\":\0\"SO_MainManager\"}", 26));
         }, "SO_MainManager.json", ": malformed JSON: a NUL byte at byte 9"},
        {"a folder in place of the asset", [](const std::string& dir) {
             // The file has to go first, as a folder cannot be created under a name that a file
             // still holds.
             std::filesystem::remove(dir + "/SO_MainManager.json");
             std::filesystem::create_directory(dir + "/SO_MainManager.json");
         }, "SO_MainManager.json", ": not a file"},
        {"an unsigned price beyond the int range", editCatalogue([](json& c) {
             // This is the largest unsigned 64-bit value. Narrowed to a signed int it would become
             // -1, so the range has to be checked before any narrowing.
             c["ClsCars"][0]["Price"] = 18446744073709551615ull;
         }), "SO_PlayerVehicles.json", ": ClsCars[0].Price: outside the 32-bit range"},
        {"settings steering", [](const std::string& dir) {
             datatest::writeAsset(dir, "SO_MainManager", {{"type", "SO_MainManager"}, {"ControlType", 99},
                                                          {"QualityLevel", 2}, {"SfxVolume", 1}, {"MusicVolume", 1}});
         }, "SO_MainManager.json", ": ControlType: 99 is outside 0 to 2"},
        {"settings quality", [](const std::string& dir) {
             // Goes below the range, where the steering row goes above it, so between them both
             // ends are tried.
             datatest::writeAsset(dir, "SO_MainManager", {{"type", "SO_MainManager"}, {"ControlType", 0},
                                                          {"QualityLevel", -5}, {"SfxVolume", 1}, {"MusicVolume", 1}});
         }, "SO_MainManager.json", ": QualityLevel: -5 is outside 0 to 3"},
        {"settings volume", [](const std::string& dir) {
             // The expected text ends at "is outside", so the wording of the allowed range is not
             // pinned here.
             datatest::writeAsset(dir, "SO_MainManager", {{"type", "SO_MainManager"}, {"ControlType", 0},
                                                          {"QualityLevel", 2}, {"SfxVolume", 1.5}, {"MusicVolume", 1}});
         }, "SO_MainManager.json", ": SfxVolume: 1.5 is outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine and a new folder for every row, so neither loaded assets nor damaged files
        // carry over to the next one.
        Launch launch;
        datatest::writeSmallGame(launch.dir.path);
        // Replaces the three-car catalogue that writeSmallGame has just written. It must come
        // after that call and before the damage, which may rewrite the same file.
        datatest::writeAsset(launch.dir.path, "SO_PlayerVehicles", smallCatalogue());
        c.damage(launch.dir.path);
        std::string error;
        EXPECT_FALSE(DataAssets::validateAll(*launch.engine, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Just the missing-asset row leaves `file` empty, as its message gives the asset's name
        // and no path. For the others the path, a slash, the file and the message must stand
        // together without a gap.
        if (!c.file.empty()) {
            EXPECT_NE(error.find(launch.dir.path + "/" + c.file + c.message), std::string::npos) << error;
        }
    }
}

/*
 * Checks the data assets in two passes and turns the first DataAssetError into a false result with
 * its text. The first pass loads each asset through its class, which tests its shape. The second
 * walks the raw JSON from the catalogue to each car's paint and wheel lists and looks up every
 * named template and material. It relies on the first pass having succeeded and on the content
 * being registered.
 */
#include "data/DataAssets.h"

#include "data/DataAssetReader.h"
#include "data/SO_Colors.h"
#include "data/SO_MainManager.h"
#include "data/SO_PlayerVehicles.h"
#include "data/SO_Wheels.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"

bool DataAssets::validateAll(eng::Engine& engine, std::string& error) {
    eng::Resources& resources = engine.resources();
    try {
        // Load throws on a bad asset, so the ones after it are not tried and error describes only
        // the first. On success error is left untouched.
        SO_MainManager::Load(resources, SO_MainManager::ClassName);
        SO_PlayerVehicles::Load(resources, SO_PlayerVehicles::ClassName);
        SO_Colors::Load(resources, SO_Colors::ClassName);
        SO_Wheels::Load(resources, SO_Wheels::ClassName);
    } catch (const eng::DataAssetError& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool DataAssets::checkReferences(eng::Engine& engine, std::string& error) {
    eng::Resources& resources = engine.resources();
    // The assets are read again for their files and field names; validateAll checked their shape.
    try {
        // This reader stays in use while the lists below are opened, so the JSON it points to must
        // remain valid across later loadData calls.
        const DataAssetReader catalogue = DataAssetReader::open(resources, SO_PlayerVehicles::ClassName);
        for (std::size_t i = 0, cars = catalogue.arraySize("ClsCars", 1); i < cars; ++i) {
            const DataAssetReader car = catalogue.element("ClsCars", i);
            const DataAssetReader playerCar = car.object("PlayerCar");
            const std::string path = playerCar.getString("Path");
            // A failed lookup is thrown through the reader, so it carries the file and a path such
            // as ClsCars[0].PlayerCar.Path and ends in the same catch as a read error.
            if (!resources.has<const eng::Prefab>(path))
                playerCar.fail(playerCar.fieldPath("Path"), "no template \"" + eng::clipped(path) + "\"");
            // The list is an asset of its own, so paths restart at its root: a bad material is
            // reported under the list's file as ClsColors[0].AssociatedMaterial, not under the
            // car. A list named by several cars is checked once for each.
            const DataAssetReader colors = DataAssetReader::open(resources, car.getString("SO_VehicleColors"));
            for (std::size_t j = 0, n = colors.arraySize("ClsColors", 1); j < n; ++j) {
                const DataAssetReader entry = colors.element("ClsColors", j);
                const std::string material = entry.getString("AssociatedMaterial");
                if (!resources.has<eng::Material>(material))
                    entry.fail(entry.fieldPath("AssociatedMaterial"), "no material \"" + eng::clipped(material) + "\"");
            }
            const DataAssetReader wheels = DataAssetReader::open(resources, car.getString("SO_VehicleWheels"));
            for (std::size_t j = 0, n = wheels.arraySize("ClsWheels", 1); j < n; ++j) {
                const DataAssetReader entry = wheels.element("ClsWheels", j);
                const std::string wheel = entry.getString("GO_Wheel");
                if (!resources.has<const eng::Prefab>(wheel))
                    entry.fail(entry.fieldPath("GO_Wheel"), "no template \"" + eng::clipped(wheel) + "\"");
            }
        }
    } catch (const eng::DataAssetError& e) {
        error = e.what();
        return false;
    }
    return true;
}

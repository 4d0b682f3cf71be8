/*
 * Turns the vehicle JSON into a list of cars, following the colour and wheel assets that a record
 * names. Reading is all or nothing: the first standard exception drops the cars gathered so far,
 * is logged, and the built-in list is returned in their place. That fallback needs only
 * builtInNames and wheelSetPath, so it works without any data asset.
 */
#include "content/Catalogue.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace content {

namespace {

// "PlayerCars/Classic" gives "Classic"; a path without a slash comes back whole, and one ending in
// a slash gives an empty name.
std::string lastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Catalogue builtIn() {
    Catalogue c;
    for (const auto& name : Catalogue::builtInNames()) {
        // Filled by position: name, templatePath, paints, wheelSetPaths. Reordering the fields of
        // Car would swap the values here.
        Catalogue::Car car{name, "PlayerCars/" + name, {}, {}};
        for (int k = 1; k <= 6; ++k) car.wheelSetPaths.push_back(Catalogue::wheelSetPath(name, k));
        c.cars.push_back(car);
    }
    return c;
}

}  // namespace

const std::vector<std::string>& Catalogue::builtInNames() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{"Classic", "Mitsu",       "Mustang", "Truck",   "BMW",
                                                "Coupe",   "Rally",       "Roadster", "Cruiser", "Interceptor",
                                                "GT",      "Phantom",     "Lambo",   "Hyper"};
    return names;
}

std::string Catalogue::wheelSetPath(const std::string& car, int index) {
    return "WheelSets/" + car + "/" + car + "_WS_" + std::to_string(index);
}

Catalogue Catalogue::read(eng::Engine& engine) {
    try {
        eng::Resources& res = engine.resources();
        const nlohmann::json& vehicles = res.loadData("SO_PlayerVehicles");
        Catalogue c;
        for (const auto& record : vehicles.at("ClsCars")) {
            Car car;
            const auto& tpl = record.at("PlayerCar");
            // The template is either a plain path string or an object with "Path" and an optional
            // "Name"; without a name, the path's last segment serves.
            if (tpl.is_string()) {
                car.templatePath = tpl.get<std::string>();
                car.name = lastSegment(car.templatePath);
            } else {
                car.templatePath = tpl.at("Path").get<std::string>();
                car.name = tpl.value("Name", lastSegment(car.templatePath));
            }
            // Colours and wheels are optional: a car without the key keeps an empty list. A key
            // whose asset lacks its list throws and ends the whole read.
            if (record.contains("SO_VehicleColors")) {
                const nlohmann::json& colors = res.loadData(record.at("SO_VehicleColors").get<std::string>());
                for (const auto& paint : colors.at("ClsColors")) {
                    Paint p;
                    p.materialPath = paint.at("AssociatedMaterial").get<std::string>();
                    const auto& rgba = paint.at("VehicleColor");
                    // Alpha may be left out and is then 1; fewer than three components throws.
                    p.color = eng::Color(rgba.at(0).get<float>(), rgba.at(1).get<float>(), rgba.at(2).get<float>(),
                                         rgba.size() > 3 ? rgba.at(3).get<float>() : 1.0f);
                    car.paints.push_back(p);
                }
            }
            if (record.contains("SO_VehicleWheels")) {
                const nlohmann::json& wheels = res.loadData(record.at("SO_VehicleWheels").get<std::string>());
                for (const auto& set : wheels.at("ClsWheels")) {
                    const auto& w = set.at("GO_Wheel");
                    car.wheelSetPaths.push_back(w.is_string() ? w.get<std::string>() : w.at("Path").get<std::string>());
                }
            }
            c.cars.push_back(std::move(car));
        }
        return c;
    } catch (const std::exception& e) {
        engine.log().error(std::string("Vehicle catalogue unreadable, using the built-in cars: ") + e.what());
        return builtIn();
    }
}

}  // namespace content

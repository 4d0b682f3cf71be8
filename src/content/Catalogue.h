#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {
class Engine;
}

namespace content {

// What the content needs to know of the vehicle catalogue's data assets: the
// cars' template paths and names, the paint materials and the wheel-set
// template paths. Read from the JSON directly, so registering content loads
// none of the catalogue's classes.
struct Catalogue {
    struct Paint {
        std::string materialPath;  // "CarColors/ClassicColors/Classic_Orange"
        eng::Color color;
    };
    struct Car {
        std::string name;          // template object name, e.g. "Classic"
        std::string templatePath;  // "PlayerCars/Classic"
        std::vector<Paint> paints;
        std::vector<std::string> wheelSetPaths;  // "WheelSets/Classic/Classic_WS_1" ...
    };

    std::vector<Car> cars;

    // The catalogue as the data assets give it. When they cannot be read the
    // error is logged and the fourteen built-in cars are used, with their
    // standard paths, six wheel sets each and no paints.
    static Catalogue read(eng::Engine& engine);
    // The fourteen cars of the showroom, in catalogue order.
    static const std::vector<std::string>& builtInNames();
    // Paths of a car's wheel sets 1..6 as the run builds them.
    static std::string wheelSetPath(const std::string& car, int index);
};

}  // namespace content

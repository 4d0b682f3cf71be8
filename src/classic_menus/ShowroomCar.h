#pragma once
#include <string>

namespace eng {
class GameObject;
}

// What the classic menus do to a showroom car model: paint it with a stored
// paint and fit it with a menu wheel set.
class ShowroomCar {
public:
    // Loads "CarColors/" + Name + "Colors/" + storedPaint and puts it in every
    // material slot named with Name + "_" of each "body" one or two levels
    // down. A paint that is not in the resource folder is logged and skipped.
    static void paint(eng::GameObject& model, const std::string& storedPaint);
    // Creates "CarWheelsMenu/" + Name + "/" + setName under the model, keeping
    // its own local position and scale, with no rotation, and puts it in the
    // wheel registry slot of `carNumber`. nullptr when the template is missing.
    static eng::GameObject* fitWheels(eng::GameObject& model, const std::string& setName, int carNumber);
};

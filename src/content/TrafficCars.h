#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace content {

class ContentLibrary;

// The traffic templates, registered under "Traffic/<type>". The type names
// are what the traffic recognises in the created objects' names.
class TrafficCars {
public:
    // "TrailerAttach", "SmallCar", "SchoolBus", "Police-Car", "Pickup",
    // "IceCreamtruck", "DeliveryVan", "DeliverySemi", "Bus", "Armored", "Ambulance".
    static const std::vector<std::string>& types();
    static std::string path(const std::string& type) { return "Traffic/" + type; }

    static void registerTemplates(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library);
};

}  // namespace content

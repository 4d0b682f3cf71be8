#pragma once
#include <string>

namespace eng {
class Engine;
}

// All data assets of the game, checked up front at program start.
class DataAssets {
public:
    // Loads the settings asset, the catalogue (with every car's paint and wheel
    // lists) and the two list assets named after their classes. On the first
    // bad one returns false with "<file>: <field>: <what is wrong>" in `error`.
    static bool validateAll(eng::Engine& engine, std::string& error);
    // Every template and material the catalogue and its lists name is
    // registered (call it once the content is): on the first that is not,
    // false with "<file>: <field>: no template (or material) "<path>"".
    static bool checkReferences(eng::Engine& engine, std::string& error);
};

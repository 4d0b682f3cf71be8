#pragma once
#include <string>

// The classic garage. Only the car name it leaves for the run exists so far;
// the rest of the class comes with the classic menus.
class carSelection {
public:
    // Object name of the car chosen in the garage; "" until one is chosen.
    static std::string carTransformName;

    static void ResetStatics();
};

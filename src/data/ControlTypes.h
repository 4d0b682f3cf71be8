#pragma once

// Steering methods. Stored and passed on as their int values; an unknown
// number is kept unchanged.
enum class ControlTypes : int {
    Accelerometer = 0,  // tilt the device
    Buttons = 1,        // on-screen left/right buttons
    Steering = 2,       // on-screen steering wheel
};

#pragma once
#include <string>

namespace eng {
class Engine;
}

// What the browser tests and benchmark read from a running page, as one JSON
// object: the scene, the frame count, the car's speed, position and steering,
// the pedals held, the tilt and touches the input holds, a preference, and the reachable
// interface receivers with their screen rects (pixels, origin bottom-left).
// The browser build exports it to the page as overtake_probe(prefKey), with
// overtake_set_pref(key, text) beside it.
class BrowserProbe {
public:
    static std::string state(eng::Engine& engine, const std::string& prefKey);
};

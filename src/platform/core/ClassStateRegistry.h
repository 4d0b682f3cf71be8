#pragma once
#include <string>
#include <vector>

namespace eng {

// Where every class with class-wide (static) state registers how to put it
// back to its start values, so that tests and benchmarks can start each case
// as a fresh launch with one call. It holds only those reset functions.
//
// A class registers from its own source file at static initialisation, or on
// the first use of its state (class templates):
//   [[maybe_unused]] const bool registered = eng::ClassStateRegistry::add("CarController", &CarController::ResetStatics);
class ClassStateRegistry {
public:
    using Reset = void (*)();

    // Registers `reset` under `className`; a second registration of the same
    // name is ignored. Returns true, so that it can initialise a static.
    static bool add(const std::string& className, Reset reset);

    // Every registered reset, in registration order.
    static void resetAll();

    // The registered class names, in registration order.
    static std::vector<std::string> names();
};

}  // namespace eng

#pragma once
#include <string>

namespace eng {
class PrefStore;
}

// Show counters of the tutorials ("TutorialShowTimes", "tiltPlayTimes"):
// a tutorial is shown on its first three showings only.
class TutorialCounter {
public:
    // False (nothing written) once the stored count is more than 2; otherwise
    // counts this showing and returns true.
    static bool TakeShowing(eng::PrefStore& prefs, const std::string& key);
};

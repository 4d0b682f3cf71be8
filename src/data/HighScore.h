#pragma once
#include <string>

namespace eng {
class PrefStore;
}

// The best score of a level, under levelName + "HighScore" (int, default 0).
class HighScore {
public:
    // Stores finalScore truncated toward zero when it is strictly greater than
    // the stored best (a tie is not a record); returns whether it was a record.
    static bool Submit(eng::PrefStore& prefs, const std::string& levelName, float finalScore);
};

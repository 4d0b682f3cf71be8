#include "data/HighScore.h"

#include <limits>

#include "data/Prefs.h"
#include "platform/prefs/PrefStore.h"

bool HighScore::Submit(eng::PrefStore& prefs, const std::string& levelName, float finalScore) {
    const std::string key = Prefs::HighScoreKey(levelName);
    const int best = prefs.getInt(key, 0);
    if (!(static_cast<double>(finalScore) > static_cast<double>(best))) return false;
    // Scores beyond the int range store the limit rather than an undefined value.
    const double top = static_cast<double>(std::numeric_limits<int>::max());
    prefs.setInt(key, finalScore >= top ? std::numeric_limits<int>::max() : static_cast<int>(finalScore));
    return true;
}

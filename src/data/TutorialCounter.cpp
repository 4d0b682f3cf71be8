/*
 * Counts granted showings per key in the store and refuses after the third.
 */
#include "data/TutorialCounter.h"

#include "platform/prefs/PrefStore.h"

bool TutorialCounter::TakeShowing(eng::PrefStore& prefs, const std::string& key) {
    const int shown = prefs.getInt(key, 0);
    if (shown > 2) return false;
    prefs.setInt(key, shown + 1);
    return true;
}

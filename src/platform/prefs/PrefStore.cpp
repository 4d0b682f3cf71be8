/*
 * Implements the default addInt as a read, a saturating add and a set.
 */
#include "platform/prefs/PrefStore.h"


namespace eng {

int PrefStore::addInt(const std::string& key, long long change) {
    const int result = saturatingAdd(getInt(key, 0), change);
    setInt(key, result);
    return result;
}

} // namespace eng

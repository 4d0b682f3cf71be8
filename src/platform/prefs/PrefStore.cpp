#include "platform/prefs/PrefStore.h"

#include <limits>

namespace eng {

int saturatingAdd(int value, long long change) {
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    // change is held first so the sum itself cannot overflow.
    if (change > hi - lo) change = hi - lo;
    if (change < lo - hi) change = lo - hi;
    const long long sum = static_cast<long long>(value) + change;
    return static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
}

int PrefStore::addInt(const std::string& key, long long change) {
    const int result = saturatingAdd(getInt(key, 0), change);
    setInt(key, result);
    return result;
}

} // namespace eng

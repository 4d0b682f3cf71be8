#include "data/Balances.h"

#include <limits>

int Balances::Add(int balance, long long change) {
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    // change is clamped first so the sum itself cannot overflow.
    if (change > hi - lo) change = hi - lo;
    if (change < lo - hi) change = lo - hi;
    const long long sum = static_cast<long long>(balance) + change;
    return static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
}

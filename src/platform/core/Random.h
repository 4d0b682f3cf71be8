#pragma once
#include <cstdint>

namespace eng {

// The one seedable generator. Integer ranges exclude the upper end, float ranges
// include both ends. The sequence is the same on every platform for a seed.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) { setSeed(seed); }

    void setSeed(std::uint32_t seed);
    std::uint32_t seed() const { return seed_; }

    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // [0, 1].
    float value();
    std::uint32_t nextU32();

private:
    std::uint32_t seed_ = 1;
    std::uint64_t state_ = 0;
};

} // namespace eng

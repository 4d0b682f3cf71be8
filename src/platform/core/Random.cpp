/*
 * Produces a repeatable random sequence from a 32-bit seed. setSeed mixes the seed into the 64-bit
 * state, nextU32 advances it, and each ranged draw is built on nextU32. The integer range may take
 * several draws for one result, so a changed call order or bound shifts everything after it.
 */
#include "platform/core/Random.h"

namespace eng {

void Random::setSeed(std::uint32_t seed) {
    seed_ = seed;
    // splitmix64 on the seed gives a well-mixed start state.
    std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = z ^ (z >> 31);
}

std::uint32_t Random::nextU32() {
    // PCG-XSH-RR
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the difference of two ints can exceed int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw unbiased.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    std::uint64_t v;
    // For a span of 6 the limit is 4294967292; the four draws from there up are thrown away, so
    // each remainder is equally likely.
    do {
        v = nextU32();
    } while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(v % span));
}

// Dividing by the largest draw makes 1 reachable.
float Random::value() { return static_cast<float>(static_cast<double>(nextU32()) / 4294967295.0); }

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace eng

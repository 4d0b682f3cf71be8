/*
 * Interpolates numbers, colours and vectors, converts between Euler degrees and quaternions, and
 * adds or casts to int with saturation. quatFromEuler multiplies the axis turns as y * x * z,
 * EulerTurns repeats that product, and eulerFromQuat solves the matrix of the same product, so a
 * change of order has to be made in all three. EulerTurns and EulerReadBack keep their last input
 * and result between calls and compare input by bits.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace eng {

// NaN fails both tests and comes back as NaN.
float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {lerpUnclamped(a.r, b.r, t), lerpUnclamped(a.g, b.g, t), lerpUnclamped(a.b, b.b, t),
            lerpUnclamped(a.a, b.a, t)};
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
    // Snapping inside maxDelta stops an overshoot: from 9 towards 10 with maxDelta 3 gives 10, not
    // 12.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float wrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative remainder such as -1e-9 rounds to exactly 360 when 360 is added, so it is
    // brought down to 0 here.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

namespace {

Quat axisTurn(int axis, float degrees) {
    Vec3 a(0);
    a[axis] = 1;
    return glm::angleAxis(glm::radians(degrees), a);
}

}  // namespace

Quat quatFromEuler(const Vec3& deg) { return axisTurn(1, deg.y) * axisTurn(0, deg.x) * axisTurn(2, deg.z); }

Quat EulerTurns::operator()(const Vec3& deg) {
    // Until all three axes are known the product must be built, whatever the angles are.
    bool changed = known_ != 7u;
    for (int i = 0; i < 3; ++i) {
        std::uint32_t bits;
        // Comparing bits tells 0.0 from -0.0, which == would not, and lets a repeated NaN match
        // itself.
        std::memcpy(&bits, &deg[i], sizeof bits);
        if ((known_ & (1u << i)) && bits == bits_[i]) continue;
        turns_[i] = axisTurn(i, deg[i]);
        bits_[i] = bits;
        known_ |= 1u << i;
        changed = true;
    }
    // The factors keep quatFromEuler's order, since quaternion products do not commute.
    if (changed) product_ = turns_[1] * turns_[0] * turns_[2];
    return product_;
}

Vec3 EulerReadBack::operator()(const Quat& q) {
    // q and -q are the same rotation but differ in bits, so switching between them recomputes the
    // angles.
    if (!known_ || std::memcmp(&q, &of_, sizeof q) != 0) {
        angles_ = eulerFromQuat(q);
        of_ = q;
        known_ = true;
    }
    return angles_;
}

Vec3 eulerFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; solve for the angles.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    // The matrix terms used for yaw and roll are all scaled by cos(pitch). Near a pitch of 90
    // degrees they vanish and atan2 would return noise, hence the other branch.
    if (std::fabs(sx) < 0.9999999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Wrapping turns a pitch of -30 into 330.
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

int saturatingAdd(int value, long long change) {
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    // change is held first so the sum itself cannot overflow.
    if (change > hi - lo) change = hi - lo;
    // hi - lo is the full width of int, 4294967295, so a held change still carries the lowest
    // value up to the highest.
    if (change < lo - hi) change = lo - hi;
    const long long sum = static_cast<long long>(value) + change;
    return static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
}

int saturatingInt(double v) {
    // Only NaN differs from itself. It has to leave before the cast, which is undefined for NaN
    // and for values outside int, as the next two tests also ensure.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace eng

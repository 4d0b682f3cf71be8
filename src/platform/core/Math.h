#pragma once
// Vector, quaternion and colour types shared by the engine and the game.
// Coordinates: metres; x right, y up, z forward; a positive yaw turns +z toward +x.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 8-bit components.
    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

Color lerp(const Color& a, const Color& b, float t);

float lerp(float a, float b, float t);          // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
float clamp01(float v);
float moveTowards(float current, float target, float maxDelta);
Vec3 lerp(const Vec3& a, const Vec3& b, float t); // t clamped to [0, 1]

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat quatFromEuler(const Vec3& degrees);

// quatFromEuler, remembering the turn about each axis: angles that change on
// one axis only (a spinner, a steered wheel) work out one sine and cosine
// instead of three. The result has the same bits as quatFromEuler's.
class EulerTurns {
public:
    Quat operator()(const Vec3& degrees);

private:
    std::uint32_t bits_[3] = {0, 0, 0};  // the angles the turns were made from
    Quat turns_[3]{{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    Quat product_{1, 0, 0, 0};           // of the three turns, once all are known
    unsigned known_ = 0;                 // one bit per axis
};

// eulerFromQuat of the last rotation asked, kept while the same rotation (to
// the bit) is asked again.
class EulerReadBack {
public:
    Vec3 operator()(const Quat& q);

private:
    Quat of_{1, 0, 0, 0};
    Vec3 angles_{0, 0, 0};
    bool known_ = false;
};

// value + change, held to the 32-bit range instead of wrapping.
int saturatingAdd(int value, long long change);
// The whole part of v (toward zero), held to the 32-bit range; NaN gives 0.
int saturatingInt(double v);
// Read-back in degrees, each angle in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
// Wraps an angle in degrees to [0, 360).
float wrapDegrees(float degrees);

} // namespace eng

/*
 * Turns a curve and a progress into an eased progress. The public function settles both ends and
 * hands the open range between them to a switch that holds one closed formula per curve. In forms
 * start slowly, Out forms are the same shape turned half a turn about the middle, and InOut forms
 * join a half-size copy of each at t = 0.5, where both give 0.5. Nothing is stored between calls,
 * so the result depends on the two arguments alone.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace eng {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double backS = 1.70158;

// Four parabolas of equal steepness; each later branch moves t to the centre of its own arc and
// lifts the arc so that it touches 1 at both joins. For t = 0.5 the second branch gives t =
// -0.04545, so 0.0156 + 0.75 = 0.7656.
double outBounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double inBounce(double t) { return 1 - outBounce(1 - t); }

// Amplitude 1, so the phase shift is a quarter period.
double elasticWave(double u, double period) { return std::sin((u - period / 4) * (2 * pi) / period); }

double evaluate(Ease curve, double t) {
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { const double u = t - 1; return u * u * u + 1; }
        case Ease::InOutCubic: {
            if (t < 0.5) return 4 * t * t * t;
            // Here u runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and 0.9375.
            const double u = 2 * t - 2;
            return 0.5 * u * u * u + 1;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: { const double u = t - 1; return 1 - u * u * u * u; }
        case Ease::InOutQuart: {
            if (t < 0.5) return 8 * t * t * t * t;
            const double u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: { const double u = t - 1; return 1 + u * u * u * u * u; }
        case Ease::InOutQuint: {
            if (t < 0.5) return 16 * t * t * t * t * t;
            const double u = t - 1;
            return 1 + 16 * u * u * u * u * u;
        }
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -0.5 * (std::cos(pi * t) - 1);
        // The power is still about 0.001 at t = 0, hence the separate zero.
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            if (t < 0.5) return 0.5 * std::pow(2.0, 10 * (2 * t - 1));
            return 0.5 * (2 - std::pow(2.0, -10 * (2 * t - 1)));
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: { const double u = t - 1; return std::sqrt(1 - u * u); }
        case Ease::InOutCirc: {
            if (t < 0.5) return 0.5 * (1 - std::sqrt(1 - 4 * t * t));
            const double u = 2 * t - 2;
            return 0.5 * (std::sqrt(1 - u * u) + 1);
        }
        case Ease::InBack: return t * t * ((backS + 1) * t - backS);
        case Ease::OutBack: { const double u = t - 1; return u * u * ((backS + 1) * u + backS) + 1; }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot too; the larger
            // factor brings it back to about 0.1.
            const double s = backS * 1.525;
            double u = 2 * t;
            if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5 * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            const double u = t - 1;
            // The wave is -1 at u = 0, so the minus sign makes the curve arrive at +1.
            return -std::pow(2.0, 10 * u) * elasticWave(u, 0.3);
        }
        case Ease::OutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return std::pow(2.0, -10 * t) * elasticWave(t, 0.3) + 1;
        case Ease::InOutElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            const double u = 2 * t - 1;
            if (u < 0) return -0.5 * std::pow(2.0, 10 * u) * elasticWave(u, 0.45);
            return 0.5 * std::pow(2.0, -10 * u) * elasticWave(u, 0.45) + 1;
        }
        case Ease::InBounce: return inBounce(t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5 ? 0.5 * inBounce(2 * t) : 0.5 * outBounce(2 * t - 1) + 0.5;
    }
    // Reached only by a value that is none of the enumerators; it then eases linearly.
    return t;
}

}  // namespace

// A NaN progress fails the comparison with 0 and therefore yields 0.
float ease(Ease curve, float t) {
    // The ends are exact whatever rounding the formulas carry.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(evaluate(curve, static_cast<double>(t)));
}

}  // namespace eng

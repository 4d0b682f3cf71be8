#pragma once

namespace eng {

// The standard Penner easing curves.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Normalised curve: t in [0, 1] (clamped), 0 at t = 0 and 1 at t = 1. Back and
// elastic overshoot in between.
float ease(Ease curve, float t);

}  // namespace eng

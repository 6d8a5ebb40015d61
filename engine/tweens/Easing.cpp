#include "engine/tweens/Easing.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

constexpr float Pi = 3.14159265358979323846f;
constexpr float InOutBackScale = 1.525f;
constexpr float InOutElasticStretch = 1.5f;

constexpr std::array<std::string_view, EaseCount> Names = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
    "InOutBounce",
};

constexpr bool EveryEaseHasAName() {
    for (const std::string_view name : Names) {
        if (name.empty()) {
            return false;
        }
    }
    return true;
}
static_assert(EveryEaseHasAName(), "a new Ease needs its name in Names, in enum order");

// Each family is written once as its "in" curve; the "out" curve is its point mirror and the
// "in-out" curve runs the "in" curve at double speed for the first half and mirrors it after.
template <typename InCurve>
float Out(float t, InCurve in) {
    return 1.0f - in(1.0f - t);
}

template <typename InCurve>
float InOut(float t, InCurve in) {
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

float InSine(float t) {
    return 1.0f - std::cos(t * (Pi / 2.0f));
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return (t * t) * (t * t);
}
float InQuint(float t) {
    return (t * t) * (t * t) * t;
}
// Not exactly 0 at t = 0 (it is 2^-10 there); Evaluate returns the ends before any curve runs.
float InExpo(float t) {
    return std::exp2(10.0f * (t - 1.0f));
}
float InCirc(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}

float InBack(float t, float overshoot) {
    return t * t * ((overshoot + 1.0f) * t - overshoot);
}

float InElastic(float t, float period) {
    const float u = t - 1.0f;
    return -std::exp2(10.0f * u) * std::sin((u - period / 4.0f) * (2.0f * Pi) / period);
}

// A dropped ball: one fall and three bounces, each a quarter as high as the one before.
float OutBounce(float t) {
    constexpr float Stiffness = 7.5625f;
    constexpr float Span = 2.75f;
    if (t < 1.0f / Span) {
        return Stiffness * t * t;
    }
    if (t < 2.0f / Span) {
        t -= 1.5f / Span;
        return Stiffness * t * t + 0.75f;
    }
    if (t < 2.5f / Span) {
        t -= 2.25f / Span;
        return Stiffness * t * t + 0.9375f;
    }
    t -= 2.625f / Span;
    return Stiffness * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// A zero period would divide by zero and fill every value it touches with NaN.
float UsablePeriod(float period) {
    return period > 0.0f ? period : DefaultElasticPeriod;
}

} // namespace

float EvaluateCurve(Ease ease, float t, float overshoot, float period) {
    // Written so that NaN fails the first test and lands on 0.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (!(t < 1.0f)) {
        return 1.0f;
    }
    const auto back = [overshoot](float u) { return InBack(u, overshoot); };
    const auto inOutBack = [overshoot](float u) { return InBack(u, overshoot * InOutBackScale); };
    const auto elastic = [p = UsablePeriod(period)](float u) { return InElastic(u, p); };
    const auto inOutElastic = [p = UsablePeriod(period) * InOutElasticStretch](float u) {
        return InElastic(u, p);
    };
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return InSine(t);
    case Ease::OutSine:
        return std::sin(t * (Pi / 2.0f));
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(t * Pi));
    case Ease::InQuad:
        return InQuad(t);
    case Ease::OutQuad:
        return Out(t, InQuad);
    case Ease::InOutQuad:
        return InOut(t, InQuad);
    case Ease::InCubic:
        return InCubic(t);
    case Ease::OutCubic:
        return Out(t, InCubic);
    case Ease::InOutCubic:
        return InOut(t, InCubic);
    case Ease::InQuart:
        return InQuart(t);
    case Ease::OutQuart:
        return Out(t, InQuart);
    case Ease::InOutQuart:
        return InOut(t, InQuart);
    case Ease::InQuint:
        return InQuint(t);
    case Ease::OutQuint:
        return Out(t, InQuint);
    case Ease::InOutQuint:
        return InOut(t, InQuint);
    case Ease::InExpo:
        return InExpo(t);
    case Ease::OutExpo:
        return Out(t, InExpo);
    case Ease::InOutExpo:
        return InOut(t, InExpo);
    case Ease::InCirc:
        return InCirc(t);
    case Ease::OutCirc:
        return Out(t, InCirc);
    case Ease::InOutCirc:
        return InOut(t, InCirc);
    case Ease::InElastic:
        return elastic(t);
    case Ease::OutElastic:
        return Out(t, elastic);
    case Ease::InOutElastic:
        return InOut(t, inOutElastic);
    case Ease::InBack:
        return back(t);
    case Ease::OutBack:
        return Out(t, back);
    case Ease::InOutBack:
        return InOut(t, inOutBack);
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut(t, InBounce);
    }
    // Only a value cast from outside the enum gets here; moving steadily is the safe answer.
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < Names.size() ? Names[index] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t index = 0; index < Names.size(); ++index) {
        if (Names[index] == name) {
            return static_cast<Ease>(index);
        }
    }
    return std::nullopt;
}

} // namespace engine

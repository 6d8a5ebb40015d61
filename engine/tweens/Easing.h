#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// The easing curves a tween can follow; data files name them exactly as written here.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The curve a tween uses when nothing else is asked for.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// How far the Back curves swing past their ends (about 10% at this value).
inline constexpr float DefaultOvershoot = 1.70158f;

/// Length of one Elastic wobble, as a fraction of the tween's duration.
inline constexpr float DefaultElasticPeriod = 0.3f;

/// Eased progress for progress t in [0, 1]; t outside is clamped and NaN counts as 0.
/// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1.
/// overshoot shapes the Back curves (InOutBack scales it by 1.525); period shapes the Elastic
/// curves with amplitude 1 (InOutElastic stretches it by 1.5, so the default gives the usual
/// 0.45); a period that is not positive falls back to DefaultElasticPeriod.
/// Every curve is worked out by EvaluateCurve; the default one and the even pace are
/// spelled out here as well, inline, since most tweens use them on every step.
float EvaluateCurve(Ease ease, float t, float overshoot, float period);
inline float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot,
                      float period = DefaultElasticPeriod) {
    if (ease != Ease::OutQuad && ease != Ease::Linear)
        return EvaluateCurve(ease, t, overshoot, period);
    if (!(t > 0.0f))
        return 0.0f;
    if (!(t < 1.0f))
        return 1.0f;
    if (ease == Ease::Linear)
        return t;
    const float rest = 1.0f - t;
    return 1.0f - rest * rest;
}

/// The name used in data files, e.g. "OutQuad"; empty for a value outside the enum.
std::string_view EaseName(Ease ease);

/// The curve with exactly this name (case matters); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace engine

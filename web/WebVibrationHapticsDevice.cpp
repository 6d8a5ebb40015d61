#include "web/WebVibrationHapticsDevice.h"

#include <emscripten.h>

#include <cstddef>

namespace web {

namespace {

using Rhythm = WebVibrationHapticsDevice::Rhythm;

// Impacts are one pulse, longer as they get harder; the notifications are short rhythms so
// they read apart from any hit.
constexpr std::array<Rhythm, engine::HapticKindCount> RhythmTable = {{
    /* Selection    */ {{{10}}, 1},
    /* Success      */ {{{40, 60, 60}}, 3},
    /* Warning      */ {{{60, 80, 60}}, 3},
    /* Failure      */ {{{80, 60, 80, 60, 120}}, 5},
    /* LightImpact  */ {{{15}}, 1},
    /* MediumImpact */ {{{30}}, 1},
    /* HeavyImpact  */ {{{60}}, 1},
    /* RigidImpact  */ {{{20}}, 1},
    /* SoftImpact   */ {{{40}}, 1},
    /* None         */ {{}, 0},
}};
static_assert(RhythmTable.size() == static_cast<std::size_t>(engine::HapticKindCount),
              "every haptic kind needs a rhythm");

// A zero-length rhythm ends the vibration being felt.
void Vibrate(const Rhythm& rhythm) {
    // clang-format off
    EM_ASM({
        var steps = [];
        for (var i = 0; i < $1; ++i) steps.push(HEAP32[($0 >> 2) + i]);
        try { navigator.vibrate(steps.length ? steps : 0); } catch (e) {}
    }, rhythm.milliseconds.data(), rhythm.count);
    // clang-format on
}

} // namespace

const std::array<Rhythm, engine::HapticKindCount>& WebVibrationHapticsDevice::Rhythms() {
    return RhythmTable;
}

// clang-format off
WebVibrationHapticsDevice::WebVibrationHapticsDevice()
    : available_(EM_ASM_INT({ return typeof navigator.vibrate === 'function' ? 1 : 0; }) != 0) {}
// clang-format on

void WebVibrationHapticsDevice::Play(engine::HapticKind kind,
                                     const engine::HapticOptions& /*options*/) {
    if (!available_)
        return;
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= engine::HapticKindCount)
        return;
    Vibrate(RhythmTable[static_cast<std::size_t>(index)]);
}

void WebVibrationHapticsDevice::Stop() {
    if (available_)
        Vibrate(Rhythm{});
}

} // namespace web

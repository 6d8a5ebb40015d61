/*
 * Turns haptic kinds into timed motor pulses on an SDL game controller. Play looks up a pattern in
 * a fixed table, sends the first pulse at once and leaves the rest to the runtime's timers, which
 * call back into Rumble. Before playing, EnsureController checks the open controller and searches
 * for another if it is gone, so plugging and unplugging need no separate event handling. A new
 * Play or a Stop first cancels the pulses still waiting, which keeps two patterns from mixing.
 */
#include "app/haptics/GamepadRumbleHapticsDevice.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/timers/TimerManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

namespace {

using Pattern = GamepadRumbleHapticsDevice::Pattern;

// Impacts are one push, weighted to the heavy motor as they get harder; the notifications
// are short rhythms so they read apart from any hit.
constexpr std::array<Pattern, HapticKindCount> PatternTable = {{
    /* Selection    */ {{{{0.0f, 0.35f, 20, 0}}}, 1},
    /* Success      */ {{{{0.2f, 0.6f, 40, 60}, {0.35f, 0.9f, 60, 0}}}, 2},
    /* Warning      */ {{{{0.5f, 0.5f, 60, 80}, {0.5f, 0.5f, 60, 0}}}, 2},
    /* Failure      */ {{{{0.7f, 0.4f, 80, 60}, {0.7f, 0.4f, 80, 60}, {0.9f, 0.5f, 120, 0}}}, 3},
    /* LightImpact  */ {{{{0.15f, 0.35f, 30, 0}}}, 1},
    /* MediumImpact */ {{{{0.4f, 0.55f, 45, 0}}}, 1},
    /* HeavyImpact  */ {{{{0.85f, 0.7f, 70, 0}}}, 1},
    /* RigidImpact  */ {{{{0.3f, 1.0f, 25, 0}}}, 1},
    /* SoftImpact   */ {{{{0.45f, 0.15f, 55, 0}}}, 1},
    /* None         */ {{}, 0},
}};
static_assert(PatternTable.size() == static_cast<std::size_t>(HapticKindCount),
              "every haptic kind needs a rumble pattern");

// Maps 0..1 onto SDL's 16-bit motor range, clamping first because a value outside that range would
// not fit the integer. The fraction is cut off: 0.5 gives 32767.5, so 32767.
Uint16 MotorStrength(float strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
}

// Accepts a scene object or a component, which stands for the object that owns it. An empty or
// expired host gives a null pointer, which both casts pass through, and so ends in nullptr.
SceneObject* HostObject(const Ref<Object>& host) {
    Object* object = host.Get();
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        return sceneObject;
    if (auto* component = dynamic_cast<Component*>(object))
        return &component->Owner();
    return nullptr;
}

} // namespace

const std::array<Pattern, HapticKindCount>& GamepadRumbleHapticsDevice::Patterns() {
    return PatternTable;
}

GamepadRumbleHapticsDevice::GamepadRumbleHapticsDevice(int controllerIndex)
    : wantedIndex_(controllerIndex), alive_(std::make_shared<GamepadRumbleHapticsDevice*>(this)) {
    // Counted by SDL, so the window's own start and stop of the subsystem are unaffected.
    subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystemStarted_) {
        Log::Error(std::string("haptics: game controllers are unavailable (") + SDL_GetError() +
                   "); playing without rumble");
        // With subsystemStarted_ left false, EnsureController refuses every later call, so the
        // device stays silent and the destructor does not release a subsystem it never got.
        return;
    }
    if (!EnsureController())
        Log::Info("haptics: no game controller found; rumble starts when one is plugged in");
}

GamepadRumbleHapticsDevice::~GamepadRumbleHapticsDevice() {
    // Pending pulse timers see `alive_` expire and do nothing; they are not disposed here,
    // because the runtime that owns them may already be going away.
    if (controller_) {
        // The motors are stopped while the handle is still open, and the handle is closed before
        // the subsystem is released.
        SDL_GameControllerRumble(controller_, 0, 0, 0);
        SDL_GameControllerClose(controller_);
    }
    if (subsystemStarted_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadRumbleHapticsDevice::SupportsPatterns() const {
    // Asking can itself open a controller, and the order matters: the handle is valid for the
    // rumble query only once EnsureController has returned true.
    return EnsureController() && SDL_GameControllerHasRumble(controller_) == SDL_TRUE;
}

void GamepadRumbleHapticsDevice::Play(HapticKind kind, const HapticOptions& options) {
    // Comes before every check, so even a request that is then turned down ends the waiting pulses
    // of the previous pattern. A pulse already running is left to finish.
    CancelLaterPulses();
    if (!options.rumble || !EnsureController())
        return;
    // A negative id accepts whichever controller is open. The comparison must follow
    // EnsureController, which may just have changed openedIndex_.
    if (options.controllerId >= 0 && options.controllerId != openedIndex_)
        return;
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= HapticKindCount)
        return;
    const Pattern& pattern = PatternTable[static_cast<std::size_t>(index)];
    // An empty pattern, as for None, silences the motors too instead of merely adding nothing.
    if (pattern.count == 0) {
        Stop();
        return;
    }
    Rumble(pattern.pulses[0]);

    SceneObject* host = HostObject(options.host);
    Runtime* runtime = Runtime::TryCurrent();
    if (!host || !runtime)
        return;
    double at = 0;
    for (int i = 1; i < pattern.count; ++i) {
        const Pulse& previous = pattern.pulses[static_cast<std::size_t>(i - 1)];
        // Start times add up from now, not from the previous pulse. For Failure the second pulse
        // starts at (80 + 60) / 1000 = 0.14 s and the third at 0.14 + 0.14 = 0.28 s.
        at += (previous.milliseconds + previous.pauseAfterMilliseconds) / 1000.0;
        const Pulse pulse = pattern.pulses[static_cast<std::size_t>(i)];
        std::weak_ptr<GamepadRumbleHapticsDevice*> device = alive_;
        laterPulses_.push_back(runtime->Timers().After(
            at,
            [device, pulse] {
                if (const auto self = device.lock())
                    (*self)->Rumble(pulse);
            },
            host));
    }
}

void GamepadRumbleHapticsDevice::Stop() {
    CancelLaterPulses();
    if (controller_)
        SDL_GameControllerRumble(controller_, 0, 0, 0);
}

bool GamepadRumbleHapticsDevice::EnsureController() const {
    if (!subsystemStarted_)
        return false;
    // An unplugged controller keeps its non-null handle, so the pointer alone does not show that
    // it is still there.
    if (controller_ && SDL_GameControllerGetAttached(controller_) == SDL_TRUE)
        return true;
    if (controller_) {
        // The stale handle is closed and the index reset before the search, so that a search
        // without result leaves no controller recorded as open.
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        openedIndex_ = -1;
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // A wanted index restricts the search to that one device; there is no fallback to another.
        // Joysticks that SDL has no controller mapping for are passed over.
        if ((wantedIndex_ >= 0 && i != wantedIndex_) || SDL_IsGameController(i) != SDL_TRUE)
            continue;
        controller_ = SDL_GameControllerOpen(i);
        if (!controller_)
            continue;
        openedIndex_ = i;
        const char* name = SDL_GameControllerName(controller_);
        Log::Info(std::string("haptics: rumble on game controller '") + (name ? name : "unnamed") +
                  "'");
        return true;
    }
    return false;
}

void GamepadRumbleHapticsDevice::Rumble(const Pulse& pulse) {
    if (!controller_)
        return;
    // SDL ends the rumble by itself after the given time and a new call replaces the running one,
    // so pulses need no stop of their own. A negative length is raised to 0, since as unsigned it
    // would become a huge one.
    const int result =
        SDL_GameControllerRumble(controller_, MotorStrength(pulse.low), MotorStrength(pulse.high),
                                 static_cast<Uint32>(std::max(pulse.milliseconds, 0)));
    // Once is enough: a controller without motors would otherwise fill the log.
    if (result != 0 && !reportedRumbleFailure_) {
        reportedRumbleFailure_ = true;
        Log::Error(std::string("haptics: the game controller did not rumble (") + SDL_GetError() +
                   ")");
    }
}

void GamepadRumbleHapticsDevice::CancelLaterPulses() {
    // The list also holds pulses that have already run, because nothing removes them until this
    // call. Without a current runtime there are no timers to reach, and the list is simply
    // emptied.
    if (Runtime* runtime = Runtime::TryCurrent())
        for (const Subscription& pulse : laterPulses_)
            runtime->Timers().Dispose(pulse);
    laterPulses_.clear();
}

} // namespace engine

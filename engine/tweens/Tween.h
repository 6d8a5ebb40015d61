#pragma once

#include "engine/tweens/Easing.h"

#include <cstdint>
#include <functional>

namespace engine {

class SceneObject;

/// When a tween advances: with game time each frame, in each physics step, or with real
/// time each frame (unaffected by the time scale).
enum class TweenUpdate : std::uint8_t { GameTime, Physics, RealTime };

/// What a looping tween does at the end of a loop: start over, or play back the other way.
enum class LoopType : std::uint8_t { Restart, Yoyo };

/// What ends a tween linked to a scene object besides its own end.
enum class TweenLink : std::uint8_t { EndOnDestroy, EndOnDisableOrDestroy };

/// Names a running tween of the current runtime. A plain value: copies name the same tween,
/// and it is safe to keep after the tween ended, when IsActive() reads false and every call
/// does nothing. Setters return the handle so that they chain; they take effect from the
/// next update, and those that shape the timing only count before the tween starts.
class Tween {
public:
    Tween() = default;

    /// The curve from start to end; `overshoot` shapes the Back curves.
    Tween& SetEase(Ease ease, float overshoot = DefaultOvershoot);
    /// Seconds to wait before starting; the starting values are read when it ends.
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(TweenUpdate update);
    /// The duration given to the factory becomes a speed in units (degrees for rotations)
    /// per second; the real duration is worked out from the distance when the tween starts.
    Tween& SetSpeedBased(bool speedBased = true);
    /// Plays `loops` times in all (-1: forever); each loop starts over or turns back.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Ties the tween to `object`: it ends, without completing, when the object is destroyed
    /// (or, for EndOnDisableOrDestroy, also when it is not active in the hierarchy).
    Tween& SetLink(SceneObject& object, TweenLink link = TweenLink::EndOnDestroy);
    /// Runs after every update that moved the value.
    Tween& OnStep(std::function<void()> action);
    /// Runs when the tween reaches its end (or is completed early), before OnKill.
    Tween& OnComplete(std::function<void()> action);
    /// Runs once when the tween ends for any reason.
    Tween& OnKill(std::function<void()> action);

    /// Ends the tween. With `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;
    /// Active and not paused (inside a sequence: the sequence is playing).
    bool IsPlaying() const;
    /// Seconds played since the start, loops included, its delay not; 0 once ended.
    float Elapsed() const;
    /// Seconds of one loop; a speed-based tween reads 0 until it has started.
    float Duration() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    friend class TweenSlots;

    Tween(std::uint32_t slot, std::uint32_t serial) : slot_(slot), serial_(serial) {}

    std::uint32_t slot_ = 0;
    std::uint32_t serial_ = 0; // 0: names no tween
};

} // namespace engine

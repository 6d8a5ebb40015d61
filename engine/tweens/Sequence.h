#pragma once

#include "engine/tweens/Tween.h"

#include <functional>
#include <utility>

namespace engine {

/// A tween that plays other tweens and callbacks on one timeline. Build it in the frame it
/// is made, before it advances. The tweens put in it stop running on their own: the
/// sequence drives them (their delays count as time in the sequence), their starting values
/// are read when the sequence reaches them, and they end with it. Callbacks run once each
/// time the sequence passes them. Sequences play at an even pace (Linear) unless eased.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// Puts the tween after everything already in the sequence.
    Sequence& Append(Tween tween);
    /// Starts the tween together with the last one appended, joined or inserted.
    Sequence& Join(Tween tween);
    /// Starts the tween `at` seconds into the sequence.
    Sequence& Insert(float at, Tween tween);
    /// Leaves `seconds` of nothing at the end.
    Sequence& AppendInterval(float seconds);
    /// Moves everything already in the sequence `seconds` later.
    Sequence& PrependInterval(float seconds);
    /// Runs `action` when the sequence gets past everything already in it.
    Sequence& AppendCallback(std::function<void()> action);
    Sequence& InsertCallback(float at, std::function<void()> action);

    Sequence& SetEase(Ease ease, float overshoot = DefaultOvershoot) {
        Tween::SetEase(ease, overshoot);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetUpdate(TweenUpdate update) {
        Tween::SetUpdate(update);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetLink(SceneObject& object, TweenLink link = TweenLink::EndOnDestroy) {
        Tween::SetLink(object, link);
        return *this;
    }
    Sequence& OnStep(std::function<void()> action) {
        Tween::OnStep(std::move(action));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> action) {
        Tween::OnComplete(std::move(action));
        return *this;
    }
    Sequence& OnKill(std::function<void()> action) {
        Tween::OnKill(std::move(action));
        return *this;
    }

private:
    friend class TweenManager;

    explicit Sequence(Tween tween) : Tween(tween) {}
};

} // namespace engine

#pragma once

#include "engine/tweens/Tween.h"
#include "engine/tweens/detail/TweenRecord.h"

#include <cstdint>

namespace engine {

class ObjectLinks;
class SceneObject;
class TweenPlayer;
class TweenSlots;

/// Tweens tied to a scene object: records the ties with the runtime's object links, which
/// end the tweens when the object is switched off or destroyed, and ends or completes the
/// tweens of one object on request.
class TweenLinks {
public:
    TweenLinks(ObjectLinks& links, TweenSlots& slots, TweenPlayer& player);
    TweenLinks(const TweenLinks&) = delete;
    TweenLinks& operator=(const TweenLinks&) = delete;

    /// Ties the tween to `object`, replacing any earlier tie.
    void Link(TweenRecord& record, SceneObject& object, TweenLink link);
    /// Drops the tween's tie; it has ended or is tied elsewhere.
    void Unlink(TweenRecord& record);
    /// Its object is gone, or switched off while that ends it: the tween must end.
    static bool Broken(const TweenRecord& record);
    /// Ends (with `complete`, completes) every tween tied to `object`; returns how many.
    int KillLinked(const SceneObject& object, bool complete);

private:
    ObjectLinks& links_;
    TweenSlots& slots_;
    TweenPlayer& player_;
    std::uint8_t owner_;
};

} // namespace engine
